#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the segment looks of the selector rows share (the sequencer's direction and mode rows,
    the vector oscillator's rotation and path-mode buttons): the segment body, whose corners turn
    square where the segment joins its neighbours, and the colour of its icon or text. */
class SelectorSegmentLook
{
public:
    SelectorSegmentLook() = delete;

    /** An enabled segment is filled in the button-on colour while toggled or pressed and outlined
        in the button colour otherwise, with an inner ring of the brighter button-on colour under
        the mouse; a disabled one shows a faint button-on outline only. Segments one pixel wide or
        high or less get no body. */
    static void drawBody (juce::Graphics&, const juce::Button&, float cornerSize, bool highlighted,
                          bool down);

    /** Text-on while toggled or pressed; text-off otherwise, brighter while the mouse is over. */
    static juce::Colour iconColour (const juce::Button&);

    /** The icon's box: inset by a tenth of the height, truncated to whole pixels. */
    static juce::Rectangle<float> iconBox (int width, int height);

    static constexpr float hoverRingScale = 0.93f;
    static constexpr float hoverRingWidth = 1.5f;
    static constexpr float hoverRingBrightening = 0.1f;
    static constexpr float disabledAlpha = 0.3f;
    static constexpr float hoverBrightening = 0.3f;
};
