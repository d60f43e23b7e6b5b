// The editor in a host's window, driven through the built plug-in binary only, by a host that
// never sends idle calls and by one that sends them from a window thread of its own. While an
// editor exists the framework's own message thread is parked, so paints, timers and the
// editor's polling run only when something dispatches them: in both hosts the editor must paint,
// and must show a parameter the host changed, within a bounded wait.
#include "gui/display/DisplayRequirement.h"
#include "tests/hostile/Vst2TestHost.h"
#include "gui/display/host/HostTopWindow.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace vst2host;
using namespace std::chrono_literals;

enum class IdleCalls { never, fromWindowThread };

std::string nameOf (IdleCalls c) { return c == IdleCalls::never ? "HostSendsNoIdleCalls" : "HostSendsIdleCallsFromItsWindowThread"; }

/** The host's window thread: idle calls to one editor every 30 ms until it ends. */
class IdleThread
{
public:
    explicit IdleThread (AEffect* effect)
        : thread ([this, effect]
                  {
                      while (running)
                      {
                          effect->dispatcher (effect, effEditIdle, 0, 0, nullptr, 0.0f);
                          ++calls;
                          std::this_thread::sleep_for (30ms);
                      }
                  })
    {
    }

    ~IdleThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<bool> running { true };
    std::atomic<int> calls { 0 };
    std::thread thread;
};

/** The index of the parameter named `name`, or -1. */
int parameterNamed (Instance& in, const std::string& name)
{
    for (int i = 0; i < in.effect->numParams; ++i)
        if (in.text (effGetParamName, i) == name)
            return i;
    return -1;
}

class EditorIdleCalls : public ::testing::TestWithParam<IdleCalls>
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, EditorIdleCalls, ::testing::Values (IdleCalls::never, IdleCalls::fromWindowThread),
                          [] (const auto& test) { return nameOf (test.param); });
} // namespace

TEST_P (EditorIdleCalls, TheEditorPaintsAndFollowsTheHostsParameterChanges)
{
    VANTOR_REQUIRE_X_DISPLAY();
    ASSERT_NE (Library::get().handle, nullptr) << VANTOR_PLUGIN_PATH << ": " << ::dlerror();

    HostTopWindow host ("idle-calls test host");
    ASSERT_NE (host.display, nullptr) << "no connection to the X server";
    ASSERT_TRUE (host.showsWithin (60s));

    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    const int resonance = parameterNamed (in, "Synth Filt1 Reso");
    ASSERT_GE (resonance, 0) << "no parameter named \"Synth Filt1 Reso\"";
    in.effect->setParameter (in.effect, resonance, 0.05f);

    ERect* rect = nullptr;
    in.dispatch (effEditGetRect, 0, 0, &rect);
    ASSERT_NE (rect, nullptr);
    host.resize (rect->right - rect->left, rect->bottom - rect->top);
    ASSERT_EQ (in.dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (host.window)), 1);

    std::unique_ptr<IdleThread> idle;
    if (GetParam() == IdleCalls::fromWindowThread)
        idle = std::make_unique<IdleThread> (in.effect);

    // Painted: most of the editor is drawn (an editor never painted reads back black).
    Picture before;
    const bool painted = vantor::test::pollUntil ([&]
    {
        before = host.editorPicture();
        return before.nonBlackShare() > 0.5;
    }, 20s, 50ms);
    EXPECT_TRUE (painted) << "waited 20 s for the editor to paint more than half of its window; "
                          << (before.pixels.empty() ? std::string ("its window never showed")
                                                    : std::to_string ((int) (before.nonBlackShare() * 100)) + " % of it is not black");

    // Follows the host: the value the host sets is what the editor shows. Each picture is read
    // once it has held still, so a check compares what the editor settled on, never a frame of a
    // repaint in progress; and the editor must come back to the first picture when the host sets
    // the first value again, which a change of anything else (a timer's drawing, a blink) would
    // not. The first picture waits out the editor's slowest first poll as well (the modulation
    // sources' on/off state, read 1.5 s after the editor shows): the sources it dims are no
    // change of the resonance.
    const auto settledPicture = [&] (std::chrono::milliseconds quiet)
    {
        Picture p;
        p.pixels = vantor::test::settledValue ([&] { return host.editorPicture().pixels; },
                                               [] { std::this_thread::sleep_for (50ms); }, quiet, 30s);
        return p;
    };
    const auto low = settledPicture (2500ms);
    ASSERT_FALSE (low.pixels.empty()) << "the editor's window is not showing";

    in.effect->setParameter (in.effect, resonance, 0.95f);
    std::size_t changed = 0;
    const bool followed = vantor::test::pollUntil ([&]
    {
        changed = host.editorPicture().differencesFrom (low);
        return changed > 50;
    }, 20s, 50ms);
    EXPECT_TRUE (followed) << "waited 20 s for the editor to show the new resonance; " << changed << " pixels changed";
    const auto high = settledPicture (500ms);
    EXPECT_GT (high.differencesFrom (low), 50u) << "the editor showed the new resonance, then went back";

    in.effect->setParameter (in.effect, resonance, 0.05f);
    std::size_t left = 0;
    const bool back = vantor::test::pollUntil ([&]
    {
        left = host.editorPicture().differencesFrom (low);
        return left == 0;
    }, 20s, 50ms);
    EXPECT_TRUE (back) << "the host set the first resonance again, and after 20 s the editor still differs from "
                       << "its first picture in " << left << " pixels (" << high.differencesFrom (low)
                       << " changed with the new resonance)";

    idle.reset();
    in.dispatch (effEditClose);
    in.stop();
    in.close();
}
