#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The units' on/off buttons. Without "svgname" an LED: a disc in the button colour with a ring in
    "circleoutlinecolor" (default opaque black) and an inner disc of the button-on colour, lit while
    toggled and dim otherwise. With "svgname" "power2" a power symbol filling the button less one
    pixel, with any other name the symbol one pixel further in; the symbol takes the button-on colour
    while toggled and the button colour otherwise, and a thin frame shows under the mouse. The
    enabled state plays no part beyond the framework never highlighting a disabled button. */
class ZuCLAF_OnOffButton : public ZuCLAF_Base
{
public:
    ZuCLAF_OnOffButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The LED's outer disc and the power2 symbol's box: one pixel in from every side. */
    static juce::Rectangle<float> outerBox (float width, float height);
    /** The lit disc: the outer box less 9 % of its width (at least one pixel) on every side. */
    static juce::Rectangle<float> innerDisc (float width, float height);
    /** The box of the power symbol for any name but "power2": two pixels in from every side. */
    static juce::Rectangle<float> smallIconBox (float width, float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_OnOffButton)
};
