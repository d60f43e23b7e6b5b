#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The steps every MIDI-effect label look shares: the label's background colour across it, then
    one line of text fitted into its bounds with its justification (squeezed to half its width
    before it is cut), in its text colour. */
class MidiFxLabelPainting
{
public:
    MidiFxLabelPainting() = delete;

    static void paint (juce::Graphics&, const juce::Label&, const juce::String& text, const juce::Font&);

    /** A label's value as a signed whole number of units: the text read as a number (0 when it is
        none), rounded down, with "+" when the value itself is above 0: 1.7 -> "+1", 0.5 -> "+0",
        -0.5 -> "-1". */
    static juce::String signedWhole (const juce::String& valueText, const juce::String& suffix);

    static constexpr float minimumHorizontalScale = 0.5f;
};
