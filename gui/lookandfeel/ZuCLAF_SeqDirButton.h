#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** One segment of the step sequencer's direction and mode rows: "bgcolor" (default "0xff202020")
    across the button, a small rounded body, square where the segment joins its neighbours (filled
    while toggled or pressed, outlined otherwise, with an inner ring under the mouse; a faint
    outline alone while disabled), and a bold chevron for ">" and "<" or the text itself in
    "SemiBold" at "fontsizefactor" (default 0.6) of the height. Chevron and text take the text-on
    colour while toggled or pressed and the text-off colour otherwise, brighter under the mouse;
    a disabled segment shows neither. */
class ZuCLAF_SeqDirButton : public ZuCLAF_Base
{
public:
    ZuCLAF_SeqDirButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The chevron's box: inset by 31 % of the height, truncated to whole pixels. */
    static juce::Rectangle<int> arrowBox (int width, int height);

    static constexpr float cornerSize = 2.0f;
    static constexpr float defaultFontFactor = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SeqDirButton)
};
