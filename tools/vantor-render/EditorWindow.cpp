#include "tools/vantor-render/EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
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
} // namespace

EditorRect showEditorBriefly (Vst2Plugin& plugin, double seconds)
{
    if ((plugin.effect().flags & vst2::effFlagsHasEditor) == 0)
        throw std::runtime_error ("the plug-in has no editor");

    const char* displayName = std::getenv ("DISPLAY");

    if (displayName == nullptr || *displayName == 0)
        throw std::runtime_error ("--editor needs an X display, and DISPLAY is not set");

    // The plug-in may talk to the X server from its own threads.
    XInitThreads();
    XSetErrorHandler (&countXError);

    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
        throw std::runtime_error (std::string ("cannot open X display '") + displayName + "'");

    const auto before = askRect (plugin);
    const auto width = before.width() > 0 ? before.width() : 640;
    const auto height = before.height() > 0 ? before.height() : 480;

    auto* dpy = display.get();
    const auto screen = DefaultScreen (dpy);
    const auto window = XCreateSimpleWindow (dpy, RootWindow (dpy, screen), 0, 0,
                                             static_cast<unsigned> (width), static_cast<unsigned> (height), 0,
                                             BlackPixel (dpy, screen), BlackPixel (dpy, screen));
    XStoreName (dpy, window, "Vantor Render Host");
    XSelectInput (dpy, window, StructureNotifyMask | ExposureMask);
    XMapWindow (dpy, window);
    XSync (dpy, False);

    if (plugin.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (window)) == 0)
    {
        XDestroyWindow (dpy, window);
        throw std::runtime_error ("the plug-in refused to open its editor");
    }

    auto opened = askRect (plugin);

    if (opened.width() > 0 && opened.height() > 0)
        XResizeWindow (dpy, window, static_cast<unsigned> (opened.width()), static_cast<unsigned> (opened.height()));

    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    while (std::chrono::steady_clock::now() < until)
    {
        while (XPending (dpy) > 0)
        {
            XEvent event;
            XNextEvent (dpy, &event);
        }

        int w = 0, h = 0;

        if (plugin.takeEditorSizeRequest (w, h))
            XResizeWindow (dpy, window, static_cast<unsigned> (w), static_cast<unsigned> (h));

        plugin.dispatch (vst2::effEditIdle);
        XFlush (dpy);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    opened = askRect (plugin);
    plugin.dispatch (vst2::effEditClose);
    XDestroyWindow (dpy, window);
    XSync (dpy, False);
    opened.xErrors = xErrorCount.load();
    return opened;
}
} // namespace vantor::render
