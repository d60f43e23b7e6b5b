#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The shared layout of the two small boxed panels under the master volume (voice and
    transpose): a rounded box, two captions side by side and a control under each. */
struct VoiceBoxLayout
{
    juce::Path box;
    juce::Rectangle<int> leftLabel, rightLabel, leftControl, rightControl;

    static VoiceBoxLayout compute (int w, int h);
    /** The box filled and outlined 1.5 px wide. */
    static void paintBox (juce::Graphics&, const juce::Path& box, juce::Colour fill, juce::Colour outline);
    /** A centred caption that cannot be edited. */
    static void styleLabel (juce::Label&, juce::LookAndFeel&, const juce::String& text, juce::Colour bg, juce::Colour textColour);
};
