// Which threads the plug-in calls its host from. A host's callback may touch its windows and its
// project; a call from a thread the host never made, or from one of its threads outside any call
// of the host's, races whatever the host does meanwhile (a host closing its project crashed that
// way). Here a host of the tests' own, driving the built binary only, records the thread of
// every callback and fails on any that does not come from inside one of its own calls into the
// same instance. The musician works the real editor with real clicks (a preset step, an edit
// outside the parameters, an undo), and the host closes the editor 0 to 600 ms later, sometimes
// the instance right after: whatever the plug-in still has to tell then must wait for the host's
// next call, and nothing the musician changed may be lost on the way.
#include "gui/display/DisplayRequirement.h"
#include "tests/hostile/Vst2TestHost.h"
#include "gui/display/host/HostTopWindow.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace vst2host;
using namespace std::chrono_literals;

/** The host's record of the plug-in's calls. Every thread the host makes registers itself, and
    marks each call it makes into the plug-in; a callback from anywhere else is a stray. */
class CallRecord
{
public:
    static CallRecord& get()
    {
        static CallRecord record;
        return record;
    }

    void registerThisThread()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        hostThreads.insert (std::this_thread::get_id());
    }

    void forgetThisThread()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        hostThreads.erase (std::this_thread::get_id());
    }

    void record (AEffect* effect, VstInt32 opcode, VstInt32 index, float value)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const bool hostThread = hostThreads.count (std::this_thread::get_id()) > 0;
        const bool inEntryCall = callsInto (nullptr) > 0;   // making an instance: any callback of it
        if (! hostThread || (callsInto (effect) == 0 && ! inEntryCall))
        {
            std::ostringstream what;
            what << "opcode " << opcode << " (index " << index << ") from "
                 << (hostThread ? "a host thread outside any call into the instance" : "a thread the host never made");
            strays.push_back (what.str());
        }

        if (opcode == audioMasterAutomate)
            reported[effect][index] = value;
        else if (opcode == audioMasterUpdateDisplay)
            ++displayUpdates[effect];
    }

    std::vector<std::string> straysSoFar()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return strays;
    }

    std::map<int, float> reportsOf (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return reported[effect];
    }

    int displayUpdatesOf (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return displayUpdates[effect];
    }

    void forget()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        strays.clear();
        reported.clear();
        displayUpdates.clear();
    }

    /** A new instance may take the place of a closed one: what the old one reported goes. */
    void forgetReportsOf (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reported.erase (effect);
        displayUpdates.erase (effect);
    }

    /** The host's calls into `effect` in progress on this thread. */
    static int& callsInto (AEffect* effect)
    {
        thread_local std::map<AEffect*, int> calls;
        return calls[effect];
    }

private:
    std::mutex mutex;
    std::set<std::thread::id> hostThreads;
    std::vector<std::string> strays;
    std::map<AEffect*, std::map<int, float>> reported;
    std::map<AEffect*, int> displayUpdates;
};

/** One call of the host's into an instance, on this thread. */
struct InHostCall
{
    explicit InHostCall (AEffect* e) : effect (e) { ++CallRecord::callsInto (effect); }
    ~InHostCall() { --CallRecord::callsInto (effect); }
    AEffect* effect;
};

VstIntPtr VSTCALLBACK recordingHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt)
{
    CallRecord::get().record (effect, opcode, index, opt);
    switch (opcode)
    {
        case audioMasterVersion:                return 2400;
        case audioMasterGetSampleRate:          return 48000;
        case audioMasterGetBlockSize:           return 256;
        case audioMasterSizeWindow:             return 1;
        case audioMasterCanDo:
            return ptr != nullptr && std::string (static_cast<const char*> (ptr)) == "sizeWindow" ? 1 : 0;
        default:                                return 0;
    }
}

/** A call of the host's into the plug-in, marked as one. */
VstIntPtr dispatchAsHost (AEffect* effect, int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    const InHostCall call (effect);
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

float parameterAsHost (AEffect* effect, int index)
{
    const InHostCall call (effect);
    return effect->getParameter (effect, index);
}

std::vector<float> parametersAsHost (AEffect* effect)
{
    std::vector<float> values ((size_t) effect->numParams);
    for (int i = 0; i < effect->numParams; ++i)
        values[(size_t) i] = parameterAsHost (effect, i);
    return values;
}

/** A thread the host makes: registered for its whole life. */
class HostThread
{
public:
    template <typename Body>
    HostThread (std::chrono::milliseconds period, Body body)
        : thread ([this, period, body]
                  {
                      CallRecord::get().registerThisThread();
                      while (running)
                      {
                          body();
                          std::this_thread::sleep_for (period);
                      }
                      CallRecord::get().forgetThisThread();
                  })
    {
    }

    ~HostThread()
    {
        running = false;
        thread.join();
    }

private:
    std::atomic<bool> running { true };
    std::thread thread;
};

/** A temporary home with a preset library, set as HOME for the instances made in the test. */
class PresetHome
{
public:
    PresetHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        char pattern[] = "/tmp/vantor-host-calls.XXXXXX";
        if (::mkdtemp (pattern) != nullptr)
            folder = pattern;
        ::setenv ("HOME", folder.c_str(), 1);
    }

    ~PresetHome()
    {
        if (! previous.empty())
            ::setenv ("HOME", previous.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    /** Writes the state of `effect` as a preset named `name` in bank "A", with the attributes
        in `changes` (parameter ID and plain value) set. */
    void writePreset (AEffect* effect, const std::string& name, const std::map<std::string, std::string>& changes)
    {
        void* data = nullptr;
        const auto size = dispatchAsHost (effect, effGetChunk, 0, 0, &data);
        ASSERT_GT (size, 8);
        // The chunk is the state document's text behind a magic number and its length.
        std::string xml (static_cast<const char*> (data) + 8);
        setAttribute (xml, "presetName", name);
        for (const auto& [id, value] : changes)
            setAttribute (xml, id, value);

        const auto bank = std::filesystem::path (folder) / ".config/Vornik/VANTOR/VANTOR Synth/A";
        std::filesystem::create_directories (bank);
        std::ofstream (bank / (name + ".vantor")) << xml;
    }

    std::string folder, previous;

private:
    static void setAttribute (std::string& xml, const std::string& name, const std::string& value)
    {
        const auto at = xml.find (" " + name + "=\"");
        ASSERT_NE (at, std::string::npos) << name;
        const auto from = at + name.size() + 3;
        const auto to = xml.find ('"', from);
        xml.replace (from, to - from, value);
    }
};

enum class Idle { fromWindowThread, never };
enum class Action { presetStep, editOutsideParameters, undo };

struct Case
{
    Idle idle;
    Action action;
};

std::string nameOf (const Case& c)
{
    const std::string idle = c.idle == Idle::never ? "HostSendsNoIdleCalls" : "HostIdlesFromItsWindowThread";
    const std::string action = c.action == Action::presetStep ? "PresetStep"
                             : c.action == Action::editOutsideParameters ? "EditOutsideParameters" : "Undo";
    return action + "_" + idle;
}

void PrintTo (const Case& c, std::ostream* os) { *os << nameOf (c); }

// Where the editor (at its base size) shows what the musician clicks.
constexpr int nextPresetX = 602, nextPresetY = 14;
constexpr int undoX = 761, undoY = 14;
constexpr int bottomLockX = 45, bottomLockY = 676;
constexpr int masterVolume = 4;   // the host's index of "Synth Master Vol"

/** An instance as a host plays it: opened, prepared, and rendered on the host's audio thread
    until it closes. */
class PlayingInstance
{
public:
    PlayingInstance()
    {
        CallRecord::callsInto (nullptr) = 1;   // the entry call
        effect = Library::get().entry (&recordingHost);
        CallRecord::callsInto (nullptr) = 0;
        if (effect == nullptr)
            return;
        CallRecord::get().forgetReportsOf (effect);
        dispatchAsHost (effect, effOpen);
        dispatchAsHost (effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatchAsHost (effect, effSetBlockSize, 0, 256);
        dispatchAsHost (effect, effMainsChanged, 0, 1);
        dispatchAsHost (effect, effStartProcess);
        audio = std::make_unique<HostThread> (5ms, [this]
        {
            const InHostCall call (effect);
            float* outs[2] = { left.data(), right.data() };
            effect->processReplacing (effect, outs, outs, 256);
        });
    }

    ~PlayingInstance() { close(); }

    /** Opens the editor in the host's window, with idle calls from a window thread of the host's
        or none; true once it has painted. */
    bool openEditor (HostTopWindow& screen, Idle idleCalls)
    {
        ERect* rect = nullptr;
        dispatchAsHost (effect, effEditGetRect, 0, 0, &rect);
        if (rect == nullptr)
            return false;
        screen.resize (rect->right - rect->left, rect->bottom - rect->top);
        if (dispatchAsHost (effect, effEditOpen, 0, 0, reinterpret_cast<void*> (screen.window)) != 1)
            return false;
        if (idleCalls == Idle::fromWindowThread)
            idle = std::make_unique<HostThread> (30ms, [this] { dispatchAsHost (effect, effEditIdle); });
        return vantor::test::pollUntil ([&] { return screen.editorPicture().nonBlackShare() > 0.5; }, 20s, 50ms);
    }

    void closeEditor()
    {
        idle.reset();
        dispatchAsHost (effect, effEditClose);
    }

    void close()
    {
        if (effect == nullptr)
            return;
        idle.reset();
        audio.reset();
        dispatchAsHost (effect, effStopProcess);
        dispatchAsHost (effect, effMainsChanged, 0, 0);
        dispatchAsHost (effect, effClose);
        effect = nullptr;
    }

    /** Whether the host heard each value that differs from `before` with the value it has now. */
    ::testing::AssertionResult hostHeardEveryChangeSince (const std::vector<float>& before, bool& changed)
    {
        const auto after = parametersAsHost (effect);
        const auto reports = CallRecord::get().reportsOf (effect);
        changed = false;
        for (size_t i = 0; i < after.size(); ++i)
        {
            if (after[i] == before[i])
                continue;
            changed = true;
            const auto heard = reports.find ((int) i);
            if (heard == reports.end() || heard->second != after[i])
                return ::testing::AssertionFailure()
                       << "parameter " << i << " changed from " << before[i] << " to " << after[i] << ", and the host "
                       << (heard == reports.end() ? std::string ("never heard of it") : "last heard " + std::to_string (heard->second));
        }
        return ::testing::AssertionSuccess();
    }

    AEffect* effect = nullptr;

private:
    std::vector<float> left = std::vector<float> (256), right = std::vector<float> (256);
    std::unique_ptr<HostThread> audio, idle;
};

/** The test's home with its preset library, and the host's record made ready. */
struct HostCallThreadsBase
{
    void prepareLibrary()
    {
        auto& record = CallRecord::get();
        record.registerThisThread();
        {
            // A preset that changes three values, and one after it.
            const InHostCall entry (nullptr);
            Instance maker (nullptr, &recordingHost);
            ASSERT_NE (maker.effect, nullptr);
            home.writePreset (maker.effect, "1 Three Knobs", { { "synth_mastervol", "0.3" }, { "lfo2_rate", "3" }, { "synth_filter1_reso", "0.7" } });
            home.writePreset (maker.effect, "2 Other", { { "synth_mastervol", "0.6" } });
            maker.close();
        }
        record.forget();
    }

    static void expectNoStrays()
    {
        for (const auto& stray : CallRecord::get().straysSoFar())
            ADD_FAILURE() << "the plug-in called its host with " << stray;
    }

    PresetHome home;
};

#define VANTOR_REQUIRE_CLICKS()                                                                   \
    VANTOR_REQUIRE_X_DISPLAY();                                                                   \
    if (! HostTopWindow::canClick())                                                                 \
        VANTOR_DISPLAY_UNAVAILABLE ("built without the XTest extension (libxtst-dev)");           \
    ASSERT_NE (Library::get().handle, nullptr) << VANTOR_PLUGIN_PATH << ": " << ::dlerror()

class HostCallThreads : public ::testing::TestWithParam<Case>, public HostCallThreadsBase
{
};

struct HostCallThreadsOfTwo : ::testing::Test, HostCallThreadsBase
{
};

INSTANTIATE_TEST_SUITE_P (Hosts, HostCallThreads,
                          ::testing::Values (Case { Idle::fromWindowThread, Action::presetStep },
                                             Case { Idle::never, Action::presetStep },
                                             Case { Idle::fromWindowThread, Action::editOutsideParameters },
                                             Case { Idle::never, Action::editOutsideParameters },
                                             Case { Idle::fromWindowThread, Action::undo },
                                             Case { Idle::never, Action::undo }),
                          [] (const auto& test) { return nameOf (test.param); });
} // namespace

TEST_P (HostCallThreads, ThePlugInCallsItsHostOnlyFromInsideTheHostsOwnCallsAndLosesNothingWhenTheEditorCloses)
{
    VANTOR_REQUIRE_CLICKS();
    HostTopWindow screen ("host-call threads test host");
    ASSERT_NE (screen.display, nullptr) << "no connection to the X server";
    ASSERT_TRUE (screen.showsWithin (60s));
    prepareLibrary();
    auto& record = CallRecord::get();

    const auto [idleKind, action] = GetParam();
    const std::chrono::milliseconds closeAfter[] = { 0ms, 150ms, 350ms, 600ms };
    int effective = 0;   // sessions in which the musician's action changed something

    for (const auto delay : closeAfter)
        for (const bool closeInstanceRightAfter : { false, true })
        {
            SCOPED_TRACE ("editor closed " + std::to_string (delay.count()) + " ms after the click"
                          + (closeInstanceRightAfter ? ", the instance right after it" : ""));

            PlayingInstance in;
            ASSERT_NE (in.effect, nullptr);
            if (action == Action::undo)
            {
                // A value the host sets is a step the musician can undo.
                const InHostCall call (in.effect);
                in.effect->setParameter (in.effect, masterVolume, 0.9f);
            }
            ASSERT_TRUE (in.openEditor (screen, idleKind)) << "the editor never painted";
            std::this_thread::sleep_for (300ms);   // the undo step and the first polls have settled

            const auto before = parametersAsHost (in.effect);
            const auto displayUpdatesBefore = record.displayUpdatesOf (in.effect);
            switch (action)
            {
                case Action::presetStep:            screen.clickEditorAt (nextPresetX, nextPresetY); break;
                case Action::editOutsideParameters: screen.clickEditorAt (bottomLockX, bottomLockY); break;
                case Action::undo:                  screen.clickEditorAt (undoX, undoY); break;
            }
            std::this_thread::sleep_for (delay);
            in.closeEditor();

            if (closeInstanceRightAfter)
            {
                in.close();
                std::this_thread::sleep_for (400ms);   // anything left behind would come now
                continue;
            }

            // Whatever is still due comes now, and waits for the host's next call into it.
            std::this_thread::sleep_for (800ms);
            dispatchAsHost (in.effect, effGetProgram);

            bool changed = false;
            EXPECT_TRUE (in.hostHeardEveryChangeSince (before, changed));
            if (action == Action::editOutsideParameters)
            {
                void* data = nullptr;
                const auto size = dispatchAsHost (in.effect, effGetChunk, 0, 0, &data);
                const bool locked = size > 8 && std::string (static_cast<const char*> (data) + 8).find ("bottompanel_lock=\"1\"") != std::string::npos;
                if (locked)
                    EXPECT_EQ (record.displayUpdatesOf (in.effect) - displayUpdatesBefore, 1) << "the lock is an edit the host hears once";
                changed = changed || locked;
            }
            effective += changed ? 1 : 0;
        }

    expectNoStrays();
    // The clicks reached the editor: at least in the sessions whose editor stayed open long enough.
    EXPECT_GE (effective, 2) << "the musician's clicks changed nothing: the test saw no edit";
    record.forgetThisThread();
}

// Two instances, each with its editor in a window of the host's: the musician steps to the next
// preset in the first, and the host closes its editor and then the instance while the second's
// editor stays open and idles. The first instance's timers then run in the second's idle calls,
// on a thread the host is not calling the first on: nothing of the first reaches the host from
// there, and the second, still open, heard all of its own.
TEST_F (HostCallThreadsOfTwo, OneClosingWhileTheOthersEditorIsOpenCallsTheHostFromNoOtherCall)
{
    VANTOR_REQUIRE_CLICKS();
    // The second window leaves the first's top bar, where the musician clicks, in view.
    HostTopWindow first ("first test host", 0, 0), second ("second test host", 390, 240);
    ASSERT_NE (first.display, nullptr) << "no connection to the X server";
    ASSERT_TRUE (first.showsWithin (60s));
    ASSERT_TRUE (second.showsWithin (60s));
    prepareLibrary();

    for (const auto delay : { 150ms, 400ms })
    {
        SCOPED_TRACE ("the first editor closed " + std::to_string (delay.count()) + " ms after the click");
        PlayingInstance a, b;
        ASSERT_NE (a.effect, nullptr);
        ASSERT_NE (b.effect, nullptr);
        ASSERT_TRUE (a.openEditor (first, Idle::fromWindowThread));
        ASSERT_TRUE (b.openEditor (second, Idle::fromWindowThread));
        std::this_thread::sleep_for (300ms);

        const auto beforeB = parametersAsHost (b.effect);
        first.clickEditorAt (nextPresetX, nextPresetY);
        std::this_thread::sleep_for (delay);
        a.closeEditor();
        a.close();

        std::this_thread::sleep_for (800ms);   // the second's idle calls run the first's timers now
        dispatchAsHost (b.effect, effGetProgram);
        bool changed = false;
        EXPECT_TRUE (b.hostHeardEveryChangeSince (beforeB, changed));
        EXPECT_FALSE (changed) << "the second instance changed with the first";
        b.closeEditor();
    }

    expectNoStrays();
    CallRecord::get().forgetThisThread();
}
