#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The step-shift, step-increment and preset-cycling buttons: no body, a bold chevron the text
    names ("<", ">", "up", "down"; any other text none) in the text-on colour while pressed and the
    text-off colour otherwise, always opaque while enabled and at 30 % while disabled, and a faint
    frame along the edge under the mouse. */
class ZuCLAF_ArrowButton : public ZuCLAF_Base
{
public:
    ZuCLAF_ArrowButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The band the chevron is fitted into: inset by 8 % of the height (at least a pixel), 5 % of
        what is left, and a further 15 % of that at top and bottom. */
    static juce::Rectangle<float> arrowBand (float width, float height);

    static constexpr float disabledAlpha = 0.3f;
    static constexpr float hoverFrameAlpha = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ArrowButton)
};
