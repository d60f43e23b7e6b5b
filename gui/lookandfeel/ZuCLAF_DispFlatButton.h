#pragma once

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/foundation/ZuCLAF_Base.h"

/** The small selector boxes that stand in rows as a radio group (octave and tune-range
    selectors): a box one pixel in from the edge in the on or off button colour, an outline in
    "outlinecolor" (transparent by default), a 1.5-pixel frame in "focuscolor" while the enabled
    button is hovered, and the caption (text in "fontface" at a point height of "fontsize" of the
    text area, or the metronome icon). The one-pixel margin shows what lies behind the row.

    The fill follows the toggle state alone; the caption shows "on" only while the button is also
    enabled, and is drawn whether the button is enabled or not. */
class ZuCLAF_DispFlatButton : public ZuCLAF_Base
{
public:
    ZuCLAF_DispFlatButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less one pixel on every side. */
    static juce::Rectangle<int> boxArea (int w, int h);

    /** The caption both selector looks share: text at a point height in the area less
        trunc(0.1 x h), or the metronome icon, in the caption colour of the given rule. */
    static void drawSelectorCaption (juce::LookAndFeel&, juce::Graphics&, juce::TextButton&,
                                     ButtonLookFrame::OnWhen);

    static constexpr float defaultFontFactor = 0.7f;
    static constexpr float textInsetFactor = 0.1f;
    static constexpr float focusThickness = 1.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_DispFlatButton)
};
