/*
 * Splits a macro unit's area into a control on the left and a drag handle on the right, purely
 * from the given size.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a macro unit puts its control and its drag handle. */
struct MacroUnitLayout
{
    juce::Rectangle<int> control, handle;

    static MacroUnitLayout forSize (int width, int height)
    {
        const float w = (float) width, h = (float) height;
        const float sideX = juce::jmax (0.07f * w, 1.0f), sideY = juce::jmax (0.05f * h, 1.0f);
        const auto inner = juce::Rectangle<float> (sideX, sideY, juce::jmax (0.0f, w - 2 * sideX), juce::jmax (0.0f, h - 2 * sideY));
        /* At 100 x 50 the side margins are 7, so the inner width is 86: about 52.5 goes to the
           control and 33.5 to the handle, before their own insets. */
        const float controlW = inner.getWidth() * 0.61f;
        const auto controlPart = inner.withWidth (controlW);
        const auto handlePart = inner.withTrimmedLeft (controlW);
        return { controlPart.reduced (controlPart.getWidth() * 0.08f, 0.0f).toNearestInt(),
                 handlePart.withTrimmedLeft (handlePart.getWidth() * 0.23f).reduced (0.0f, inner.getHeight() * 0.1f).toNearestInt() };
    }
};
