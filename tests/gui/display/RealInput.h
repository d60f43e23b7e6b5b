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

    /** Presses or releases the left button where the pointer is. */
    void pressButton();
    void releaseButton();
    /** Returns once the server has taken everything sent before. */
    void waitForServer();

    /** Types lower-case letters, digits and spaces into the window with the focus. */
    void type (const juce::String& text);

    enum class Key
    {
        returnKey,
        escapeKey,
        endKey,
        rightKey
    };
    void press (Key key);

private:
    void tapKeySym (unsigned long keySym);

    void* display = nullptr;   // the test's own connection to the server

    JUCE_DECLARE_NON_COPYABLE (RealInput)
};
