#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The wave unit's previous and next buttons: no body, a slim chevron pointing left for "<" and
    right for any other text, in the text-on colour while pressed and the text-off colour otherwise,
    and a faint frame under the mouse. A disabled button is not drawn at all. */
class ZuCLAF_VecArwButton : public ZuCLAF_Base
{
public:
    ZuCLAF_VecArwButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The frame: a pixel in from every side. */
    static juce::Rectangle<float> frameArea (float width, float height);
    /** The chevron's box: the frame less a tenth of its height on every side. */
    static juce::Rectangle<float> arrowBox (float width, float height);

    static constexpr float hoverFrameAlpha = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VecArwButton)
};
