#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The phase-link toggles of the vector oscillator's wave units: the solo look's body, then a chain
    link on the left and "OSC1" right-aligned after it, both in the text-on colour while toggled
    and the text-off colour otherwise. The link takes a square-ish region as high as the inner box;
    on a button too narrow for more, the text gets no room and is not shown. The text is laid out
    once, in the look's own "SemiBold" face. */
class ZuCLAF_PhLinkButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PhLinkButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct Regions
    {
        juce::Rectangle<float> link, text;
    };

    static Regions regions (float width, float height);

private:
    juce::Path textPath, linkPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PhLinkButton)
};
