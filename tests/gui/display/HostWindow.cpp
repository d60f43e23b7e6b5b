/*
 * Plays the host's side of a plug-in test over an X connection of its own: the constructor opens
 * it and maps a plain window, and the later calls work on that connection and window id. Key
 * presses wait in the connection's queue until they are drained into a kept list; asking for the
 * focus drains them as well as asking for the keys, so neither call loses a key to the other. A
 * window id of zero means the window never opened, and the queries then give empty answers. Built
 * without the X test support, the same members are stubs that do nothing.
 */
#include "HostWindow.h"

#if VANTOR_HAVE_XTEST
 // After the framework's headers: the X headers define macros that clash with its names.
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
}

HostWindow::HostWindow (int width, int height, std::optional<juce::Point<int>> position)
{
    // On this early return the window id stays zero, which is what the other members check before
    // they touch the connection.
    if (std::getenv ("DISPLAY") == nullptr || (display = XOpenDisplay (nullptr)) == nullptr)
        return;

    auto* d = asDisplay (display);
    const auto screen = DefaultScreen (d);
    const auto at = position.value_or (juce::Point<int>());
    window = XCreateSimpleWindow (d, RootWindow (d, screen), at.x, at.y, (unsigned) juce::jmax (1, width), (unsigned) juce::jmax (1, height),
                                  0, BlackPixel (d, screen), BlackPixel (d, screen));
    XStoreName (d, window, "Vantor Test Host");
    if (position.has_value())
    {
        // A place the user chose: the window manager keeps it.
        XSizeHints hints {};
        hints.flags = USPosition | PPosition;
        hints.x = at.x;
        hints.y = at.y;
        XSetWMNormalHints (d, window, &hints);
    }
    // KeyPressMask makes the server send the keys here; the structure and exposure events also
    // arrive in the queue, where readEvents drops them.
    XSelectInput (d, window, StructureNotifyMask | ExposureMask | KeyPressMask);
    XMapWindow (d, window);
    XSync (d, False);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;

    auto* d = asDisplay (display);
    if (window != 0)
        XDestroyWindow (d, window);
    XCloseDisplay (d);
}

bool HostWindow::hasFocus() const
{
    if (window == 0)
        return false;

    readEvents();

    auto* d = asDisplay (display);
    ::Window focus = 0;
    int revert = 0;
    // The focus may lie on a window nested inside this one, such as an embedded editor, so the
    // search climbs from the focused window through its parents until it meets this window or the
    // root.
    XGetInputFocus (d, &focus, &revert);

    // PointerRoot and None are no windows: walking up from them finds nothing.
    for (auto w = focus; w != 0 && w != PointerRoot;)
    {
        if (w == window)
            return true;

        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (! XQueryTree (d, w, &root, &parent, &children, &count))
            return false;
        // Xlib allocates the child list even though only the parent is wanted, so it is freed on
        // each step of the climb.
        if (children != nullptr)
            XFree (children);
        if (w == root)
            return false;
        w = parent;
    }
    return false;
}

void HostWindow::takeFocus()
{
    if (window == 0)
        return;
    auto* d = asDisplay (display);
    XSetInputFocus (d, window, RevertToParent, CurrentTime);
    XSync (d, False);
}

void HostWindow::askAgain()
{
    if (window == 0)
        return;

    auto* d = asDisplay (display);
    XWindowAttributes attributes {};
    if (! XGetWindowAttributes (d, window, &attributes) || attributes.map_state != IsViewable)
    {
        XMapRaised (d, window);
    }
    else if (! hasFocus())
    {
        // As a pager asks (source 2): the window manager grants it without weighing it as a
        // program stealing the focus.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        // The message goes to the root window with the substructure masks, because that is where a
        // window manager listens for such requests.
        XSendEvent (d, DefaultRootWindow (d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XSync (d, False);
}

void HostWindow::readEvents() const
{
    auto* d = asDisplay (display);
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        if (event.type != KeyPress)
            continue;

        // Index 0 takes the key's unshifted symbol, so Shift does not change the name: Ctrl with
        // the S key gives "ctrl+s", with or without Shift.
        const auto* name = XKeysymToString (XLookupKeysym (&event.xkey, 0));
        keys.add (juce::String ((event.xkey.state & ControlMask) != 0 ? "ctrl+" : "")
                  + juce::String (name != nullptr ? name : "?").toLowerCase());
    }
}

juce::StringArray HostWindow::receivedKeys() const
{
    if (window != 0)
        readEvents();
    return keys;
}

juce::Rectangle<int> HostWindow::screenArea() const
{
    if (window == 0)
        return {};

    auto* d = asDisplay (display);
    XWindowAttributes attributes {};
    ::Window child = 0;
    int x = 0, y = 0;
    // A window manager may put the window inside a frame, which makes the attributes' x and y
    // relative to that frame; translating the window's own origin to the root gives the true
    // screen position.
    if (! XGetWindowAttributes (d, window, &attributes) || attributes.map_state != IsViewable
        || ! XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child))
        return {};
    return { x, y, attributes.width, attributes.height };
}

#else

HostWindow::HostWindow (int, int, std::optional<juce::Point<int>>) {}
HostWindow::~HostWindow() = default;
bool HostWindow::hasFocus() const { return false; }
void HostWindow::takeFocus() {}
void HostWindow::askAgain() {}
juce::StringArray HostWindow::receivedKeys() const { return {}; }
void HostWindow::readEvents() const {}
juce::Rectangle<int> HostWindow::screenArea() const { return {}; }

#endif
