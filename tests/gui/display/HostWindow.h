#pragma once
// A host's window for the editor, made the way a plain X11 host makes one: the host opens its
// own connection to the server, creates a simple window on the root, maps it and hands it to
// the plug-in, whose editor is then added to the desktop as a child of that window. The window
// manager frames and focuses the host's window; the editor's own window inside it is not
// managed. Like a host's, the window takes keys (its shortcuts) and notes each one it gets.
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class HostWindow
{
public:
    /** Opens the connection, creates the window at this size and maps it; at `position` on
        the screen when one is given (as the user placed it), else where the window manager puts
        it. */
    HostWindow (int width, int height, std::optional<juce::Point<int>> position = std::nullopt);
    ~HostWindow();

    /** False without a display (or when the tests were built without the X libraries). */
    bool isOpen() const noexcept { return window != 0; }

    /** The window's id, as a host hands it to the plug-in (the parent for addToDesktop). */
    void* handle() const noexcept { return (void*) (juce::pointer_sized_uint) window; }

    /** True while the input focus lies on the window or on a window inside it. Reads and drops
        the host's own pending events first, as the host's event loop would. */
    bool hasFocus() const;

    /** Sets the input focus to the window, as a window manager does when it focuses it. */
    void takeFocus();

    /** Asks the window manager again for what a new window gets, as a host whose window does
        not come would: maps it again while it is not shown, else asks for it to be activated. A
        window manager busy starting up can leave the first map request unanswered. */
    void askAgain();

    /** Where the window lies on the X screen (empty while it is not shown). */
    juce::Rectangle<int> screenArea() const;

    /** Every key pressed that reached the window so far, oldest first, named as "space",
        "ctrl+s" or "n". Reads the host's own pending events first. */
    juce::StringArray receivedKeys() const;

private:
    /** Takes the host's pending events as its event loop would, noting the keys. */
    void readEvents() const;

    void* display = nullptr;   // the host's own connection to the server
    unsigned long window = 0;
    mutable juce::StringArray keys;

    JUCE_DECLARE_NON_COPYABLE (HostWindow)
};
