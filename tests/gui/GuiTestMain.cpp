#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <cstdio>
#include <dlfcn.h>

namespace
{
// A plug-in's host owns the X error handler, and the framework installs none of its own outside
// a standalone application; here the test executable is the host. Xlib's default handler ends
// the process on any error, such as a query about a window the window manager has just
// destroyed, which the framework's requests meet now and then while editors open and close.
// Reported and carried on, as a desktop application's handler does.
int reportXError (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d on request %d (carried on)\n", (int) event->error_code, (int) event->request_code);
    return 0;
}

void installXErrorHandler()
{
    // Looked up at run time: the framework loads the X library the same way, and the tests
    // that never open a window need no link to it.
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (dlsym (library, "XSetErrorHandler")))
            setHandler (reportXError);
}
} // namespace

// Components, looks and images need the message manager and the GUI side of the framework;
// one initialiser keeps them alive for the whole run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    installXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInit;
    const int result = RUN_ALL_TESTS();
    // A drag image still sliding back is a desktop window: it must go before the framework
    // closes the X connection at shut-down, or its tear-down draws on a closed display.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    return result;
}
