#include "tools/vantor-render/EditorWindow.h"

#include "tools/vantor-render/ClickWitness.h"
#include "tools/vantor-render/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace vantor::render
{
namespace
{
EditorRect askRect (Vst2Plugin& plugin)
{
    vst2::ERect* rect = nullptr;
    plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        return {};

    return { rect->left, rect->top, rect->right, rect->bottom };
}

// Xlib's default error handler ends the process. Like other hosts, this one counts protocol
// errors instead: a plug-in's toolkit may cause harmless ones (e.g. window manager atoms that
// a bare X server does not know), and they must not take the host down. The handler is
// process-wide and stays installed, as the plug-in may keep its X connection open.
std::atomic<int> xErrorCount { 0 };

int countXError (Display*, XErrorEvent*)
{
    ++xErrorCount;
    return 0;
}

struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

/** The position of a colour channel in a pixel by its mask, as a shift and a width. */
struct Channel
{
    explicit Channel (unsigned long mask)
    {
        for (; mask != 0 && (mask & 1u) == 0; mask >>= 1)
            ++shift;
        for (; (mask & 1u) != 0; mask >>= 1)
            ++bits;
    }

    std::uint8_t of (unsigned long pixel) const
    {
        if (bits == 0)
            return 0;
        const auto max = (1ul << bits) - 1;
        return static_cast<std::uint8_t> (((pixel >> shift) & max) * 255 / max);
    }

    int shift = 0, bits = 0;
};

/** The window's contents, with what its child windows show, as 8-bit RGB rows. */
std::vector<std::uint8_t> grabRgb (Display* dpy, Window window, int width, int height)
{
    XImage* image = XGetImage (dpy, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error ("cannot read the editor window's pixels (is all of it on the screen?)");

    const Channel red (image->red_mask), green (image->green_mask), blue (image->blue_mask);
    std::vector<std::uint8_t> rgb (static_cast<std::size_t> (width) * static_cast<std::size_t> (height) * 3);
    auto* out = rgb.data();

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            *out++ = red.of (pixel);
            *out++ = green.of (pixel);
            *out++ = blue.of (pixel);
        }

    XDestroyImage (image);
    return rgb;
}

void writePng (const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height)
{
    std::unique_ptr<std::FILE, int (*) (std::FILE*)> file (std::fopen (path.c_str(), "wb"), &std::fclose);
    if (file == nullptr)
        throw std::runtime_error ("cannot write the PNG file '" + path + "'");

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        throw std::runtime_error ("cannot start the PNG encoder");
    }

    // libpng reports errors by a long jump back here.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        throw std::runtime_error ("cannot write the PNG file '" + path + "'");
    }

    png_init_io (png, file.get());
    png_set_IHDR (png, info, static_cast<png_uint_32> (width), static_cast<png_uint_32> (height), 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    for (int y = 0; y < height; ++y)
        png_write_row (png, const_cast<png_bytep> (rgb.data() + static_cast<std::size_t> (y) * static_cast<std::size_t> (width) * 3));

    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);

    if (std::fflush (file.get()) != 0)
        throw std::runtime_error ("cannot write the PNG file '" + path + "'");
}
} // namespace

void requireDisplay (const char* option)
{
    const char* displayName = std::getenv ("DISPLAY");

    if (displayName == nullptr || *displayName == 0)
        throw std::runtime_error (std::string (option) + " needs an X display, and DISPLAY is not set");

    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
        throw std::runtime_error (std::string (option) + ": cannot open X display '" + displayName + "'");
}

EditorRect showEditorBriefly (Vst2Plugin& plugin, double seconds, const std::string& pngPath)
{
    EditorVisit visit;
    visit.seconds = seconds;
    visit.pngPath = pngPath;
    return visitEditor (plugin, visit);
}

namespace
{
// Questions about top-level windows the host does not own go through a connection of their
// own: such a window may be gone between two requests, and the error that raises there is
// expected. Every other error still goes to the handler the run chose (Xlib's default one ends
// the process, as it ends hosts that keep it).
Display* windowQueryDisplay = nullptr;
XErrorHandler passErrorOn = nullptr;

int ignoreWindowQueryErrors (Display* d, XErrorEvent* e)
{
    return d == windowQueryDisplay ? 0 : passErrorOn (d, e);
}

/** That connection, open for one visit of the editor. */
class WindowQueryConnection
{
public:
    WindowQueryConnection() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            throw std::runtime_error ("cannot open a second connection to the X display");
        windowQueryDisplay = display;
        if (const auto previous = XSetErrorHandler (&ignoreWindowQueryErrors); previous != &ignoreWindowQueryErrors)
            passErrorOn = previous;
    }

    ~WindowQueryConnection()
    {
        // A later connection may get the same address: its errors must not be taken for these.
        windowQueryDisplay = nullptr;
        XCloseDisplay (display);
    }

    WindowQueryConnection (const WindowQueryConnection&) = delete;
    WindowQueryConnection& operator= (const WindowQueryConnection&) = delete;

    Display* const display;
};

std::vector<Window> childrenOf (Display* dpy, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree (dpy, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        result.assign (children, children + count);
        XFree (children);
    }
    return result;
}

/** The top-level windows the screen shows: window manager frames and unmanaged windows. */
std::vector<Window> shownTopLevelWindows (Display* dpy)
{
    std::vector<Window> shown;
    for (const auto window : childrenOf (dpy, DefaultRootWindow (dpy)))
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (dpy, window, &attributes) != 0 && attributes.map_state == IsViewable)
            shown.push_back (window);
    }
    return shown;
}

/** The application's own window in a top-level one: inside a frame, the window the window
    manager marked with WM_STATE; 0 if there is none down to `depth` levels. */
Window clientWindowOf (Display* dpy, Window window, Atom wmState, int depth)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (dpy, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data) == Success
        && data != nullptr)
        XFree (data);
    if (type != None)
        return window;
    if (depth > 0)
        for (const auto child : childrenOf (dpy, window))
            if (const auto client = clientWindowOf (dpy, child, wmState, depth - 1))
                return client;
    return 0;
}

/** What a window shows on the screen; empty where it is not shown. */
std::vector<unsigned long> shownPixelsOf (Display* dpy, Window window)
{
    XWindowAttributes attributes {};
    Window child = 0;
    int rootX = 0, rootY = 0;
    if (XGetWindowAttributes (dpy, window, &attributes) == 0 || attributes.map_state != IsViewable
        || XTranslateCoordinates (dpy, window, DefaultRootWindow (dpy), 0, 0, &rootX, &rootY, &child) == 0)
        return {};
    return screenPixels (dpy, rootX, rootY, attributes.width, attributes.height);
}
} // namespace

EditorRect visitEditor (Vst2Plugin& plugin, const EditorVisit& visit)
{
    const auto& pngPath = visit.pngPath;

    if ((plugin.effect().flags & vst2::effFlagsHasEditor) == 0)
        throw std::runtime_error ("the plug-in has no editor");

    const char* displayName = std::getenv ("DISPLAY");

    if (displayName == nullptr || *displayName == 0)
        throw std::runtime_error ("--editor needs an X display, and DISPLAY is not set");

    // The plug-in may talk to the X server from its own threads.
    XInitThreads();
    if (! visit.defaultXErrorHandler)
        XSetErrorHandler (&countXError);

    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
        throw std::runtime_error (std::string ("cannot open X display '") + displayName + "'");

    using Kind = EditorClick::Kind;
    // Windows are looked for, and named when a wait runs out, through a connection of their own.
    std::optional<WindowQueryConnection> windowQueries;
    if (! visit.clicks.empty())
        windowQueries.emplace();

    const auto before = askRect (plugin);
    const auto width = before.width() > 0 ? before.width() : 640;
    const auto height = before.height() > 0 ? before.height() : 480;

    auto* dpy = display.get();
    const auto screen = DefaultScreen (dpy);
    const auto window = XCreateSimpleWindow (dpy, RootWindow (dpy, screen), 0, 0,
                                             static_cast<unsigned> (width), static_cast<unsigned> (height), 0,
                                             BlackPixel (dpy, screen), BlackPixel (dpy, screen));
    XStoreName (dpy, window, "Vantor Render Host");

    // Without a frame the window lies wholly on the screen whenever the editor fits the screen,
    // so its pixels can be read back in full.
    if (! pngPath.empty())
    {
        struct { unsigned long flags, functions, decorations; long inputMode; unsigned long status; } hints { 2, 0, 0, 0, 0 };
        const auto atom = XInternAtom (dpy, "_MOTIF_WM_HINTS", False);
        XChangeProperty (dpy, window, atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*> (&hints), 5);
    }
    XSelectInput (dpy, window, StructureNotifyMask | ExposureMask);
    XMapWindow (dpy, window);
    XSync (dpy, False);

    // What a wait that runs out saw, besides what it waited for.
    std::optional<ClickWitness> witness;
    if (! visit.clicks.empty())
        witness.emplace (window);
    const auto whatWasSeen = [&] { return witness ? witness->describe (windowQueries->display) : std::string(); };

    if (plugin.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (window)) == 0)
    {
        XDestroyWindow (dpy, window);
        throw std::runtime_error ("the plug-in refused to open its editor");
    }

    auto opened = askRect (plugin);

    // The size the host keeps its window at: the editor's own, then each size it grants.
    auto windowWidth = width, windowHeight = height;
    if (opened.width() > 0 && opened.height() > 0)
    {
        windowWidth = opened.width();
        windowHeight = opened.height();
        XResizeWindow (dpy, window, static_cast<unsigned> (windowWidth), static_cast<unsigned> (windowHeight));
    }

    // The host's event loop: its own X events, the editor's size requests and idle calls.
    bool windowDestroyed = false;
    const auto pumpFor = [&] (double pumpSeconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (pumpSeconds);

        while (std::chrono::steady_clock::now() < until)
        {
            while (XPending (dpy) > 0)
            {
                XEvent event;
                XNextEvent (dpy, &event);
            }

            int w = 0, h = 0;

            // A host that has taken its window down has nothing left to size: resizing the
            // window it destroyed would end it by its own X error.
            if (plugin.takeEditorSizeRequest (w, h) && ! windowDestroyed)
            {
                windowWidth = w;
                windowHeight = h;
                XResizeWindow (dpy, window, static_cast<unsigned> (w), static_cast<unsigned> (h));
            }

            plugin.dispatch (vst2::effEditIdle);
            XFlush (dpy);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    };

    const auto requestsBeforeClicks = plugin.editorSizeRequests();

    // The framework paints a window in one go: two looks this far apart that agree show it
    // painted, not halfway. A loaded two-core machine may take many times the usual fraction of
    // a second to show what a click did; longer than the limit, it did not come.
    constexpr double lookInterval = 0.02;
    constexpr int awaitLimitSeconds = 30;

    // Waits until the pixels around a point of the window are ones `accept` takes and, like the
    // window's place on the screen, the same in two looks. A wait that runs out fails the visit:
    // what it waits for did not come, and what follows would test nothing.
    const auto awaitSettledPixels = [&] (int x, int y, auto accept, const char* awaited)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (awaitLimitSeconds);
        const auto look = [&] (int& rootX, int& rootY)
        {
            Window child = 0;
            XTranslateCoordinates (dpy, window, RootWindow (dpy, screen), x, y, &rootX, &rootY, &child);
            return screenPatch (dpy, rootX, rootY);
        };
        int lastX = 0, lastY = 0;
        auto last = look (lastX, lastY);
        while (std::chrono::steady_clock::now() < until)
        {
            pumpFor (lookInterval);
            int rootX = 0, rootY = 0;
            auto now = look (rootX, rootY);
            const bool settled = now == last && rootX == lastX && rootY == lastY;
            last = std::move (now);
            lastX = rootX;
            lastY = rootY;
            if (settled && accept (last))
                return;
        }
        throw std::runtime_error (std::string (awaited) + " at " + std::to_string (x) + "," + std::to_string (y)
                                  + " within " + std::to_string (awaitLimitSeconds) + " s" + whatWasSeen());
    };

    // Waits until a top-level window that is not among `before` shows and has painted: it shows
    // more than one colour (the frame holds a window the framework has not yet painted in one),
    // the same in two looks. Every new window is looked at, each against its own last look: a
    // second one that opens beside it, or one that never paints (a menu on its way out), must
    // not hide the window awaited.
    const auto awaitNewWindow = [&] (const std::vector<Window>& before)
    {
        auto* queries = windowQueries->display;
        const auto wmState = XInternAtom (queries, "WM_STATE", False);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (awaitLimitSeconds);
        std::vector<std::pair<Window, std::vector<unsigned long>>> lastLooks;
        while (std::chrono::steady_clock::now() < until)
        {
            pumpFor (lookInterval);
            std::vector<std::pair<Window, std::vector<unsigned long>>> looks;
            for (const auto topLevel : shownTopLevelWindows (queries))
            {
                if (std::find (before.begin(), before.end(), topLevel) != before.end())
                    continue;
                auto client = clientWindowOf (queries, topLevel, wmState, 2);
                if (client == 0)
                    client = topLevel;
                auto pixels = shownPixelsOf (queries, client);
                const bool painted = std::adjacent_find (pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
                const auto last = std::find_if (lastLooks.begin(), lastLooks.end(), [client] (const auto& l) { return l.first == client; });
                if (painted && last != lastLooks.end() && last->second == pixels)
                    return;
                looks.emplace_back (client, std::move (pixels));
            }
            lastLooks = std::move (looks);
        }
        throw std::runtime_error ("no new window showed within " + std::to_string (awaitLimitSeconds)
                                  + " s of the click before" + whatWasSeen());
    };

    if (! visit.clicks.empty())
    {
        // The first click waits for the editor's first paint (a loaded machine paints late) and
        // for the window manager to have placed the window: the pixels there are no longer the
        // host window's black.
        const auto black = BlackPixel (dpy, screen);
        const auto& first = visit.clicks.front();
        awaitSettledPixels (first.x, first.y, [black] (const auto& patch)
        {
            return std::any_of (patch.begin(), patch.end(), [black] (unsigned long p) { return p != black; });
        }, "the editor did not paint");

        std::vector<unsigned long> patchBeforeClick;
        std::vector<Window> windowsBeforeClick;
        for (const auto& click : visit.clicks)
        {
            int rootX = 0, rootY = 0;
            Window child = 0;
            XTranslateCoordinates (dpy, window, RootWindow (dpy, screen), click.x, click.y, &rootX, &rootY, &child);

            // A point that shows what the click before did (a menu it opened, a page it turned,
            // a preset it loaded) waits for it: on a loaded machine it comes late, and a click
            // made before would land on the editor beneath instead. It has come when the pixels
            // there differ from those before the click before, and have stopped changing. A list
            // can show its ground before its rows: a row is awaited where its text is drawn.
            auto openedAt = std::chrono::steady_clock::now();
            if (click.awaitsPoint())
            {
                const bool drawn = click.kind == Kind::awaitDrawn;
                awaitSettledPixels (click.x, click.y, [&] (const auto& patch)
                {
                    return patch != patchBeforeClick
                        && (! drawn || std::adjacent_find (patch.begin(), patch.end(), std::not_equal_to<>()) != patch.end());
                }, drawn ? "nothing was drawn where the click before should show it" : "nothing the click before did showed");
                openedAt = std::chrono::steady_clock::now();
            }
            if (click.kind == Kind::awaitWindow)
                awaitNewWindow (windowsBeforeClick);
            if (! click.clicks())
                continue;

            // What the next step waits to change, as it is before this click.
            const auto next = std::next (&click);
            if (next != visit.clicks.data() + visit.clicks.size())
            {
                if (next->awaitsPoint())
                {
                    int nextX = 0, nextY = 0;
                    Window unused = 0;
                    XTranslateCoordinates (dpy, window, RootWindow (dpy, screen), next->x, next->y, &nextX, &nextY, &unused);
                    patchBeforeClick = screenPatch (dpy, nextX, nextY);
                }
                if (next->kind == Kind::awaitWindow)
                    windowsBeforeClick = shownTopLevelWindows (windowQueries->display);
            }

            const auto beforeHover = click.kind == Kind::menuClick ? screenPatch (dpy, rootX, rootY) : std::vector<unsigned long>();
            XTestFakeMotionEvent (dpy, screen, rootX, rootY, CurrentTime);
            XFlush (dpy);

            // The pointer rests on a menu item, as a hand does, until it shows as the one under
            // the pointer; and the framework's menus ignore a release in their first quarter of
            // a second, so the menu must have shown for longer than that.
            if (click.kind == Kind::menuClick)
            {
                awaitSettledPixels (click.x, click.y, [&] (const auto& patch) { return patch != beforeHover; },
                                    "the menu item did not light up under the pointer");
                const auto clickable = openedAt + std::chrono::milliseconds (300);
                if (const auto now = std::chrono::steady_clock::now(); now < clickable)
                    pumpFor (std::chrono::duration<double> (clickable - now).count());
            }

            const unsigned button = click.kind == Kind::rightClick ? 3 : 1;
            witness->aboutToPress (click.x, click.y, rootX, rootY, click.kind == Kind::menuClick);
            XTestFakeButtonEvent (dpy, button, True, CurrentTime);
            XFlush (dpy);
            witness->pressed();
            pumpFor (0.02);
            XTestFakeButtonEvent (dpy, button, False, CurrentTime);
            XFlush (dpy);
            witness->released();
            pumpFor (visit.clickSettleSeconds);
        }
    }

    if (visit.awaitResize)
    {
        // The size a click asked for arrives through the editor's own message thread, late on a
        // loaded machine: wait until the editor has asked and then has the size of the window
        // the host keeps (the new one, or the old one where the host refused), several looks
        // in a row.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (awaitLimitSeconds);
        int agreeing = 0;
        while (agreeing < 3 && std::chrono::steady_clock::now() < until)
        {
            pumpFor (0.1);
            const auto now = askRect (plugin);
            const bool asked = plugin.editorSizeRequests() > requestsBeforeClicks;
            agreeing = asked && now.width() == windowWidth && now.height() == windowHeight ? agreeing + 1 : 0;
        }
    }

    pumpFor (visit.seconds);

    // A careless host opens the editor again, in a new window, without closing it first.
    Window second = 0;
    if (visit.badCloses)
    {
        second = XCreateSimpleWindow (dpy, RootWindow (dpy, screen), 40, 40, static_cast<unsigned> (width),
                                      static_cast<unsigned> (height), 0, BlackPixel (dpy, screen), BlackPixel (dpy, screen));
        XMapWindow (dpy, second);
        XSync (dpy, False);
        plugin.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (second));
        pumpFor (0.2);
    }

    opened = askRect (plugin);

    // The editor closes and the window goes whether or not the image could be saved: an editor
    // left open in a window that is gone takes the plug-in down when it is unloaded.
    std::string pngError;
    std::vector<std::uint32_t> probeColours;

    if (! pngPath.empty())
    {
        try
        {
            // The window as the host shows it, at the size the editor reports.
            XWindowAttributes attributes {};
            XGetWindowAttributes (dpy, window, &attributes);
            const auto rgb = grabRgb (dpy, window, attributes.width, attributes.height);
            writePng (pngPath, rgb, attributes.width, attributes.height);
            for (const auto& [x, y] : visit.probes)
            {
                if (x >= attributes.width || y >= attributes.height)
                    throw std::runtime_error ("the probe point " + std::to_string (x) + "," + std::to_string (y)
                                              + " lies outside the editor window");
                const auto* p = rgb.data() + (static_cast<std::size_t> (y) * static_cast<std::size_t> (attributes.width)
                                              + static_cast<std::size_t> (x)) * 3;
                probeColours.push_back ((std::uint32_t (p[0]) << 16) | (std::uint32_t (p[1]) << 8) | p[2]);
            }
        }
        catch (const std::exception& e)
        {
            pngError = e.what();
        }
    }

    if (visit.destroyWindowFirst)
    {
        // Some hosts take their window down first and tell the plug-in afterwards.
        XDestroyWindow (dpy, window);
        XSync (dpy, False);
        windowDestroyed = true;
        pumpFor (0.05);
        plugin.dispatch (vst2::effEditClose);
    }
    else
    {
        plugin.dispatch (vst2::effEditClose);
        XDestroyWindow (dpy, window);
        XSync (dpy, False);
    }

    if (visit.badCloses)
    {
        // ... then a second close, and idle calls to an editor that is gone.
        plugin.dispatch (vst2::effEditClose);
        for (int i = 0; i < 3; ++i)
            plugin.dispatch (vst2::effEditIdle);
        XDestroyWindow (dpy, second);
        XSync (dpy, False);
    }

    if (! pngError.empty())
        throw std::runtime_error (pngError);
    opened.xErrors = xErrorCount.load();
    opened.probeColours = std::move (probeColours);
    return opened;
}
} // namespace vantor::render
