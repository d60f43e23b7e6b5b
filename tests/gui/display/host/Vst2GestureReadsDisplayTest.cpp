// What a host reads inside the plug-in's gesture callbacks. Hosts that record touch automation
// read the plug-in's value (getParameter), and some its display text, as a gesture's beginning
// arrives, and start the recorded touch there: a beginning that reads a value the drag has
// already moved records that value before the touch. So inside a beginning the host reads the
// value at the press, inside a value callback that value, inside an end the gesture's last value
// (the text of each where it asks for it), and outside these callbacks (on its audio thread,
// say, while its window thread is inside one) the value the plug-in holds now.
//
// The musician drags filter 1's cutoff from a mid-range value the host set, with a quick hand:
// the press and the first moves (and, for a gesture begun again, a release, a second press and
// its moves) reach the editor before one idle call, which handles them all at once. The host
// idles every 15, 60 or 150 ms, or idles two editors in turn from one thread (the dragged one's
// events then run inside the call into the other, and are heard before that call returns).
#include "gui/display/DisplayRequirement.h"
#include "gui/display/host/HostCallRecord.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace hostcalls;

enum class Host { idleEvery15ms, idleEvery60ms, idleEvery150ms, twoEditorsIdledFromOneThread };

std::string nameOf (Host h)
{
    switch (h)
    {
        case Host::idleEvery15ms:                return "IdlesEvery15ms";
        case Host::idleEvery60ms:                return "IdlesEvery60ms";
        case Host::idleEvery150ms:               return "IdlesEvery150ms";
        case Host::twoEditorsIdledFromOneThread: return "IdlesTwoEditorsFromOneThread";
    }
    return "?";
}

void PrintTo (Host h, std::ostream* os) { *os << nameOf (h); }

class GestureReads : public ::testing::TestWithParam<Host>, public HostCallsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, GestureReads,
                          ::testing::Values (Host::idleEvery15ms, Host::idleEvery60ms, Host::idleEvery150ms,
                                             Host::twoEditorsIdledFromOneThread),
                          [] (const auto& test) { return nameOf (test.param); });

/** One gesture of a parameter as the host heard it: its beginning, values and end. */
struct HeardGesture
{
    Callback begin;
    size_t beginAt;   // its place in the record
    std::vector<Callback> values;
    std::optional<Callback> end;
};

/** Parameter `index`'s gestures of `effect` from call `from` on (values outside a gesture are
    left out: wholeGestures judges those). */
std::vector<HeardGesture> gesturesHeard (AEffect* effect, int index, size_t from)
{
    std::vector<HeardGesture> heard;
    const auto calls = CallRecord::get().callsFrom (from);
    for (size_t i = 0; i < calls.size(); ++i)
    {
        const auto& c = calls[i];
        if (c.effect != effect || c.index != index)
            continue;
        if (c.opcode == audioMasterBeginEdit)
            heard.push_back ({ c, from + i, {}, std::nullopt });
        else if (! heard.empty() && ! heard.back().end.has_value() && c.opcode == audioMasterAutomate)
            heard.back().values.push_back (c);
        else if (! heard.empty() && ! heard.back().end.has_value() && c.opcode == audioMasterEndEdit)
            heard.back().end = c;
    }
    return heard;
}

/** Whether the host read `expected` (and its text) inside `c`. */
::testing::AssertionResult readInside (const Callback& c, float expected, const std::string& expectedText, const char* what)
{
    if (! c.read)
        return ::testing::AssertionFailure() << "the host read nothing inside " << what;
    if (c.readValue != expected || c.readText != expectedText)
        return ::testing::AssertionFailure() << "inside " << what << " the host read " << c.readValue << " (\"" << c.readText
                                             << "\"), where it stands for " << expected << " (\"" << expectedText << "\")";
    return ::testing::AssertionSuccess();
}

/** The value the plug-in held while the host was inside `gesture`'s beginning, as the host heard
    it: the last value of the parameter told after it in the same call of the host's (each is told
    as the plug-in holds it then), or, with none there, `pressed`, the value the beginning stands
    for. */
float valueHeldInside (const HeardGesture& gesture, float pressed)
{
    float held = pressed;
    for (const auto& c : CallRecord::get().callsFrom (gesture.beginAt + 1))
        if (c.effect == gesture.begin.effect && c.index == gesture.begin.index && c.opcode == audioMasterAutomate
            && c.thread == gesture.begin.thread && c.hostCall == gesture.begin.hostCall)
            held = c.opt;
    return held;
}

enum class Drag { once, begunAgainWhileTheEndWaits };
} // namespace

TEST_P (GestureReads, InsideEachGestureCallbackTheHostReadsTheValueThatCallbackStandsFor)
{
    VANTOR_REQUIRE_CLICKS();
    const bool twoEditors = GetParam() == Host::twoEditorsIdledFromOneThread;
    HostTopWindow first ("gesture reads test host", 0, 0);
    ASSERT_TRUE (shown (first));
    std::unique_ptr<HostTopWindow> secondWindow;
    if (twoEditors)
    {
        secondWindow = std::make_unique<HostTopWindow> ("second gesture reads test host", 420, 200);
        ASSERT_TRUE (shown (*secondWindow));
    }
    prepareLibrary();
    auto& record = CallRecord::get();

    // The musician drags in `b`'s editor; with two editors, `a`'s is idled first in each round.
    PlayingInstance a, b;
    ASSERT_NE (a.effect, nullptr);
    ASSERT_NE (b.effect, nullptr);
    const int cutoff = parameterNamed (b.effect, "Synth Filt1 CF");
    ASSERT_GE (cutoff, 0);
    auto& screen = twoEditors ? *secondWindow : first;
    if (twoEditors)
        ASSERT_TRUE (a.openEditor (first, Idle::never));
    ASSERT_TRUE (b.openEditor (screen, Idle::never));
    const auto period = GetParam() == Host::idleEvery60ms ? 60ms : GetParam() == Host::idleEvery150ms ? 150ms : 15ms;
    auto windowThread = std::make_unique<WindowThread> (period, twoEditors ? std::vector<AEffect*> { a.effect, b.effect }
                                                                           : std::vector<AEffect*> { b.effect });
    auto& window = *windowThread;
    std::this_thread::sleep_for (300ms);
    if (twoEditors)
        ASSERT_TRUE (secondWindow->onTopWithin (cutoffX, cutoffY, 60s)) << "the windows overlap where the musician drags";

    // The host's audio thread reads the knob while the window thread is inside a beginning.
    std::atomic<bool> liveReadAsked { false };
    std::atomic<float> liveRead { -1.0f };
    std::atomic<std::thread::id> audioThread {};
    b.beforeEachBlock ([&]
    {
        audioThread = std::this_thread::get_id();
        if (liveReadAsked)
        {
            liveRead = parameterAsHost (b.effect, cutoff);
            liveReadAsked = false;
        }
    });
    std::mutex liveReadsLock;
    std::vector<float> liveReadsInBeginnings;
    const auto liveReads = [&]
    {
        const std::lock_guard<std::mutex> lock (liveReadsLock);
        return liveReadsInBeginnings;
    };
    record.readInside (b.effect);
    const ScopedReaction reaction ([&] (const Callback& c)
    {
        if (c.effect != b.effect || c.index != cutoff || c.opcode != audioMasterBeginEdit)
            return;
        liveRead = std::numeric_limits<float>::quiet_NaN();   // (a beginning on the audio thread)
        if (c.thread != audioThread.load())
        {
            liveReadAsked = true;
            vantor::test::pollUntil ([&] { return ! liveReadAsked.load(); }, 5s, 1ms);
        }
        const std::lock_guard<std::mutex> lock (liveReadsLock);
        liveReadsInBeginnings.push_back (liveRead);
    });

    // The host sets the knob mid-range once; the editor shows it some rounds later (on a loaded
    // machine up to a few hundred milliseconds: a knob pressed before would start from where it
    // was). The drags go down and up by turns, and keep it mid-range.
    setParameterAsHost (b.effect, cutoff, 0.5f);
    ASSERT_TRUE (window.waitForRounds (5));
    std::this_thread::sleep_for (1s);

    ParameterTexts texts;
    int conclusive = 0, drag = 0;
    const auto before = record.mark();
    for (const auto kind : { Drag::once, Drag::begunAgainWhileTheEndWaits, Drag::once, Drag::begunAgainWhileTheEndWaits })
    {
        const bool again = kind == Drag::begunAgainWhileTheEndWaits;
        const int down = drag++ % 2 == 0 ? 1 : -1;
        SCOPED_TRACE (again ? "a drag, a release and a drag again in one idle call" : "a drag whose press and first moves come in one idle call");
        const float atPress = parameterAsHost (b.effect, cutoff);
        screen.movePointerTo (cutoffX - 3, cutoffY);
        std::this_thread::sleep_for (40ms);
        screen.movePointerTo (cutoffX, cutoffY);
        std::this_thread::sleep_for (40ms);

        const auto mark = record.mark();
        const auto readsBefore = liveReads().size();
        const int y = cutoffY + (again ? 18 : 8) * down;
        auto taken = ::testing::AssertionSuccess();
        const bool handledInTheRound = window.between ([&]
        {
            // A window manager that focuses on click holds the pointer at each press until it has
            // answered it (on a busy machine up to a second), and the X server drops a release
            // and the next press that the hand makes meanwhile, with moves between: so the hand
            // lets go only once the server has taken its moves after the press.
            screen.setButton (true);
            screen.movePointerTo (cutoffX, cutoffY + 4 * down);
            screen.movePointerTo (cutoffX, cutoffY + 8 * down);
            if (again)
            {
                // Let go, and pressed again 10 px on: apart enough to be no double click. Each
                // step rests a little, as a hand does.
                taken = screen.handTakenAt (cutoffX, cutoffY + 8 * down, true, 10s);
                if (! taken)
                    return;
                std::this_thread::sleep_for (25ms);
                screen.setButton (false);
                std::this_thread::sleep_for (25ms);
                screen.movePointerTo (cutoffX, cutoffY + 10 * down);
                std::this_thread::sleep_for (25ms);
                screen.setButton (true);
                screen.movePointerTo (cutoffX, cutoffY + 14 * down);
                screen.movePointerTo (cutoffX, cutoffY + 18 * down);
            }
            // The round waits until the editor's connection has all of it.
            taken = screen.handTakenAt (cutoffX, y, true, 10s);
        });
        ASSERT_TRUE (taken);
        // What the round told is heard before the hand goes on.
        ASSERT_TRUE (window.waitForRounds (2));
        for (int step = 1; step <= 4; ++step)
        {
            screen.movePointerTo (cutoffX, y + 6 * step * down);
            std::this_thread::sleep_for (15ms);
        }
        screen.setButton (false);
        const int gestures = again ? 2 : 1;
        ASSERT_TRUE (hostHeardEnds (b.effect, cutoff, mark, gestures));
        ASSERT_TRUE (window.waitForRounds (2));

        ASSERT_TRUE (wholeGestures (b.effect, cutoff, mark, gestures));
        const auto heard = gesturesHeard (b.effect, cutoff, mark);
        ASSERT_EQ (heard.size(), (size_t) gestures);
        for (size_t g = 0; g < heard.size(); ++g)
        {
            SCOPED_TRACE ("gesture " + std::to_string (g + 1) + ": " + record.gestureCallsOf (b.effect, cutoff, mark));
            const auto& gesture = heard[g];
            // The first gesture begins at the value the host set; one begun again where the
            // last one ended (the knob did not move between the release and the press).
            const float pressed = g == 0 ? atPress : heard[g - 1].end->readValue;
            EXPECT_TRUE (readInside (gesture.begin, pressed, texts.of (cutoff, pressed), "the beginning"));
            for (const auto& v : gesture.values)
                EXPECT_TRUE (readInside (v, v.opt, texts.of (cutoff, v.opt), "a value callback"));
            const float last = gesture.values.empty() ? pressed : gesture.values.back().opt;
            EXPECT_TRUE (readInside (*gesture.end, last, texts.of (cutoff, last), "the end"));

            // Outside the callback, the audio thread read what the plug-in held then.
            const auto reads = liveReads();
            ASSERT_EQ (reads.size() - readsBefore, (size_t) gestures);
            const float read = reads[readsBefore + g], held = valueHeldInside (gesture, pressed);
            if (read != held)
                ADD_FAILURE() << (std::isnan (read) ? "a beginning was told on the audio thread"
                                                    : "the audio thread read " + std::to_string (read)
                                                          + " while the window thread was inside a beginning, where the plug-in held "
                                                          + std::to_string (held));
        }

        // The press and the first moves (or the release and the second press) came in one call:
        // the case the test is for.
        const auto& firstGesture = heard.front();
        if (again ? heard[0].end->hostCall == heard[1].begin.hostCall
                  : ! firstGesture.values.empty() && firstGesture.values.front().hostCall == firstGesture.begin.hostCall)
            ++conclusive;
        if (twoEditors && handledInTheRound)
            EXPECT_TRUE (firstGesture.begin.inEffect == a.effect && firstGesture.begin.inCall == effEditIdle)
                << "the press, handled in the idle call into the first editor, was heard in "
                << (firstGesture.begin.inEffect == a.effect ? "another call into the first instance: " : "a call into another instance: ")
                << nameOfCall (firstGesture.begin.inCall);
        std::this_thread::sleep_for (450ms);   // the next press is no double click
    }
    EXPECT_GE (conclusive, 2) << "the hand's press and first moves came in one idle call in only " << conclusive
                              << " of the four drags: the test did not check what it is for";

    // Outside every callback the host reads the value the plug-in holds, which it heard last.
    EXPECT_TRUE (lastValueIsThePlugInsOwn (b.effect, cutoff, before));
    for (const auto& nested : record.toldInsideACallback (before))
        ADD_FAILURE() << "the host heard " << nested;
    EXPECT_TRUE (record.brokenGesturesOf (a.effect, before).empty());
    b.beforeEachBlock ({});
    windowThread.reset();
    b.closeEditor();
    if (twoEditors)
        a.closeEditor();
    b.close();
    a.close();
    expectNoStrays();
}
