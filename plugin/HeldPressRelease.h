#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Ends a press the musician holds in the editor once the editor can no longer hear it let go.

    The framework keeps a press going (the buttons it believes down, the control the press went
    to, the control under the pointer) until a release reaches one of its windows. When the
    editor closes, or the host destroys or only hides its window, with a button held, the
    release goes to another window, another editor of the process or no window of the process
    at all: the framework then takes the next press in any editor for the held drag going on
    (the gone editor's knob moves instead of the one under the pointer, or the press does
    nothing), and moves over another editor with the button still down drag the hidden editor's
    control.

    So the press ends, as though let go far from every control (no value is taken from where the
    pointer is, no button clicks), when the editor closes and when its window has left the screen
    while the press is held: a press into the editor starts a short watch that asks the X server
    whether the window still shows. The control ends its gesture as a release ends it. The
    framework then believes no button down, and does not read the buttons from the X server again
    until something asks it to: the hand's later moves and its release reach every editor as moves
    with no button down.

    Message thread only. */
class HeldPressRelease : private juce::MouseListener,
                         private juce::Timer
{
public:
    /** Watches the presses into `editor`; `windowGone` runs once the editor's window has left the
        screen with a press held, after the press has ended. */
    HeldPressRelease (juce::Component& editor, std::function<void()> windowGone);
    ~HeldPressRelease() override;

    /** Ends every press, drag and hover of the framework that points into the editor (or at a
        control that is in no window any more), and the framework forgets the buttons it believes
        down. */
    void endPresses();

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    /** While a press is held in the editor: ends it when the editor's window no longer shows. */
    void timerCallback() override;

    /** Whether the framework believes a button held on a control of the editor. */
    bool holdsPress() const;

    /** Whether the editor's window shows on the screen now (a hidden or destroyed window, or an
        ancestor hidden, does not). True without a window system to ask. */
    bool windowShows() const;

    juce::Component& editor;
    std::function<void()> windowGone;

    JUCE_DECLARE_NON_COPYABLE (HeldPressRelease)
};
