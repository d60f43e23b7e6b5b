#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** An on/off text toggle: a box one pixel in, corners of 2, filled by toggle state, with a thin
    black rim that turns into a 1.5 rim in the on colour while the pointer is over the button, and
    the caption centred over the whole button in "Medium" at "fontsize" (default 0.6) of its
    height. The toggle state alone decides the colours: disabled buttons paint the same. */
class ZuCLAF_PanelButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PanelButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less one whole pixel on every side. */
    static juce::Rectangle<float> boxArea (int w, int h);

    /** The caption both toggle looks share: the whole bounds, plain height "fontsize" x height. */
    static void drawToggleCaption (juce::LookAndFeel&, juce::Graphics&, juce::TextButton&,
                                   const juce::String& face);

    static constexpr float cornerSize = 2.0f;
    static constexpr float restingRim = 0.5f;
    static constexpr float hoverRim = 1.5f;
    static constexpr float defaultFontFactor = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PanelButton)
};
