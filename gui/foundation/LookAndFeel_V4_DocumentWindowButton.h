#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A title-bar button of a document window: a coloured disc that shows its glyph (the toggled
    shape while the toggle state is on) only while the mouse is over it. The shapes are built once,
    by the look that creates the button. */
class LookAndFeel_V4_DocumentWindowButton : public juce::Button
{
public:
    LookAndFeel_V4_DocumentWindowButton (const juce::String& name, juce::Colour colour,
                                         const juce::Path& normalShape,
                                         const juce::Path& toggledShape);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_V4_DocumentWindowButton)
};
