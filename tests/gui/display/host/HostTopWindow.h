// The host's side of the screen for the tests' own binary host: a top-level window of the host's
// that holds the plug-in's editor, what that editor shows, and a hand's clicks on it.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#if VANTOR_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

/** What a window shows: its pixels (0xRRGGBB), read from the server. */
struct Picture
{
    std::vector<std::uint32_t> pixels;

    double nonBlackShare() const
    {
        if (pixels.empty())
            return 0.0;
        std::size_t lit = 0;
        for (auto p : pixels)
            lit += (p & 0xffffffu) != 0 ? 1 : 0;
        return (double) lit / (double) pixels.size();
    }

    std::size_t differencesFrom (const Picture& other) const
    {
        if (pixels.size() != other.pixels.size())
            return pixels.size() + other.pixels.size();
        std::size_t n = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            n += ((pixels[i] ^ other.pixels[i]) & 0xffffffu) != 0 ? 1 : 0;
        return n;
    }
};

class HostTopWindow
{
public:
    /** A window named `title` at (x, y) of the screen, placed there as a user asked for it. */
    explicit HostTopWindow (const char* title, int x = 0, int y = 0)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, 400, 300, 0, 0, 0);
        XSizeHints hints {};
        hints.flags = USPosition;
        hints.x = x;
        hints.y = y;
        XSetWMNormalHints (display, window, &hints);
        XStoreName (display, window, title);
        // The window manager asks before it closes the window (its close key), as hosts have
        // it: without the protocol it would end the host's connection to the server instead.
        deleteRequest = XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols (display, window, &deleteRequest, 1);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostTopWindow()
    {
        if (display == nullptr)
            return;
        if (window != 0)
            XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    HostTopWindow (const HostTopWindow&) = delete;
    HostTopWindow& operator= (const HostTopWindow&) = delete;

    bool viewable()
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    /** Waits (bounded) until the window shows, asking again every few seconds as a host whose
        window does not come would: on a loaded machine a window manager busy starting up can
        leave the first request unanswered. Fails with the window's state. */
    ::testing::AssertionResult showsWithin (std::chrono::seconds limit)
    {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + limit;
        auto askAgainAt = std::chrono::steady_clock::now() + 3s;
        while (! viewable())
        {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end)
            {
                XWindowAttributes attributes {};
                const bool known = display != nullptr && XGetWindowAttributes (display, window, &attributes) != 0;
                return ::testing::AssertionFailure()
                       << "the host's window did not show within " << limit.count() << " s (map state "
                       << (known ? std::to_string (attributes.map_state) : std::string ("unknown")) << ")";
            }
            if (now >= askAgainAt)
            {
                XMapRaised (display, window);
                XSync (display, False);
                askAgainAt = now + 3s;
            }
            std::this_thread::sleep_for (20ms);
        }
        return ::testing::AssertionSuccess();
    }

    /** The host hides its window and keeps what is in it, as some hosts do at the window
        manager's close. */
    void hide()
    {
        XUnmapWindow (display, window);
        XSync (display, False);
    }

    /** The host shows its hidden window again. */
    void show()
    {
        XMapRaised (display, window);
        XSync (display, False);
    }

    /** The host destroys its window, and with it the editor's window inside, before it closes
        the editor. Nothing may ask about the window after this. */
    void destroy()
    {
        XDestroyWindow (display, window);
        XSync (display, False);
        window = 0;
    }

    /** Whether the window manager asked the host to close its window (its close key, say)
        within `limit`. */
    bool closeAskedWithin (std::chrono::milliseconds limit)
    {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            XEvent event {};
            while (XCheckTypedWindowEvent (display, window, ClientMessage, &event))
                if ((Atom) event.xclient.data.l[0] == deleteRequest)
                    return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for (10ms);
        }
    }

    void resize (int width, int height)
    {
        XResizeWindow (display, window, (unsigned) width, (unsigned) height);
        XSync (display, False);
    }

    /** The window the editor put into the host's window, if any. */
    ::Window editorWindow()
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && count > 0)
            found = children[count - 1];
        if (children != nullptr)
            XFree (children);
        return found;
    }

    /** Where a hand's point of the editor is: the editor sits at the top left of the host's
        window, and the host's own window is the one to ask. The editor's window is the plug-in's
        and can be gone at any moment (the host closed it under the hand): a request about it then
        fails, and Xlib's default handler, which these tests keep, ends the process. */
    ::Window editorOrigin() const { return window; }

    /** The editor's window as the screen shows it (empty while there is none to read). What
        lies outside the screen or the host's window reads black: the server refuses to read a
        window beyond the screen's edge (a window placed near it, before the window manager
        has moved it in), and the refusal would end the process. */
    Picture editorPicture()
    {
        Picture picture;
        const auto editor = editorWindow();
        XWindowAttributes attributes {}, host {}, screen {};
        if (editor == 0 || XGetWindowAttributes (display, editor, &attributes) == 0 || attributes.map_state != IsViewable
            || XGetWindowAttributes (display, window, &host) == 0
            || XGetWindowAttributes (display, DefaultRootWindow (display), &screen) == 0)
            return picture;

        int rootX = 0, rootY = 0, hostX = 0, hostY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, editor, DefaultRootWindow (display), 0, 0, &rootX, &rootY, &child);
        XTranslateCoordinates (display, editor, window, 0, 0, &hostX, &hostY, &child);
        const int left = std::max ({ 0, -rootX, -hostX }), top = std::max ({ 0, -rootY, -hostY });
        const int right = std::min ({ attributes.width, screen.width - rootX, host.width - hostX });
        const int bottom = std::min ({ attributes.height, screen.height - rootY, host.height - hostY });

        picture.pixels.assign ((std::size_t) attributes.width * (std::size_t) attributes.height, 0u);
        if (right <= left || bottom <= top)
            return picture;
        auto* image = XGetImage (display, editor, left, top, (unsigned) (right - left), (unsigned) (bottom - top), AllPlanes, ZPixmap);
        if (image == nullptr)
            return picture;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                picture.pixels[(std::size_t) y * (std::size_t) attributes.width + (std::size_t) x]
                    = (std::uint32_t) XGetPixel (image, x - left, y - top);
        XDestroyImage (image);
        return picture;
    }

    /** The editor's window's width (0 while there is none). */
    int editorWidth()
    {
        XWindowAttributes attributes {};
        const auto editor = editorWindow();
        return editor != 0 && XGetWindowAttributes (display, editor, &attributes) != 0 ? attributes.width : 0;
    }

    /** Whether a hand at a point of the editor is over this host's window, not over another
        window stacked above it. */
    bool onTopAt (int x, int y)
    {
        const auto root = DefaultRootWindow (display);
        int rootX = 0, rootY = 0, dx = 0, dy = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, editorOrigin(), root, x, y, &rootX, &rootY, &child);
        ::Window under = root;
        while (XTranslateCoordinates (display, root, under, rootX, rootY, &dx, &dy, &child) != 0 && child != 0)
            under = child;
        for (::Window w = under; w != 0 && w != root;)
        {
            if (w == window)
                return true;
            ::Window treeRoot = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree (display, w, &treeRoot, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            w = parent;
        }
        return false;
    }

    /** Raises the window and waits (bounded) until a point of the editor shows on top, raising
        it again every few seconds: a window manager busy on a loaded machine may stack another
        window of the test above it, which then gets the hand's clicks. */
    ::testing::AssertionResult onTopWithin (int x, int y, std::chrono::seconds limit)
    {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + limit;
        for (auto raiseAt = std::chrono::steady_clock::now(); ! onTopAt (x, y); std::this_thread::sleep_for (20ms))
        {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end)
                return ::testing::AssertionFailure() << "another window stayed above the host's window at (" << x << ", " << y
                                                     << ") of its editor for " << limit.count() << " s";
            if (now >= raiseAt)
            {
                XRaiseWindow (display, window);
                XSync (display, False);
                raiseAt = now + 3s;
            }
        }
        return ::testing::AssertionSuccess();
    }

    /** Whether the tests were built with the XTest extension, which clicks go through. */
    static bool canClick()
    {
#if VANTOR_HAVE_XTEST
        return true;
#else
        return false;
#endif
    }

    /** A hand's click at a point of the editor: the pointer brought there first and let rest,
        then the button pressed and let go. */
    void clickEditorAt (int x, int y)
    {
#if VANTOR_HAVE_XTEST
        using namespace std::chrono_literals;
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, editorOrigin(), DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent (display, -1, rootX - 3, rootY, CurrentTime);
        XSync (display, False);
        std::this_thread::sleep_for (60ms);
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XSync (display, False);
        std::this_thread::sleep_for (60ms);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        std::this_thread::sleep_for (40ms);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
#else
        (void) x;
        (void) y;
#endif
    }

    /** The hand's pointer brought to a point of the editor. */
    void movePointerTo (int x, int y)
    {
#if VANTOR_HAVE_XTEST
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, editorOrigin(), DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XSync (display, False);
#else
        (void) x;
        (void) y;
#endif
    }

    /** Waits (bounded) until the X server has taken the hand's input as far as the pointer at a
        point of the editor with the left button held (or not). A window manager that holds the
        pointer at a press into a window it manages (to focus that window first) passes the press
        and everything after it on only once it has answered, which on a busy machine takes up to
        a second: until then the editor has none of it. */
    ::testing::AssertionResult handTakenAt (int x, int y, bool buttonDown, std::chrono::milliseconds limit)
    {
        using namespace std::chrono_literals;
        const auto root = DefaultRootWindow (display);
        int wantX = 0, wantY = 0, rootX = 0, rootY = 0, winX = 0, winY = 0;
        ::Window child = 0, rootReturn = 0;
        unsigned int mask = 0;
        XTranslateCoordinates (display, editorOrigin(), root, x, y, &wantX, &wantY, &child);
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            XQueryPointer (display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
            if (rootX == wantX && rootY == wantY && ((mask & Button1Mask) != 0) == buttonDown)
                return ::testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() >= end)
                return ::testing::AssertionFailure() << "the X server still had the pointer at (" << rootX - wantX + x << ", "
                                                     << rootY - wantY + y << ") of the editor, button " << ((mask & Button1Mask) != 0 ? "down" : "up")
                                                     << ", after " << limit.count() << " ms";
            std::this_thread::sleep_for (2ms);
        }
    }

    /** The hand's pointer brought to a point of the screen. */
    void movePointerToScreen (int x, int y)
    {
#if VANTOR_HAVE_XTEST
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XSync (display, False);
#else
        (void) x;
        (void) y;
#endif
    }

    /** The hand's button (1 the left, 3 the right) pressed or let go where the pointer is. */
    void setButton (bool down, unsigned int button = 1)
    {
#if VANTOR_HAVE_XTEST
        XTestFakeButtonEvent (display, button, down ? True : False, CurrentTime);
        XSync (display, False);
#else
        (void) down;
        (void) button;
#endif
    }

    /** The hand types the window manager's close key, Alt+F4. */
    void pressCloseKey()
    {
#if VANTOR_HAVE_XTEST
        const auto alt = XKeysymToKeycode (display, XK_Alt_L), f4 = XKeysymToKeycode (display, XK_F4);
        XTestFakeKeyEvent (display, alt, True, CurrentTime);
        XTestFakeKeyEvent (display, f4, True, CurrentTime);
        XTestFakeKeyEvent (display, f4, False, CurrentTime);
        XTestFakeKeyEvent (display, alt, False, CurrentTime);
        XSync (display, False);
#endif
    }

    /** How many windows that no window manager frames (menus, tooltips, a dragged image) show
        on the screen. */
    int unframedWindowsShown()
    {
        const auto root = DefaultRootWindow (display);
        ::Window treeRoot = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        int shown = 0;
        if (XQueryTree (display, root, &treeRoot, &parent, &children, &count) != 0)
        {
            // A window may go between the listing and the question: its error must not end the
            // process.
            const auto previous = XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
            for (unsigned i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.override_redirect
                    && attributes.map_state == IsViewable)
                    ++shown;
            }
            XSync (display, False);
            XSetErrorHandler (previous);
        }
        if (children != nullptr)
            XFree (children);
        return shown;
    }

    /** A hand's drag in the editor from (x, y) by (dx, dy): pressed there, moved in `steps`
        steps `stepTime` apart, and let go unless `release` is false. */
    void dragEditor (int x, int y, int dx, int dy, int steps, std::chrono::milliseconds stepTime, bool release = true)
    {
        using namespace std::chrono_literals;
        movePointerTo (x - 3, y);
        std::this_thread::sleep_for (40ms);
        movePointerTo (x, y);
        std::this_thread::sleep_for (40ms);
        setButton (true);
        std::this_thread::sleep_for (stepTime);
        for (int i = 1; i <= steps; ++i)
        {
            movePointerTo (x + dx * i / steps, y + dy * i / steps);
            std::this_thread::sleep_for (stepTime);
        }
        if (release)
            setButton (false);
    }

    ::Display* display = nullptr;
    ::Window window = 0;

private:
    Atom deleteRequest = 0;
};
