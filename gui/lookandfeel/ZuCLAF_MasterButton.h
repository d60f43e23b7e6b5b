#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The master panel's toggles: a box half a pixel in, corners of 1.5, filled by toggle state,
    with no rim until the pointer is over it, then a 1.5 rim in the on colour made opaque; the
    caption as ZuCLAF_PanelButton's, in "SemiBold". Disabled buttons paint the same. */
class ZuCLAF_MasterButton : public ZuCLAF_Base
{
public:
    ZuCLAF_MasterButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less half a pixel on every side. */
    static juce::Rectangle<float> boxArea (int w, int h);

    static constexpr float cornerSize = 1.5f;
    static constexpr float hoverRim = 1.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MasterButton)
};
