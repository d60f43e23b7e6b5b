#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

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
    while the press is held. The control ends its gesture as a release ends it. The framework then
    believes no button down, and does not read the buttons from the X server again until something
    asks it to: the hand's later moves and its release reach every editor as moves with no button
    down.

    The window leaving the screen must end the press before the framework handles anything the
    hand does next: the framework has one pointer for all its windows, and takes a move over
    another editor of the process, with the button still down, for the held drag, so the hidden
    editor's control follows the hand there. While a press is held, the X server therefore tells
    the framework's connection when the editor's window, or any window around it, is unmapped or
    destroyed, and that news ends the press as the framework takes it from the connection: after
    everything that came before it, before any of the hand's later events. A window hidden and
    shown again at once ends the press too. A short watch that asks the X server whether the
    window still shows stays as a backstop.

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

    /** The X server's window `window` went from the screen (unmapped or destroyed): a press
        held in the editor ends when that window is the editor's or one around it. */
    void windowWentFromScreen (unsigned long window);

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    /** While a press is held in the editor: ends it when the editor's window no longer shows. */
    void timerCallback() override;

    /** From a press on, until it ends: the X server tells when the editor's window or one around
        it goes. */
    void startWatching();
    void stopWatching();

    /** Whether the framework believes a button held on a control of the editor. */
    bool holdsPress() const;

    /** Whether the editor's window shows on the screen now (a hidden or destroyed window, or an
        ancestor hidden, does not). True without a window system to ask. */
    bool windowShows() const;

    juce::Component& editor;
    std::function<void()> windowGone;
    // While watching: the editor's window and those around it up to the screen's, and those
    // that only this watch asked to hear of (their masks get that back at the end).
    std::vector<unsigned long> watchedWindows, structureAsked;

    JUCE_DECLARE_NON_COPYABLE (HeldPressRelease)
};
