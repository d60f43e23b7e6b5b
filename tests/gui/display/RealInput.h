#pragma once
// Input that goes through the X server as a user's mouse and keyboard would (the XTest
// extension): the server picks the window under the pointer or with the focus, the window
// manager sees the events first, and the plug-in's peer gets them from its own connection.
// Events a test posts to a peer directly skip all of that.
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class RealInput
{
public:
    RealInput();
    ~RealInput();

    /** False without a display or without the XTest extension (or when the tests were built
        without it): the tests that need real input then skip. */
    bool isAvailable() const noexcept;

    /** Where a point of a component lies on the X screen. The window manager reparents the
        editor's window into a frame of its own, so the window's position relative to its
        parent is not its place on the screen: the server translates it to the root. The editor
        lays its children out at a base size under a transform, and the peer may scale too. */
    std::optional<juce::Point<int>> screenPointOf (juce::Component& component, juce::Point<int> local) const;

    /** What the screen shows in an area of the X screen, as the server holds it: every window
        on top, the framework's own or any other. Parts off the screen stay black; an invalid
        image without a display. */
    juce::Image grabScreen (juce::Rectangle<int> screenArea) const;

    /** Moves the pointer there. */
    void moveTo (juce::Point<int> screenPoint);

    /** Moves the pointer to a point of a component and runs the message loop until the editor
        sees it there. Right after a window maps, the window manager may still hold the pointer:
        a move made then reaches no window. As a user does, moves again when the editor has not
        seen it; on a loaded machine the editor may take seconds to notice. */
    bool pointAt (juce::Component& target, juce::Point<int> local);
    /** A left click on a point of a component: the pointer brought there (see pointAt), the
        button pressed until the component sees it down (a press can be lost as a move can: then,
        as a user would, it lets go and presses again), and released once it has. Fails with the
        reason when the component never saw the pointer, the press or the release. */
    juce::Result click (juce::Component& target, juce::Point<int> local);

    /** A left click on a point of a component whose press and release the editor takes in one
        go: both are sent, and the server has dealt both out (the button is up again for every
        client) before the editor handles either. So the editor sees a hand's click when its
        events wait for a host's idle call (a host that drives the plug-in's event loop), or
        for a busy message thread. Returns once the editor has handled the release; fails with
        the reason when the pointer never reached the target or the click never arrived. */
    juce::Result quickClick (juce::Component& target, juce::Point<int> local);
    /** The same for a drag: pressed at a point of the component, moved by `offset` in a few
        steps, released, all in one go. */
    juce::Result quickDrag (juce::Component& target, juce::Point<int> local, juce::Point<int> offset);
    /** A click in one go at a point of the screen, whichever window lies there (another
        application's, say). Returns once the server has dealt it out. */
    void quickClickAt (juce::Point<int> screenPoint);

    /** Presses or releases the left button where the pointer is. */
    void pressButton();
    void releaseButton();
    /** Returns once the server has taken everything sent before. */
    void waitForServer();

    /** Turns the wheel where the pointer is by `notches`: up for more than 0, down for less. */
    void scroll (int notches);

    /** Types lower-case letters, digits and spaces into the window with the focus. */
    void type (const juce::String& text);

    /** Presses a lower-case letter with Ctrl held, as for a host's shortcut (Ctrl+S). */
    void pressWithControl (char letter);

    enum class Key
    {
        returnKey,
        escapeKey,
        endKey,
        rightKey
    };
    void press (Key key);

private:
    /** Waits until the server has dealt out every button event sent: the button is up for
        every client (while the window manager holds a click, the button stays down for them). */
    bool waitForButtonUp();
    /** Runs the editor's message loop until it has handled a mouse-down newer than `since`
        and the button is up again. */
    static bool awaitHandledClick (juce::Time since);

    void tapKeySym (unsigned long keySym);

    void* display = nullptr;   // the test's own connection to the server

    JUCE_DECLARE_NON_COPYABLE (RealInput)
};
