#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the keyboard focus where a click put it when that click also sent the window's input
    focus on a round trip.

    In a host's window, the window manager may hand the input focus to the host's own window at
    every click into the editor; the clicked component takes it back for the editor's window as
    it grabs the keyboard focus. The window hears of the focus's return only later, once it
    handles the event that reports it, and then gives the keyboard focus to the component it
    noted when it lost the focus. When the press and the release of the click reach the editor
    together (a host that runs the editor's events at its idle calls, a busy message thread),
    that is after the release: after the click has opened a form whose field now holds the
    focus, or a name for editing. The keys typed next would go to the noted component, behind
    the form. After such a click the keeper leaves the window nothing of its own noted, so the
    focus's return keeps the focus where it is, in every form and field alike. */
class ClickFocusKeeper : private juce::MouseListener
{
public:
    /** Watches clicks on the editor and every component inside it. */
    explicit ClickFocusKeeper (juce::Component& editor);
    ~ClickFocusKeeper() override;

    /** The editor's focusOfChildComponentChanged calls this: it notes when the window lost the
        input focus while a component inside the editor had the keyboard focus. */
    void focusOfChildChanged();

private:
    void mouseDown (const juce::MouseEvent&) override;

    juce::Component& editor;
    bool windowLostFocus = false;

    JUCE_DECLARE_NON_COPYABLE (ClickFocusKeeper)
};
