#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The floating window of the generator editors. It is only ever shown as a child of the
    editor, never on the desktop, so a host sees no extra top-level window. Its close button
    and the Backspace key close it through the editor. */
class MyDocumentWindow : public juce::DocumentWindow,
                         public juce::KeyListener
{
public:
    /** addToDesktop is kept for the framework's signature; the strip passes false. */
    MyDocumentWindow (const juce::String& title, juce::Colour background, int windowButtons, bool addToDesktop);
    ~MyDocumentWindow() override;

    /** Asks the enclosing editor to close the window; nothing without one. */
    void closeButtonPressed() override;
    /** Backspace closes the window; the key is never consumed, so other listeners see it. */
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;
    using juce::DocumentWindow::keyPressed;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindow)
};
