#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the keyboard focus on the component a click gave it to when that click also sent the
    window's input focus on a round trip.

    In a host's window, the window manager may hand the input focus to the host's own window at
    every click into the editor. The editor's window takes it back as the clicked component
    grabs the focus, but when the window then sees the focus return, it gives the focus to the
    component it remembers from the moment it lost it: the one that had it before the click.
    Keys typed into the clicked field would land in the previous one. After such a click the
    keeper makes the window remember the clicked component instead. */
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
