// A press the musician still holds when an editor goes. Two instances, each editor in a host's
// window of its own, side by side, idled from the host's window threads. The musician holds a
// control of the first editor (A): a knob (with one button or two), the model box (its list open),
// a name in that list, a switch, the vector pad's point, a modulation source being dragged. A's
// editor goes: the host closes it, destroys its window first, only hides its window and keeps the
// editor, hides it at the window manager's close key, closes the instance, closes both editors
// at once, or (busy, sending no idle calls) destroys its window, the hand lets go over no window,
// and then it closes the editor. The hand then moves over the other editor (B) with the button
// still down and lets go there or over no window at all.
// None of that may change a value of either instance or tell either host anything (beyond the
// end of a knob's gesture, which the host hears as A's editor goes; a switch held does not click
// as it goes); the hand's moves over B move nothing of B's; the next drag in B moves B's
// knob and nothing else, and a drag in A's editor, opened or shown again, starts from the value
// its knob shows. Real input through the X server into the built binary.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

/** What the musician holds in A when it closes. */
enum class Held
{
    knob,                 // filter 1's cutoff, dragged and held
    knobWithBothButtons,  // the same, and the right button pressed as well
    comboBox,             // the oscillator section's model box: its list opens at the press
    comboBoxListEntry,    // the box clicked, a name in its open list pressed and held
    button,               // the limiter's switch
    padPoint,             // the vector oscillator's XY pad point, dragged and held
    sourceTile,           // the LFO 1 source tile, dragged (its image follows the hand)
    sourceTileOutside     // the same, dragged out of every window and resting there
};

/** How A's editor goes. */
enum class Closed
{
    byTheHost,                    // effEditClose
    afterTheHostDestroyedItsWindow,
    hostOnlyHidesItsWindow,       // the editor stays
    byTheWindowManagersKey,       // Alt+F4: the window manager asks, the host hides its window
    withTheInstance,              // effClose with the editor open
    withTheOtherEditorAtOnce,     // the host closes both editors, one after the other
    afterTheHandLetGoOfItsDestroyedWindow   // the host, busy, sends no idle calls while it destroys
                                            // its window and the hand lets go over no window,
                                            // then closes the editor: the release never reaches it
};

/** Where the hand lets go, after moving over B's editor with the button down. */
enum class LetGo { overTheOtherEditor, overNoWindow };

struct Case
{
    Held held;
    Closed closed;
    LetGo letGo;
};

std::string nameOf (const Case& c)
{
    const char* held[] = { "Knob", "KnobWithBothButtons", "ComboBox", "ComboBoxListEntry", "Button", "PadPoint", "SourceTile", "SourceTileOutOfEveryWindow" };
    const char* closed[] = { "ClosedByTheHost", "ClosedAfterTheHostDestroyedItsWindow", "HiddenByTheHost",
                             "HiddenAtTheWindowManagersCloseKey", "ClosedWithTheInstance", "ClosedWithTheOtherEditorAtOnce",
                             "ClosedAfterTheHandLetGoOfItsDestroyedWindow" };
    return std::string (held[(int) c.held]) + closed[(int) c.closed]
         + (c.letGo == LetGo::overTheOtherEditor ? "LetGoOverTheOtherEditor" : "LetGoOverNoWindow");
}

void PrintTo (const Case& c, std::ostream* os) { *os << nameOf (c); }

bool hides (Closed c) { return c == Closed::hostOnlyHidesItsWindow || c == Closed::byTheWindowManagersKey; }

bool destroysTheWindow (Closed c) { return c == Closed::afterTheHostDestroyedItsWindow || c == Closed::afterTheHandLetGoOfItsDestroyedWindow; }

/** Whether holding the control changes a value: the others leave every value as it was before
    the press until the release, which the editor's going must not make. */
bool holdingChangesValues (Held h) { return h == Held::knob || h == Held::knobWithBothButtons || h == Held::padPoint; }

// Small enough for both editors side by side on the test screen (1600 x 1000), with a gap and
// room below them where the hand is over no window.
constexpr float editorScale = 0.6f;
constexpr int secondHostLeft = 800, noWindowX = 400, noWindowY = 850;

struct Point
{
    int x, y;
};

/** Where the editor shows a point of its base size (1204 x 750) at the tests' scale. */
Point at (int x, int y) { return { (int) std::lround (x * editorScale), (int) std::lround (y * editorScale) }; }

// The vector oscillator's page, which shows the pad, on both instances ("Osc Mode" 4 of 0..7).
constexpr float vectorOscillatorMode = 4.0f / 7.0f;

const Point cutoffKnob = at (cutoffX, cutoffY), cutoffSlot = at (589, 331), modelBox = at (375, 42), limiter = at (612, 525),
            padPoint = at (283, 216), lfoTile = at (565, 443);

/** The musician's drag of a knob that must move it by the same amount from any value. */
constexpr int knobDragDown = 20, knobDragSteps = 5;

struct ScaledEditors : public HostCallsBase
{
    /** Every editor of the test home opens at the tests' scale. */
    void useEditorScale()
    {
        const auto file = std::filesystem::path (home.folder) / ".config/Vornik/VANTOR/VANTOR.ini";
        std::filesystem::create_directories (file.parent_path());
        std::ofstream (file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                             << "  <VALUE name=\"window_scalefactor\" val=\"" << editorScale << "\"/>\n</PROPERTIES>\n";
    }
};

class HeldPressAtClose : public ::testing::TestWithParam<Case>, public ScaledEditors
{
};

/** Waits (bounded) until the editor in `window` shows, within `radius` of `p`, something else
    than it did in `before`. */
::testing::AssertionResult showsAChangeAround (HostTopWindow& window, const Picture& before, Point p, int radius)
{
    const int width = window.editorWidth();
    const auto changed = [&]
    {
        const auto now = window.editorPicture();
        if (width <= 0 || now.pixels.size() != before.pixels.size())
            return false;
        const int height = (int) now.pixels.size() / width;
        for (int y = std::max (0, p.y - radius); y < std::min (height, p.y + radius); ++y)
            for (int x = std::max (0, p.x - radius); x < std::min (width, p.x + radius); ++x)
            {
                const auto i = (size_t) (y * width + x);
                if (((now.pixels[i] ^ before.pixels[i]) & 0xffffffu) != 0)
                    return true;
            }
        return false;
    };
    if (vantor::test::pollUntil (changed, 30s, 20ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the editor showed nothing of the press around (" << p.x << ", " << p.y << ") for 30 s";
}

/** The musician presses A's control and holds it (moving it where a drag moves it); succeeds
    once A's editor has handled the press. */
::testing::AssertionResult holdIn (HostTopWindow& window, AEffect* effect, Held held, int cutoff, int padX)
{
    auto& record = CallRecord::get();
    const auto mark = record.mark();
    const auto before = window.editorPicture();
    const int unframed = window.unframedWindowsShown();
    switch (held)
    {
        case Held::knob:
        case Held::knobWithBothButtons:
        {
            window.dragEditor (cutoffKnob.x, cutoffKnob.y, 0, 18, 6, 15ms, false);
            if (! hostHeardABeginning (effect, cutoff, mark))
                return ::testing::AssertionFailure() << "the host heard nothing of the press on A's knob";
            // All of the drag handled: the knob holds still.
            vantor::test::settledValue ([&] { return parameterAsHost (effect, cutoff); }, [] { std::this_thread::sleep_for (20ms); }, 300ms);
            if (held == Held::knobWithBothButtons)
                window.setButton (true, 3);
            return ::testing::AssertionSuccess();
        }
        case Held::comboBox:
            window.dragEditor (modelBox.x, modelBox.y, 0, 0, 1, 15ms, false);
            // Its list opens below it.
            return showsAChangeAround (window, before, { modelBox.x, modelBox.y + at (0, 80).y }, at (0, 30).y);
        case Held::comboBoxListEntry:
        {
            window.clickEditorAt (modelBox.x, modelBox.y);
            auto opened = showsAChangeAround (window, before, { modelBox.x, modelBox.y + at (0, 80).y }, at (0, 30).y);
            if (! opened)
                return opened;
            // The hand goes over the list and rests a moment (the list looks after the hand's
            // buttons with the X server meanwhile), then presses a name.
            const auto entry = at (395, 110);
            for (int dy : { 30, 20, 10, 0 })
            {
                window.movePointerTo (entry.x, entry.y - dy);
                std::this_thread::sleep_for (30ms);
            }
            std::this_thread::sleep_for (200ms);
            window.setButton (true);
            return ::testing::AssertionSuccess();
        }
        case Held::button:
            window.dragEditor (limiter.x, limiter.y, 1, 0, 1, 15ms, false);
            return showsAChangeAround (window, before, limiter, 6);
        case Held::padPoint:
            // The pad tells its position as values, without gestures.
            window.dragEditor (padPoint.x, padPoint.y, 20, 0, 5, 15ms, false);
            if (! vantor::test::pollUntil ([&] { return record.countOf (effect, audioMasterAutomate, mark) > 0; }, 30s, 10ms))
                return ::testing::AssertionFailure() << "the host heard nothing of the drag of A's pad point";
            vantor::test::settledValue ([&] { return parameterAsHost (effect, padX); }, [] { std::this_thread::sleep_for (20ms); }, 300ms);
            return ::testing::AssertionSuccess();
        case Held::sourceTile:
        case Held::sourceTileOutside:
            window.dragEditor (lfoTile.x, lfoTile.y, -40, -30, 6, 15ms, false);
            // The dragged source's image shows, a window of its own.
            if (! vantor::test::pollUntil ([&] { return window.unframedWindowsShown() > unframed; }, 30s, 20ms))
                return ::testing::AssertionFailure() << "no image of the dragged source showed";
            if (held == Held::sourceTileOutside)
            {
                // Over no window, longer than the framework waits after the source was last over a
                // place to drop it: it looks whether the source goes to another program, and asks
                // the X server for the buttons held then. Its next move over any of its windows
                // reads the buttons from the server again.
                std::this_thread::sleep_for (800ms);
                window.movePointerToScreen (noWindowX, noWindowY);
            }
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure();
}

/** The parameters whose values differ between `a` and `b`, as text. */
std::string differences (const std::vector<float>& a, const std::vector<float>& b)
{
    std::string text;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            text += " " + std::to_string (i) + ": " + std::to_string (a[i]) + " -> " + std::to_string (b[i]) + ";";
    return text.empty() ? std::string (" none") : text;
}

/** What the host heard of `effect` from call `from` on: values, beginnings and ends. */
int gestureCallsOf (AEffect* effect, size_t from)
{
    auto& record = CallRecord::get();
    return record.countOf (effect, audioMasterAutomate, from) + record.countOf (effect, audioMasterBeginEdit, from)
         + record.countOf (effect, audioMasterEndEdit, from);
}

/** The musician's drag down on a cutoff knob; returns how far it moved the value, once the host
    has heard the drag end (or NaN when it never did). */
float cutoffMovedByADrag (HostTopWindow& window, AEffect* effect, int cutoff)
{
    const auto mark = CallRecord::get().mark();
    const float before = parameterAsHost (effect, cutoff);
    window.dragEditor (cutoffKnob.x, cutoffKnob.y, 0, knobDragDown, knobDragSteps, 15ms);
    if (! hostHeardEnds (effect, cutoff, mark, 1))
        return std::nanf ("");
    return parameterAsHost (effect, cutoff) - before;
}

const Case cases[] = {
    { Held::knob, Closed::byTheHost, LetGo::overNoWindow },
    { Held::knob, Closed::afterTheHostDestroyedItsWindow, LetGo::overNoWindow },
    { Held::knob, Closed::hostOnlyHidesItsWindow, LetGo::overTheOtherEditor },
    { Held::knob, Closed::byTheWindowManagersKey, LetGo::overNoWindow },
    { Held::knob, Closed::withTheInstance, LetGo::overNoWindow },
    { Held::knob, Closed::withTheOtherEditorAtOnce, LetGo::overNoWindow },
    { Held::knob, Closed::afterTheHandLetGoOfItsDestroyedWindow, LetGo::overNoWindow },
    { Held::knobWithBothButtons, Closed::byTheHost, LetGo::overNoWindow },
    { Held::comboBox, Closed::byTheHost, LetGo::overNoWindow },
    { Held::comboBoxListEntry, Closed::byTheHost, LetGo::overNoWindow },
    { Held::button, Closed::afterTheHostDestroyedItsWindow, LetGo::overNoWindow },
    { Held::padPoint, Closed::afterTheHostDestroyedItsWindow, LetGo::overNoWindow },
    { Held::sourceTile, Closed::hostOnlyHidesItsWindow, LetGo::overTheOtherEditor },
    { Held::sourceTileOutside, Closed::byTheHost, LetGo::overNoWindow },
};

INSTANTIATE_TEST_SUITE_P (Controls, HeldPressAtClose, ::testing::ValuesIn (cases), [] (const auto& test) { return nameOf (test.param); });
} // namespace

TEST_P (HeldPressAtClose, LeavesNothingBehindAndTheNextPressActsWhereItIsMade)
{
    VANTOR_REQUIRE_CLICKS();
    const auto c = GetParam();
    auto aWindow = std::make_unique<HostTopWindow> ("held press host A", 0, 0);
    auto bWindow = std::make_unique<HostTopWindow> ("held press host B", secondHostLeft, 0);
    ASSERT_TRUE (shown (*aWindow));
    ASSERT_TRUE (shown (*bWindow));
    // However the test ends, the hand lets go: a button left down would hold every later press.
    struct HandLetsGo
    {
        HostTopWindow& screen;
        ~HandLetsGo()
        {
            screen.setButton (false, 3);
            screen.setButton (false);
        }
    } handLetsGo { *bWindow };
    useEditorScale();
    prepareLibrary();
    auto& record = CallRecord::get();

    auto a = std::make_unique<PlayingInstance>();
    PlayingInstance b;
    ASSERT_NE (a->effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    AEffect* const aEffect = a->effect;
    const int cutoff = parameterNamed (b.effect, "Synth Filt1 CF");
    const int oscMode = parameterNamed (b.effect, "Osc Mode");
    const int padX = parameterNamed (b.effect, "Vec XY Pad X Pos");
    ASSERT_GE (cutoff, 0);
    ASSERT_GE (oscMode, 0);
    ASSERT_GE (padX, 0);
    setParameterAsHost (a->effect, oscMode, vectorOscillatorMode);
    setParameterAsHost (b.effect, oscMode, vectorOscillatorMode);
    ASSERT_TRUE (a->openEditor (*aWindow, Idle::fromWindowThread, 15ms));
    ASSERT_TRUE (b.openEditor (*bWindow, Idle::fromWindowThread, 15ms));
    const int unframed = aWindow->unframedWindowsShown();

    // The musician holds A's control, and A's editor goes.
    const auto aBeforeThePress = parametersAsHost (a->effect);
    const auto beforeTheHold = record.mark();
    ASSERT_TRUE (holdIn (*aWindow, a->effect, c.held, cutoff, padX));
    switch (c.closed)
    {
        case Closed::byTheHost:
            a->closeEditor();
            break;
        case Closed::afterTheHostDestroyedItsWindow:
            a->stopIdleCalls();
            aWindow->destroy();
            dispatchAsHost (a->effect, effEditClose);
            break;
        case Closed::hostOnlyHidesItsWindow:
            aWindow->hide();
            break;
        case Closed::byTheWindowManagersKey:
            aWindow->pressCloseKey();
            ASSERT_TRUE (aWindow->closeAskedWithin (30s)) << "the window manager never asked the host to close its window";
            aWindow->hide();
            break;
        case Closed::withTheInstance:
            a->close();
            a.reset();
            break;
        case Closed::withTheOtherEditorAtOnce:
            a->stopIdleCalls();
            b.stopIdleCalls();
            dispatchAsHost (a->effect, effEditClose);
            dispatchAsHost (b.effect, effEditClose);
            break;
        case Closed::afterTheHandLetGoOfItsDestroyedWindow:
            a->stopIdleCalls();
            b.stopIdleCalls();
            aWindow->destroy();
            bWindow->movePointerToScreen (noWindowX, noWindowY);
            bWindow->setButton (false);
            dispatchAsHost (a->effect, effEditClose);
            b.startIdleCalls (15ms);
            break;
    }
    if (hides (c.closed))
    {
        // Nothing tells the editor its window went: the press ends once the plug-in has seen it
        // gone, which the host hears as the held gesture's end, or sees as the dragged image gone.
        if (c.held == Held::sourceTile)
            ASSERT_TRUE (vantor::test::pollUntil ([&] { return bWindow->unframedWindowsShown() <= unframed; }, 30s, 20ms))
                << "the dragged source's image stayed on the screen";
        else
            ASSERT_TRUE (hostHeardEnds (aEffect, cutoff, beforeTheHold, 1));
    }
    const auto afterClose = record.mark();
    const auto aAtClose = a != nullptr ? parametersAsHost (a->effect) : std::vector<float>();
    const auto bAtClose = parametersAsHost (b.effect);
    if (a != nullptr && ! holdingChangesValues (c.held))
        EXPECT_EQ (aAtClose, aBeforeThePress) << "A's values changed with the press as its editor went:"
                                              << differences (aBeforeThePress, aAtClose);

    // The hand goes on over B's editor with the button down (first over its knob, which a press
    // the framework believed held would drag), and lets go there or over no window.
    const bool bOpen = c.closed != Closed::withTheOtherEditorAtOnce;
    if (bOpen)
    {
        for (const auto p : { cutoffKnob, at (cutoffX, cutoffY + 40), Point { 20, 20 }, at (300, 300), cutoffSlot })
        {
            bWindow->movePointerTo (p.x, p.y);
            std::this_thread::sleep_for (30ms);
        }
    }
    if (c.letGo == LetGo::overNoWindow)
    {
        bWindow->movePointerToScreen (noWindowX, noWindowY);
        std::this_thread::sleep_for (30ms);
    }
    if (c.held == Held::knobWithBothButtons)
        bWindow->setButton (false, 3);
    bWindow->setButton (false);
    if (bOpen)
    {
        const auto bAfterTheHand = vantor::test::settledValue ([&] { return parametersAsHost (b.effect); },
                                                               [] { std::this_thread::sleep_for (50ms); }, 500ms);
        EXPECT_EQ (bAfterTheHand, bAtClose) << "B's values changed as the hand went over it:" << differences (bAtClose, bAfterTheHand);
    }

    // The next press, in B: it moves B's knob, from the value it shows, and nothing else. (Its
    // end heard, the hand's earlier moves and its release have been handled too.)
    if (! bOpen)
    {
        ASSERT_TRUE (a->openEditor (*aWindow, Idle::fromWindowThread, 15ms));
        ASSERT_TRUE (b.openEditor (*bWindow, Idle::fromWindowThread, 15ms));
    }
    const float movedB = cutoffMovedByADrag (*bWindow, b.effect, cutoff);
    ASSERT_FALSE (std::isnan (movedB)) << "the drag in B reached its host as: " << record.gestureCallsOf (b.effect, cutoff, afterClose);
    EXPECT_LT (movedB, 0.0f) << "B's knob did not move";
    auto bNow = parametersAsHost (b.effect);
    auto bExpected = bAtClose;
    bExpected[(size_t) cutoff] = bNow[(size_t) cutoff];
    EXPECT_EQ (bNow, bExpected) << "B's values that changed besides the dragged knob:" << differences (bExpected, bNow);
    EXPECT_TRUE (wholeGestures (b.effect, cutoff, afterClose, 1));
    EXPECT_EQ (record.reportsOf (b.effect, afterClose).size(), 1u) << "B's host heard other values than the dragged knob's";
    EXPECT_TRUE (vantor::test::pollUntil ([&] { return bWindow->unframedWindowsShown() <= unframed; }, 30s, 20ms))
        << "a window of A's editor (a dragged source's image) stayed on the screen";
    if (a != nullptr)
    {
        EXPECT_EQ (parametersAsHost (a->effect), aAtClose) << "A's values changed after its editor went:"
                                                         << differences (aAtClose, parametersAsHost (a->effect));
        EXPECT_EQ (gestureCallsOf (a->effect, afterClose), 0) << "A's host heard of it after its editor went: "
                                                              << record.gestureCallsOf (a->effect, cutoff, afterClose);
    }
    else
    {
        EXPECT_EQ (gestureCallsOf (aEffect, afterClose), 0) << "the closed instance's host heard of it";
    }

    // A's editor again (opened anew, or its window shown again): a drag starts from the value
    // its knob shows and moves it as far as the same drag moved B's.
    if (a != nullptr)
    {
        if (destroysTheWindow (c.closed))
        {
            aWindow = std::make_unique<HostTopWindow> ("held press host A again", 0, 0);
            ASSERT_TRUE (shown (*aWindow));
        }
        if (hides (c.closed))
        {
            aWindow->show();
            ASSERT_TRUE (shown (*aWindow));
            ASSERT_TRUE (vantor::test::pollUntil ([&] { return aWindow->editorPicture().nonBlackShare() > 0.5; }, 60s, 50ms));
        }
        else if (bOpen)
        {
            ASSERT_TRUE (a->openEditor (*aWindow, Idle::fromWindowThread, 15ms));
        }
        const auto beforeTheDragInA = record.mark();
        const auto aBefore = parametersAsHost (a->effect);
        const float movedA = cutoffMovedByADrag (*aWindow, a->effect, cutoff);
        ASSERT_FALSE (std::isnan (movedA)) << "the drag in A reached its host as: " << record.gestureCallsOf (a->effect, cutoff, beforeTheDragInA);
        EXPECT_NEAR (movedA, movedB, 0.01f) << "A's knob, shown at " << aBefore[(size_t) cutoff] << ", moved to "
                                           << aBefore[(size_t) cutoff] + movedA << " by the drag that moved B's by " << movedB;
        EXPECT_TRUE (wholeGestures (a->effect, cutoff, beforeTheDragInA, 1));
        EXPECT_EQ (gestureCallsOf (b.effect, beforeTheDragInA), 0) << "B's host heard of the drag in A";
        a->closeEditor();
    }
    b.closeEditor();
    b.close();
    if (a != nullptr)
        a->close();
    expectNoStrays();
}

//==============================================================================
// The host only hides A's window (at its own will, or at the window manager's close key; or
// hides it and shows it again at once) while the musician holds a control of A, dragged from a
// value away from both ends of its range: a jump to an end and a jump back to where the drag
// started both show. The hand goes on over no window, over B's editor or over another window of
// the host's, and lets go there or holds on. The control keeps the value it had when the window
// went, A's host hears nothing from then on but the end of the held gesture, and once A shows
// again (or, closed while hidden, opens again) the next press in either editor acts where it is
// made.
namespace
{
/** What the musician holds in A while its window is hidden. */
enum class HeldControl
{
    knob,                     // filter 1's cutoff
    knobWithBothButtons,      // the same, with the right button pressed as well
    slider,                   // oscillator 1's waveform balance
    padPoint,                 // the vector oscillator's XY pad point
    twoThumbSlider,           // the end thumb of the first step sequencer's start/end range
    comboBoxWithItsListOpen   // the oscillator section's model box: its list opens at the press
};

enum class Hiding { byTheHost, atTheWindowManagersCloseKey, byTheHostAndShownAgainAtOnce };
enum class HandGoes { overNoWindow, overTheOtherEditor, overAHostWindow };
enum class LetsGo { there, never };
enum class Then { shownAgain, closedWhileHiddenAndOpenedAgain };

struct HiddenCase
{
    HeldControl held;
    Hiding hiding;
    HandGoes goes;
    LetsGo letsGo;
    Then then = Then::shownAgain;
};

std::string nameOf (const HiddenCase& c)
{
    const char* held[] = { "Knob", "KnobWithBothButtons", "Slider", "PadPoint", "TwoThumbSlider", "ComboBoxWithItsListOpen" };
    const char* hiding[] = { "HiddenByTheHost", "HiddenAtTheWindowManagersCloseKey", "HiddenAndShownAgainAtOnce" };
    const char* goes[] = { "HandGoesOverNoWindow", "HandGoesOverTheOtherEditor", "HandGoesOverAHostWindow" };
    return std::string (held[(int) c.held]) + hiding[(int) c.hiding] + goes[(int) c.goes]
         + (c.letsGo == LetsGo::there ? "AndLetsGo" : "AndHoldsOn")
         + (c.then == Then::closedWhileHiddenAndOpenedAgain ? "ThenTheEditorClosesWhileHidden" : "");
}

void PrintTo (const HiddenCase& c, std::ostream* os) { *os << nameOf (c); }

/** A control of the editor as the test holds it: the parameter it sets, where it starts (and
    other values that show it), where the hand presses it at that start, and the drag (in the
    tests' screen pixels) it is held after. */
struct ControlUnderTest
{
    const char* parameter;
    float start;
    std::vector<std::pair<const char*, float>> alsoSet;
    Point press;
    int dragX, dragY;
    bool toldAsGestures;                 // the pad tells its position as values only
    bool onStepSequencerPage = false;
    bool opensAList = false;
};

ControlUnderTest controlFor (HeldControl held)
{
    switch (held)
    {
        case HeldControl::knob:
        case HeldControl::knobWithBothButtons:
            return { "Synth Filt1 CF", 0.5f, {}, cutoffKnob, 0, 18, true };
        case HeldControl::slider:
            // The slider's thumb sits at its middle at 0.5.
            return { "Synth Osc1 W-Morph", 0.5f, {}, at (91, 310), -15, 0, true };
        case HeldControl::padPoint:
            return { "Vec XY Pad X Pos", 0.5f, { { "Osc Mode", vectorOscillatorMode } }, padPoint, 20, 0, false };
        case HeldControl::twoThumbSlider:
            // Steps 8 to 15 of 0 to 31: the end thumb sits at (925, 530) of the page.
            return { "SSEQMENV1 End", 15.0f / 31.0f, { { "SSEQMENV1 Start", 8.0f / 31.0f } }, at (925, 530), -25, 0, true, true };
        case HeldControl::comboBoxWithItsListOpen:
            // The third model of eight: the press only opens the list.
            return { "Osc Mode", 2.0f / 7.0f, {}, modelBox, 0, 0, false, false, true };
    }
    return {};
}

// Where the step sequencer's page opens in the bottom panel: the eye beside its source tile.
const Point stepSequencerEye = at (598, 474);

// Where the model box's list shows, below the box (the panel beside it lights up under the hand).
const Point modelList = { modelBox.x, modelBox.y + at (0, 80).y };
const int modelListRadius = at (0, 15).y;

// Another window of the host's (a mixer, say), below B's editor.
constexpr int hostWindowLeft = 800, hostWindowTop = 560;

class HeldPressWhileHidden : public ::testing::TestWithParam<HiddenCase>, public ScaledEditors
{
};

/** Waits (bounded) until the editor in `window` shows, within `radius` of `p`, what it did in
    `before`. */
::testing::AssertionResult showsAsBeforeAround (HostTopWindow& window, const Picture& before, Point p, int radius)
{
    const int width = window.editorWidth();
    int differing = 0;
    const auto same = [&]
    {
        const auto now = window.editorPicture();
        if (width <= 0 || now.pixels.size() != before.pixels.size())
            return false;
        const int height = (int) now.pixels.size() / width;
        differing = 0;
        for (int y = std::max (0, p.y - radius); y < std::min (height, p.y + radius); ++y)
            for (int x = std::max (0, p.x - radius); x < std::min (width, p.x + radius); ++x)
            {
                const auto i = (size_t) (y * width + x);
                differing += ((now.pixels[i] ^ before.pixels[i]) & 0xffffffu) != 0 ? 1 : 0;
            }
        return differing == 0;
    };
    if (vantor::test::pollUntil (same, 30s, 50ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the editor still showed something else around (" << p.x << ", " << p.y
                                         << ") after 30 s (" << differing << " pixels)";
}

/** `after` is `before` but for parameter `except`. */
::testing::AssertionResult onlyChanged (const std::vector<float>& before, const std::vector<float>& after, int except)
{
    auto expected = before;
    if (except >= 0 && (size_t) except < expected.size() && (size_t) except < after.size())
        expected[(size_t) except] = after[(size_t) except];
    if (after == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "values changed:" << differences (expected, after);
}

const HiddenCase hiddenCases[] = {
    { HeldControl::knob, Hiding::atTheWindowManagersCloseKey, HandGoes::overNoWindow, LetsGo::there },
    { HeldControl::knob, Hiding::byTheHost, HandGoes::overTheOtherEditor, LetsGo::never },
    { HeldControl::knob, Hiding::byTheHost, HandGoes::overAHostWindow, LetsGo::there },
    { HeldControl::slider, Hiding::byTheHost, HandGoes::overNoWindow, LetsGo::never },
    { HeldControl::slider, Hiding::atTheWindowManagersCloseKey, HandGoes::overTheOtherEditor, LetsGo::there },
    { HeldControl::slider, Hiding::byTheHost, HandGoes::overAHostWindow, LetsGo::there },
    { HeldControl::padPoint, Hiding::byTheHost, HandGoes::overNoWindow, LetsGo::there },
    { HeldControl::padPoint, Hiding::atTheWindowManagersCloseKey, HandGoes::overTheOtherEditor, LetsGo::never },
    { HeldControl::padPoint, Hiding::byTheHost, HandGoes::overAHostWindow, LetsGo::there },
    { HeldControl::twoThumbSlider, Hiding::byTheHost, HandGoes::overNoWindow, LetsGo::there },
    { HeldControl::twoThumbSlider, Hiding::byTheHost, HandGoes::overTheOtherEditor, LetsGo::there },
    { HeldControl::twoThumbSlider, Hiding::atTheWindowManagersCloseKey, HandGoes::overAHostWindow, LetsGo::never },
    // What else may come with it.
    { HeldControl::knobWithBothButtons, Hiding::byTheHost, HandGoes::overTheOtherEditor, LetsGo::there },
    { HeldControl::knob, Hiding::byTheHostAndShownAgainAtOnce, HandGoes::overTheOtherEditor, LetsGo::there },
    { HeldControl::comboBoxWithItsListOpen, Hiding::byTheHost, HandGoes::overTheOtherEditor, LetsGo::there },
    { HeldControl::knob, Hiding::byTheHost, HandGoes::overNoWindow, LetsGo::there, Then::closedWhileHiddenAndOpenedAgain },
};

INSTANTIATE_TEST_SUITE_P (Controls, HeldPressWhileHidden, ::testing::ValuesIn (hiddenCases),
                          [] (const auto& test) { return nameOf (test.param); });
} // namespace

TEST_P (HeldPressWhileHidden, TheControlKeepsItsValueAndTheHostHearsOnlyTheEnd)
{
    VANTOR_REQUIRE_CLICKS();
    const auto c = GetParam();
    const auto control = controlFor (c.held);
    const bool bothButtons = c.held == HeldControl::knobWithBothButtons;
    HostTopWindow aWindow ("held press host A", 0, 0), bWindow ("held press host B", secondHostLeft, 0),
        hostWindow ("another window of the host", hostWindowLeft, hostWindowTop);
    ASSERT_TRUE (shown (aWindow));
    ASSERT_TRUE (shown (bWindow));
    ASSERT_TRUE (shown (hostWindow));
    struct HandLetsGo
    {
        HostTopWindow& screen;
        ~HandLetsGo()
        {
            screen.setButton (false, 3);
            screen.setButton (false);
        }
    } handLetsGo { bWindow };
    useEditorScale();
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance a, b;
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    const int held = parameterNamed (a.effect, control.parameter);
    const int cutoff = parameterNamed (a.effect, "Synth Filt1 CF");
    ASSERT_GE (held, 0) << control.parameter;
    ASSERT_GE (cutoff, 0);
    for (auto* effect : { a.effect, b.effect })
    {
        setParameterAsHost (effect, held, control.start);
        for (const auto& [name, value] : control.alsoSet)
        {
            const int index = parameterNamed (effect, name);
            ASSERT_GE (index, 0) << name;
            setParameterAsHost (effect, index, value);
        }
    }
    ASSERT_TRUE (a.openEditor (aWindow, Idle::fromWindowThread, 15ms));
    ASSERT_TRUE (b.openEditor (bWindow, Idle::fromWindowThread, 15ms));
    if (control.onStepSequencerPage)
    {
        const auto before = aWindow.editorPicture();
        aWindow.clickEditorAt (stepSequencerEye.x, stepSequencerEye.y);
        ASSERT_TRUE (showsAChangeAround (aWindow, before, control.press, 6));
        std::this_thread::sleep_for (300ms);
    }

    // The musician drags A's control and holds it; the drag handled, it holds still.
    const auto beforeThePress = record.mark();
    const auto pictureBeforeThePress = aWindow.editorPicture();
    aWindow.dragEditor (control.press.x, control.press.y, control.dragX, control.dragY, 6, 15ms, false);
    if (control.opensAList)
        ASSERT_TRUE (showsAChangeAround (aWindow, pictureBeforeThePress, modelList, modelListRadius));
    else if (control.toldAsGestures)
        ASSERT_TRUE (hostHeardABeginning (a.effect, held, beforeThePress));
    else
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return record.countOf (a.effect, audioMasterAutomate, beforeThePress) > 0; }, 30s, 10ms))
            << "the host heard nothing of the drag";
    const float heldValue = vantor::test::settledValue ([&] { return parameterAsHost (a.effect, held); },
                                                        [] { std::this_thread::sleep_for (20ms); }, 300ms);
    if (! control.opensAList)
        ASSERT_NE (heldValue, control.start) << "the drag did not move the control";
    if (bothButtons)
        aWindow.setButton (true, 3);
    const auto aWhenHidden = parametersAsHost (a.effect);
    const auto bWhenHidden = parametersAsHost (b.effect);

    // The host hides its window.
    const auto hidden = record.mark();
    std::set<int> gesturesBegun;
    for (const auto& call : record.callsFrom (beforeThePress, hidden))
        if (call.effect == a.effect && call.opcode == audioMasterBeginEdit)
            gesturesBegun.insert (call.index);
    if (c.hiding == Hiding::atTheWindowManagersCloseKey)
    {
        aWindow.pressCloseKey();
        ASSERT_TRUE (aWindow.closeAskedWithin (30s)) << "the window manager never asked the host to close its window";
    }
    aWindow.hide();
    if (c.hiding == Hiding::byTheHostAndShownAgainAtOnce)
        aWindow.show();

    // The hand goes on at once with the button down, and lets go there or holds on.
    switch (c.goes)
    {
        case HandGoes::overNoWindow:
            bWindow.movePointerToScreen (noWindowX, noWindowY);
            break;
        case HandGoes::overTheOtherEditor:
            for (const auto p : { Point { 20, 20 }, at (300, 300), control.press,
                                  Point { control.press.x + control.dragX, control.press.y + control.dragY } })
            {
                bWindow.movePointerTo (p.x, p.y);
                std::this_thread::sleep_for (30ms);
            }
            break;
        case HandGoes::overAHostWindow:
            hostWindow.movePointerTo (200, 150);
            break;
    }
    std::this_thread::sleep_for (30ms);
    if (c.letsGo == LetsGo::there)
    {
        if (bothButtons)
            bWindow.setButton (false, 3);
        bWindow.setButton (false);
    }

    // The press has ended once the host has heard each held gesture's end. (The pad and the box
    // tell none; a press of theirs left held shows below.)
    for (const int index : gesturesBegun)
        ASSERT_TRUE (hostHeardEnds (a.effect, index, hidden, 1)) << "parameter " << index;
    if (gesturesBegun.empty())
        std::this_thread::sleep_for (300ms);

    if (c.then == Then::closedWhileHiddenAndOpenedAgain)
        a.closeEditor();

    // A's window shows again (its editor opened again where it closed), and the hand lets go and
    // rests over the held control with the button up: a press A still held would drag it there.
    aWindow.show();
    ASSERT_TRUE (shown (aWindow));
    if (c.then == Then::closedWhileHiddenAndOpenedAgain)
        ASSERT_TRUE (a.openEditor (aWindow, Idle::fromWindowThread, 15ms));
    else
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return aWindow.editorPicture().nonBlackShare() > 0.5; }, 60s, 50ms));
    bWindow.setButton (false, 3);
    bWindow.setButton (false);
    for (const auto p : { Point { control.press.x + 30, control.press.y + 30 }, control.press })
    {
        aWindow.movePointerTo (p.x, p.y);
        std::this_thread::sleep_for (50ms);
    }
    const auto settled = [&] (AEffect* effect)
    {
        return vantor::test::settledValue ([&] { return parametersAsHost (effect); }, [] { std::this_thread::sleep_for (50ms); }, 500ms);
    };
    const auto aNow = settled (a.effect);
    const auto bNow = settled (b.effect);

    EXPECT_EQ (aNow, aWhenHidden) << "A's values changed from the ones its window went with (" << control.parameter << " at "
                                  << heldValue << ", from " << control.start << "):" << differences (aWhenHidden, aNow);
    EXPECT_EQ (bNow, bWhenHidden) << "B's values changed:" << differences (bWhenHidden, bNow);
    // A's host hears the end of each gesture the press began (a two-thumb slider's are both
    // thumbs'), and nothing else.
    std::string heard;
    for (const int index : gesturesBegun)
        heard += " parameter " + std::to_string (index) + ":" + record.gestureCallsOf (a.effect, index, hidden) + ";";
    EXPECT_EQ (gestureCallsOf (a.effect, hidden), (int) gesturesBegun.size())
        << "A's host heard more than the held gesture's end after its window went:" << heard
        << " (" << gestureCallsOf (a.effect, hidden) << " calls)";
    EXPECT_EQ (gestureCallsOf (b.effect, beforeThePress), 0) << "B's host heard of it";
    if (control.opensAList)
        EXPECT_TRUE (showsAsBeforeAround (aWindow, pictureBeforeThePress, modelList, modelListRadius)) << "the model list stayed open";

    // The next press in either editor moves the knob it is made on, from the value the knob
    // shows, as far as the same drag moves the other's, and nothing else.
    const auto beforeTheNextPresses = record.mark();
    const float movedB = cutoffMovedByADrag (bWindow, b.effect, cutoff);
    const float movedA = cutoffMovedByADrag (aWindow, a.effect, cutoff);
    ASSERT_FALSE (std::isnan (movedB)) << "the drag in B reached its host as: " << record.gestureCallsOf (b.effect, cutoff, beforeTheNextPresses);
    ASSERT_FALSE (std::isnan (movedA)) << "the drag in A reached its host as: " << record.gestureCallsOf (a.effect, cutoff, beforeTheNextPresses);
    EXPECT_LT (movedB, 0.0f) << "B's knob did not move";
    EXPECT_NEAR (movedA, movedB, 0.01f) << "A's knob moved otherwise than B's";
    EXPECT_TRUE (onlyChanged (aWhenHidden, parametersAsHost (a.effect), cutoff)) << "A";
    EXPECT_TRUE (onlyChanged (bWhenHidden, parametersAsHost (b.effect), cutoff)) << "B";
    EXPECT_TRUE (wholeGestures (a.effect, cutoff, beforeTheNextPresses, 1));
    EXPECT_TRUE (wholeGestures (b.effect, cutoff, beforeTheNextPresses, 1));

    a.closeEditor();
    b.closeEditor();
    b.close();
    a.close();
    expectNoStrays();
}

namespace
{
struct HeldPressInAHiddenPanel : ::testing::Test, ScaledEditors
{
};
} // namespace

// The host keeps A's editor in a panel of its own inside its window (a tab, say), and hides that
// panel and shows it again while its window thread is between two rounds of idle calls, with the
// musician holding A's knob. No code of the editor runs meanwhile, so when it next runs the panel
// shows as before and a look at the window finds nothing amiss: only the X server's news of the
// unmap, taken from the connection in its order, tells the editor its press lost its window. The
// press ends there; the hand's moves over B with the button still down move nothing of either,
// and A's host hears the held gesture's end and nothing else. (Where the next round came late, the
// plug-in's stand-in may have run the editor while the panel was hidden: the hand tries again.)
TEST_F (HeldPressInAHiddenPanel, HiddenAndShownAgainBetweenTwoIdleCallsTheKnobLetsGo)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow aWindow ("held press host A", 0, 0), bWindow ("held press host B", secondHostLeft, 0);
    ASSERT_TRUE (shown (aWindow));
    ASSERT_TRUE (shown (bWindow));
    struct HandLetsGo
    {
        HostTopWindow& screen;
        ~HandLetsGo() { screen.setButton (false); }
    } handLetsGo { bWindow };
    useEditorScale();
    prepareLibrary();
    auto& record = CallRecord::get();

    PlayingInstance a, b;
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    const int cutoff = parameterNamed (a.effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    for (auto* effect : { a.effect, b.effect })
        setParameterAsHost (effect, cutoff, 0.5f);

    // A's editor in the host's panel, which fills the host's window.
    ERect* rect = nullptr;
    dispatchAsHost (a.effect, effEditGetRect, 0, 0, &rect);
    ASSERT_NE (rect, nullptr);
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    aWindow.resize (width, height);
    const auto panel = XCreateSimpleWindow (aWindow.display, aWindow.window, 0, 0, (unsigned) width, (unsigned) height, 0, 0, 0);
    XMapWindow (aWindow.display, panel);
    XSync (aWindow.display, False);
    ASSERT_EQ (dispatchAsHost (a.effect, effEditOpen, 0, 0, reinterpret_cast<void*> (panel)), 1);
    ASSERT_TRUE (b.openEditor (bWindow, Idle::never));
    auto window = std::make_unique<WindowThread> (15ms, std::vector<AEffect*> { a.effect, b.effect });
    ASSERT_TRUE (vantor::test::pollUntil ([&] { return aWindow.editorPicture().nonBlackShare() > 0.5; }, 60s, 50ms));
    std::this_thread::sleep_for (300ms);

    bool conclusive = false;
    for (int attempt = 1; attempt <= 3 && ! conclusive; ++attempt)
    {
        SCOPED_TRACE ("attempt " + std::to_string (attempt));
        const auto beforeThePress = record.mark();
        aWindow.dragEditor (cutoffKnob.x, cutoffKnob.y, 0, 18, 6, 15ms, false);
        ASSERT_TRUE (hostHeardABeginning (a.effect, cutoff, beforeThePress));
        const float held = vantor::test::settledValue ([&] { return parameterAsHost (a.effect, cutoff); },
                                                       [] { std::this_thread::sleep_for (20ms); }, 300ms);
        const auto aWhenHidden = parametersAsHost (a.effect);
        const auto bWhenHidden = parametersAsHost (b.effect);

        const auto hidden = record.mark();
        conclusive = window->between ([&]
        {
            XUnmapWindow (aWindow.display, panel);
            XSync (aWindow.display, False);
            XMapWindow (aWindow.display, panel);
            XSync (aWindow.display, False);
        });

        // The hand goes on over B's editor with the button down, and lets go there.
        for (const auto p : { Point { 20, 20 }, at (300, 300), Point { cutoffKnob.x, cutoffKnob.y - 30 } })
        {
            bWindow.movePointerTo (p.x, p.y);
            std::this_thread::sleep_for (30ms);
        }
        bWindow.setButton (false);
        ASSERT_TRUE (hostHeardEnds (a.effect, cutoff, hidden, 1));
        const auto settled = [&] (AEffect* effect)
        {
            return vantor::test::settledValue ([&] { return parametersAsHost (effect); }, [] { std::this_thread::sleep_for (50ms); }, 500ms);
        };
        const auto aNow = settled (a.effect);
        const auto bNow = settled (b.effect);
        EXPECT_TRUE (aNow == aWhenHidden) << "A's knob, held at " << held << " as its panel went, followed the hand over B:"
                                          << differences (aWhenHidden, aNow);
        EXPECT_TRUE (bNow == bWhenHidden) << "B's values changed:" << differences (bWhenHidden, bNow);
        EXPECT_EQ (gestureCallsOf (a.effect, hidden), 1) << "A's host heard more than the held gesture's end after its panel went:"
                                                         << record.gestureCallsOf (a.effect, cutoff, hidden);
        EXPECT_EQ (gestureCallsOf (b.effect, hidden), 0) << "B's host heard of it";
        std::this_thread::sleep_for (450ms);   // the next press is no double click
    }
    EXPECT_TRUE (conclusive) << "the host's window thread never came back within 180 ms of a round: the stand-in may have run "
                                "the editor while the panel was hidden each time";

    window.reset();
    a.closeEditor();
    b.closeEditor();
    XDestroyWindow (aWindow.display, panel);
    XSync (aWindow.display, False);
    b.close();
    a.close();
    expectNoStrays();
}
