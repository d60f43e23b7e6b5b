// An editor larger than the screen is reduced to what the window manager leaves to windows (its
// work area, without a desktop panel's strip), with room above it for the host's toolbar and a
// title bar: when it opens at a stored scale, and at every step of the main menu's "Resize".
#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "TemporaryHomeEnvironment.h"
#include "gui/foundation/DesktopWorkArea.h"

#include <memory>

[[maybe_unused]] auto* const editorFitTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-editor-fit-home"));

#if VANTOR_HAVE_XTEST
 // After the framework's headers: the X headers define macros that clash with its names.
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>

namespace
{
/** A panel along the bottom of the screen, as a desktop shows one: a dock window that asks the
    window manager to keep a strip of the screen free for it (its strut). */
class BottomPanel
{
public:
    explicit BottomPanel (int height)
    {
        if ((display = XOpenDisplay (nullptr)) == nullptr)
            return;

        const auto screen = DefaultScreen (display);
        const int width = DisplayWidth (display, screen), screenHeight = DisplayHeight (display, screen);
        window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, screenHeight - height,
                                      (unsigned) width, (unsigned) height, 0, 0, 0);

        auto atom = [this] (const char* name) { return XInternAtom (display, name, False); };
        Atom dock = atom ("_NET_WM_WINDOW_TYPE_DOCK");
        XChangeProperty (display, window, atom ("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (&dock), 1);
        // left, right, top, bottom, then the spans along each edge
        long strut[12] = { 0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1 };
        XChangeProperty (display, window, atom ("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (strut), 12);
        XChangeProperty (display, window, atom ("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (strut), 4);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~BottomPanel()
    {
        if (display == nullptr)
            return;
        if (window != 0)
            XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    bool isOpen() const noexcept { return window != 0; }

    /** Maps the panel again while it is not shown: a window manager busy starting up can leave
        the first map request unanswered, and then publishes no room for the panel. */
    void askAgain()
    {
        XWindowAttributes attributes {};
        if (window == 0 || (XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable))
            return;
        XMapRaised (display, window);
        XSync (display, False);
    }

private:
    Display* display = nullptr;
    Window window = 0;

    JUCE_DECLARE_NON_COPYABLE (BottomPanel)
};
} // namespace
#endif

TEST (EditorFit, TheEditorStaysOnTheWorkAreaWithRoomForTheHostsToolbarAndTitleBar)
{
    VANTOR_REQUIRE_X_DISPLAY();
#if ! VANTOR_HAVE_XTEST
    VANTOR_DISPLAY_UNAVAILABLE ("built without the X libraries (libxtst-dev)");
#else
    using Editor = VantorAudioProcessorEditor;
    constexpr int panelHeight = 120;
    constexpr int hostToolbarAndTitleBar = 60;   // 40 px of the host's toolbar, 20 px of title bar

    BottomPanel panel (panelHeight);
    ASSERT_TRUE (panel.isOpen());
    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (primary, nullptr);
    const auto workArea = primary->totalArea.withTrimmedBottom (panelHeight);
    ASSERT_TRUE (displaytest::awaitWindowManager ([&] { return DesktopWorkArea::published() == workArea; }, [&] { panel.askAgain(); }))
        << "the window manager never left the panel's strip out of its work area: " << DesktopWorkArea::published().toString();
    EXPECT_EQ (DesktopWorkArea::of (*primary), workArea);

    auto sizeOf = [] (const juce::Component& c) { return juce::Rectangle<int> (c.getWidth(), c.getHeight()).toString(); };
    auto fits = [&] (const juce::Component& c)
    {
        return c.getWidth() <= workArea.getWidth() && c.getHeight() + hostToolbarAndTitleBar <= workArea.getHeight();
    };

    // Declared first, so that the editor leaves the host's window before the window goes.
    std::unique_ptr<HostWindow> host;
    EditorFixture f ([] (VantorAudioProcessor& p) { p.scaleFactor = 2.0f; });
    EXPECT_TRUE (fits (*f.editor)) << "opened at " << sizeOf (*f.editor);

    ASSERT_TRUE (displaytest::showInHostWindow (f, host)) << "the host's window never opened or never had the focus";
    for (int step = 0; step < Editor::numResizeSteps; ++step)
    {
        f.editor->menuItemSelected (Editor::firstResizeId + step);
        EXPECT_TRUE (fits (*f.editor)) << (50 + 10 * step) << " % made " << sizeOf (*f.editor);
    }

    f.editor->menuItemSelected (Editor::resetWindowSizeId);
    EXPECT_EQ (sizeOf (*f.editor), juce::Rectangle<int> (1204, 750).toString()) << "the base size fits this screen";

    // The corner resizer drags far beyond the screen: the editor stops where it still fits.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.editor->resizableCorner != nullptr; })) << "no corner resizer";
    auto* constrainer = f.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    const auto r = f.editor->getBounds();
    constrainer->setBoundsForComponent (f.editor.get(), r.withSize (r.getWidth() + 600, r.getHeight() + 400), false, false, true, true);
    EXPECT_TRUE (fits (*f.editor)) << "a corner drag made " << sizeOf (*f.editor);
    EXPECT_GT (f.editor->getWidth(), 1204) << "the drag did not enlarge the editor as far as the screen allows";
#endif
}
