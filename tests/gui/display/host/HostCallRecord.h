// A threaded host of the tests' own for the built binary: it records every call the plug-in makes
// to it, with the thread it came on and the host's own call that thread was in, and judges them as
// a host must be able to rely on:
//   - a callback comes only from a thread of the host's, inside a call of the host's (into any
//     instance: a host that idles every editor from one thread hears each editor's events inside
//     its call into any of them), or inside the entry call that makes an instance;
//   - a display or I/O update or a size request comes only in a dispatcher call other than the
//     block's events (never in the block, its events or a parameter function);
//   - every gesture is whole: a beginning, the values, an end, each end after its beginning.
// A test can make the host's callback do what hosts do in theirs (take the state, take a lock of
// their own, wait for a worker), and watch the calls that could hang: a hang ends the run as a
// failure that says what hung.
#pragma once

#include "tests/hostile/Vst2TestHost.h"
#include "tests/PollUntil.h"
#include "gui/display/host/HostTopWindow.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hostcalls
{
using namespace vst2host;
using namespace std::chrono_literals;

// The host's own calls, as the record names them: dispatcher opcodes are 0 and up.
constexpr int processCall = -1, setParameterCall = -2, getParameterCall = -3, entryCall = -4, noCall = -100;

inline std::string nameOfCall (int call)
{
    switch (call)
    {
        case processCall:      return "the block";
        case setParameterCall: return "setParameter";
        case getParameterCall: return "getParameter";
        case entryCall:        return "the entry call";
        case noCall:           return "no call";
        case effProcessEvents: return "the block's events";
        default:               return "dispatcher opcode " + std::to_string (call);
    }
}

/** One callback of the plug-in's, as the host saw it. */
struct Callback
{
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    int inCall;   // the host's innermost call on the thread it came on
    std::thread::id thread;
    audioMasterCallback via;   // the host's callback function that received it
    AEffect* inEffect = nullptr;   // the instance of that innermost call (null: the entry call, or none)
    std::uint64_t hostCall = 0;    // the host's outermost call on that thread, each its own number (0: none)
    int nestedIn = 0;              // the host's callbacks on that thread it came inside of
    bool read = false;             // what the host read inside it (see CallRecord::readInside):
    float readValue = 0.0f;        //   getParameter of its parameter,
    std::string readText;          //   and that parameter's display text
};

/** A parameter's gestures as the host heard them. */
struct Gestures
{
    int begins = 0, ends = 0, values = 0;
    bool open = false;                    // a beginning without its end yet
    bool anyValue = false;
    float lastValue = 0.0f;
    std::vector<std::string> problems;    // an end without its beginning, a second beginning
};

/** The host's record of the plug-in's calls. Every thread the host makes registers itself, and
    marks each call it makes into the plug-in. */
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

    /** Records a callback that came `nestedIn` deep in the host's callbacks on this thread;
        returns it as recorded, and where (see readBack). */
    std::pair<Callback, size_t> record (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt,
                                        audioMasterCallback via, int nestedIn = 0)
    {
        const int inCall = innermostCall();
        const auto& inProgress = callsOnThisThread();
        const Callback c { effect, opcode, index, value, opt, inCall, std::this_thread::get_id(), via,
                           inProgress.empty() ? nullptr : inProgress.back().first,
                           inProgress.empty() ? 0 : outermostCallOnThisThread(), nestedIn };
        const std::lock_guard<std::mutex> lock (mutex);
        const bool hostThread = hostThreads.count (std::this_thread::get_id()) > 0;
        if (! hostThread || inCall == noCall)
        {
            std::ostringstream what;
            what << "opcode " << opcode << " (index " << index << ") from "
                 << (hostThread ? "a host thread outside every call of the host's" : "a thread the host never made");
            strays.push_back (what.str());
        }

        const bool update = opcode == audioMasterUpdateDisplay || opcode == audioMasterIOChanged || opcode == audioMasterSizeWindow;
        if (update && inCall != noCall && inCall != entryCall && (inCall < 0 || inCall == effProcessEvents))
            misplaced.push_back ("opcode " + std::to_string (opcode) + " in " + nameOfCall (inCall));

        calls.push_back (c);
        return { c, calls.size() - 1 };
    }

    /** From now on the host reads, inside every parameter callback of `effect` (a value, a
        gesture's beginning or end), that parameter's value (getParameter) and its display text
        (effGetParamDisplay), as hosts that record touch automation do, and keeps what it read
        with the callback. Until forget(). */
    void readInside (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        readEffects.insert (effect);
    }

    bool readsInside (AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return readEffects.count (effect) > 0;
    }

    /** Keeps what the host read inside the callback recorded at `position`. */
    void readBack (size_t position, float value, std::string text)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (position >= calls.size())
            return;
        calls[position].read = true;
        calls[position].readValue = value;
        calls[position].readText = std::move (text);
    }

    using Reaction = std::function<void (const Callback&)>;

    /** What the host's callback does after recording a call, from now on (empty: nothing). A
        reaction is not run again from inside itself on the same thread, nor on a worker it
        started (see joinWorker): a host that takes the state in its callback does not take it
        again in the callbacks of that take. */
    void setReaction (Reaction r)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reaction = r ? std::make_shared<const Reaction> (std::move (r)) : nullptr;
    }

    void react (const Callback& c)
    {
        auto& busy = reactingOnThisThread();
        if (busy)
            return;
        std::shared_ptr<const Reaction> r;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            r = reaction;
        }
        if (r == nullptr)
            return;
        busy = true;
        (*r) (c);
        busy = false;
    }

    static bool& reactingOnThisThread()
    {
        thread_local bool reacting = false;
        return reacting;
    }

    std::vector<std::string> straysSoFar()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return strays;
    }

    std::vector<std::string> misplacedUpdates()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return misplaced;
    }

    std::vector<Callback> callsSoFar()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return calls;
    }

    size_t mark()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return calls.size();
    }

    /** The last value the host heard of each parameter of `effect`. */
    std::map<int, float> reportsOf (AEffect* effect, size_t from = 0)
    {
        std::map<int, float> reported;
        for (const auto& c : callsFrom (from))
            if (c.effect == effect && c.opcode == audioMasterAutomate)
                reported[c.index] = c.opt;
        return reported;
    }

    int countOf (AEffect* effect, VstInt32 opcode, size_t from = 0)
    {
        int n = 0;
        for (const auto& c : callsFrom (from))
            n += c.effect == effect && c.opcode == opcode ? 1 : 0;
        return n;
    }

    int displayUpdatesOf (AEffect* effect, size_t from = 0) { return countOf (effect, audioMasterUpdateDisplay, from); }

    /** Parameter `index`'s gestures of `effect`, as heard from call `from` on (up to call `to`). */
    Gestures gesturesOf (AEffect* effect, int index, size_t from = 0, size_t to = SIZE_MAX)
    {
        Gestures g;
        for (const auto& c : callsFrom (from, to))
        {
            if (c.effect != effect || c.index != index)
                continue;
            if (c.opcode == audioMasterBeginEdit)
            {
                if (g.open)
                    g.problems.push_back ("a second beginning while the gesture was open");
                g.open = true;
                ++g.begins;
            }
            else if (c.opcode == audioMasterEndEdit)
            {
                if (! g.open)
                    g.problems.push_back ("an end without its beginning");
                g.open = false;
                ++g.ends;
            }
            else if (c.opcode == audioMasterAutomate)
            {
                ++g.values;
                g.anyValue = true;
                g.lastValue = c.opt;
            }
        }
        return g;
    }

    /** Parameter `index`'s gesture calls of `effect` from call `from` on, as the host heard
        them: "[" a beginning, "]" an end, "v" a value (repeats counted), each beginning and
        end with the host's call it came in. */
    std::string gestureCallsOf (AEffect* effect, int index, size_t from = 0)
    {
        std::string text;
        int values = 0;
        for (const auto& c : callsFrom (from))
        {
            if (c.effect != effect || c.index != index)
                continue;
            if (c.opcode == audioMasterAutomate)
            {
                ++values;
                continue;
            }
            if (c.opcode != audioMasterBeginEdit && c.opcode != audioMasterEndEdit)
                continue;
            if (values > 0)
                text += " v" + std::to_string (std::exchange (values, 0));
            text += (c.opcode == audioMasterBeginEdit ? " [" : " ]") + std::string (" in ") + nameOfCall (c.inCall);
        }
        if (values > 0)
            text += " v" + std::to_string (values);
        return text;
    }

    /** How many of parameter `index`'s gestures of `effect` (from call `from` on) reached the
        host without a value between their beginning and their end: a drag that moved nothing. */
    int gesturesWithoutAValue (AEffect* effect, int index, size_t from = 0)
    {
        int without = 0;
        bool open = false, valued = false;
        for (const auto& c : callsFrom (from))
        {
            if (c.effect != effect || c.index != index)
                continue;
            if (c.opcode == audioMasterBeginEdit)
            {
                open = true;
                valued = false;
            }
            else if (c.opcode == audioMasterAutomate)
            {
                valued = true;
            }
            else if (c.opcode == audioMasterEndEdit && open)
            {
                without += valued ? 0 : 1;
                open = false;
            }
        }
        return without;
    }

    /** Every parameter of `effect` whose gestures are not whole (from call `from` on, up to call
        `to`). */
    std::vector<std::string> brokenGesturesOf (AEffect* effect, size_t from = 0, bool endsRequired = true, size_t to = SIZE_MAX)
    {
        std::set<int> touched;
        for (const auto& c : callsFrom (from, to))
            if (c.effect == effect && (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit))
                touched.insert (c.index);
        std::vector<std::string> broken;
        for (const int index : touched)
        {
            const auto g = gesturesOf (effect, index, from, to);
            for (const auto& p : g.problems)
                broken.push_back ("parameter " + std::to_string (index) + ": " + p);
            if (endsRequired && g.open)
                broken.push_back ("parameter " + std::to_string (index) + ": a beginning without its end");
        }
        return broken;
    }

    /** The calls of the kind the plug-in keeps and tells (values, gestures, display and I/O
        updates, size requests) that came inside another callback of the plug-in's on their thread
        (from call `from` on): the host's calls from inside its callbacks tell nothing on their own. */
    std::vector<std::string> toldInsideACallback (size_t from = 0)
    {
        std::vector<std::string> nested;
        for (const auto& c : callsFrom (from))
            if (c.nestedIn > 0
                && (c.opcode == audioMasterAutomate || c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit
                    || c.opcode == audioMasterUpdateDisplay || c.opcode == audioMasterIOChanged || c.opcode == audioMasterSizeWindow))
                nested.push_back ("opcode " + std::to_string (c.opcode) + " (index " + std::to_string (c.index) + ") inside "
                                  + std::to_string (c.nestedIn) + " callback(s), in " + nameOfCall (c.inCall));
        return nested;
    }

    void forget()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        strays.clear();
        misplaced.clear();
        calls.clear();
        readEffects.clear();
    }

    /** The host's calls in progress on this thread, innermost last. */
    static std::vector<std::pair<AEffect*, int>>& callsOnThisThread()
    {
        thread_local std::vector<std::pair<AEffect*, int>> inProgress;
        return inProgress;
    }

    /** The number of the host's outermost call in progress on this thread. */
    static std::uint64_t& outermostCallOnThisThread()
    {
        thread_local std::uint64_t number = 0;
        return number;
    }

    static std::uint64_t nextCallNumber()
    {
        static std::atomic<std::uint64_t> last { 0 };
        return ++last;
    }

    /** How deep this thread is in the host's callbacks now. */
    static int& callbackDepthOnThisThread()
    {
        thread_local int depth = 0;
        return depth;
    }

    static int innermostCall()
    {
        const auto& inProgress = callsOnThisThread();
        return inProgress.empty() ? noCall : inProgress.back().second;
    }

    /** The calls from call `from` on (up to call `to`). */
    std::vector<Callback> callsFrom (size_t from, size_t to = SIZE_MAX)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        to = std::min (to, calls.size());
        return from < to ? std::vector<Callback> (calls.begin() + (std::ptrdiff_t) from, calls.begin() + (std::ptrdiff_t) to)
                         : std::vector<Callback>();
    }

private:
    std::mutex mutex;
    std::set<std::thread::id> hostThreads;
    std::vector<std::string> strays, misplaced;
    std::vector<Callback> calls;
    std::shared_ptr<const Reaction> reaction;
    std::set<AEffect*> readEffects;
};

/** The host's callback's reaction for a scope (a test's), cleared as the scope ends. */
struct ScopedReaction
{
    explicit ScopedReaction (CallRecord::Reaction r) { CallRecord::get().setReaction (std::move (r)); }
    ~ScopedReaction() { CallRecord::get().setReaction ({}); }
    ScopedReaction (const ScopedReaction&) = delete;
    ScopedReaction& operator= (const ScopedReaction&) = delete;
};

/** Watches a call that may hang. A hung call cannot be cleaned up (its threads wait for each
    other, and the instance with them), so on expiry the watchdog reports what hung as a failure
    and ends the process: the run fails on what it checks, not on the test runner's timeout. */
class Watchdog
{
public:
    Watchdog (std::chrono::milliseconds limit, std::string what)
        : thread ([this, limit, what = std::move (what)]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (wake.wait_for (lock, limit, [this] { return done; }))
                          return;
                      ADD_FAILURE() << what << " did not return within " << limit.count()
                                    << " ms: it hangs (the run ends here, the hung threads cannot be cleaned up)";
                      std::fflush (stdout);
                      std::fflush (stderr);
                      std::_Exit (1);
                  })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

/** The limit within which a call the host watches must return: far beyond any call's cost on a
    loaded machine; only a call that waits for something that never comes takes it. */
inline std::chrono::milliseconds hangLimit() { return patience (std::chrono::seconds (15)); }

/** Runs `fn` on this thread under a watchdog named `what`; returns its seconds. */
template <typename Fn>
double returnsWithin (std::chrono::milliseconds limit, const std::string& what, Fn&& fn)
{
    const Watchdog watchdog (limit, what);
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** A worker thread of the host's (registered with the record, reacting to nothing) that runs
    `fn` while this thread waits for it, as a host's callback that hands work to another thread
    and joins it; watched as `what`. */
template <typename Fn>
void joinWorker (const std::string& what, Fn&& fn)
{
    returnsWithin (hangLimit(), what, [&]
    {
        std::thread worker ([&]
        {
            CallRecord::get().registerThisThread();
            CallRecord::reactingOnThisThread() = true;
            fn();
            CallRecord::get().forgetThisThread();
        });
        worker.join();
    });
}

/** One call of the host's into an instance, on this thread. */
struct InHostCall
{
    InHostCall (AEffect* effect, int call)
    {
        auto& inProgress = CallRecord::callsOnThisThread();
        if (inProgress.empty())
            CallRecord::outermostCallOnThisThread() = CallRecord::nextCallNumber();
        inProgress.emplace_back (effect, call);
    }
    ~InHostCall() { CallRecord::callsOnThisThread().pop_back(); }
};

inline VstIntPtr answer (VstInt32 opcode, void* ptr)
{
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

/** A callback of the host's, `via`: records the call, reads what the test asked it to read
    inside it (see CallRecord::readInside), reacts to it and answers it. */
inline VstIntPtr hearAs (audioMasterCallback via, AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    auto& record = CallRecord::get();
    auto& depth = CallRecord::callbackDepthOnThisThread();
    const auto [heard, position] = record.record (effect, opcode, index, value, opt, via, depth);
    ++depth;
    const bool parameterCall = opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit;
    if (parameterCall && effect != nullptr && record.readsInside (effect))
    {
        float read = 0.0f;
        char text[256] = {};
        {
            const InHostCall call (effect, getParameterCall);
            read = effect->getParameter (effect, index);
        }
        {
            const InHostCall call (effect, effGetParamDisplay);
            effect->dispatcher (effect, effGetParamDisplay, index, 0, text, 0.0f);
        }
        record.readBack (position, read, text);
    }
    record.react (heard);
    --depth;
    return answer (opcode, ptr);
}

inline VstIntPtr VSTCALLBACK recordingHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return hearAs (&recordingHost, effect, opcode, index, value, ptr, opt);
}

/** A second host in the same process (a plug-in chainer, say), with a callback of its own. */
inline VstIntPtr VSTCALLBACK secondRecordingHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return hearAs (&secondRecordingHost, effect, opcode, index, value, ptr, opt);
}

/** A call of the host's into the plug-in, marked as one. */
inline VstIntPtr dispatchAsHost (AEffect* effect, int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    const InHostCall call (effect, opcode);
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

inline float parameterAsHost (AEffect* effect, int index)
{
    const InHostCall call (effect, getParameterCall);
    return effect->getParameter (effect, index);
}

inline void setParameterAsHost (AEffect* effect, int index, float value)
{
    const InHostCall call (effect, setParameterCall);
    effect->setParameter (effect, index, value);
}

inline std::vector<float> parametersAsHost (AEffect* effect)
{
    std::vector<float> values ((size_t) effect->numParams);
    for (int i = 0; i < effect->numParams; ++i)
        values[(size_t) i] = parameterAsHost (effect, i);
    return values;
}

/** The state chunk the host takes now, as it stores it. */
inline std::vector<char> stateChunkOf (AEffect* effect)
{
    void* data = nullptr;
    const auto size = dispatchAsHost (effect, effGetChunk, 0, 0, &data);
    return size > 0 && data != nullptr ? std::vector<char> (static_cast<const char*> (data), static_cast<const char*> (data) + size)
                                       : std::vector<char>();
}

/** The state the host takes now, as the document's text (the chunk's XML behind its header). */
inline std::string stateAsHost (AEffect* effect)
{
    const auto chunk = stateChunkOf (effect);
    return chunk.size() > 8 ? std::string (chunk.begin() + 8, chunk.end()) : std::string();
}

inline void setChunkAsHost (AEffect* effect, std::vector<char> chunk)
{
    dispatchAsHost (effect, effSetChunk, 0, (VstIntPtr) chunk.size(), chunk.data());
}

/** The value of attribute `name` in a state document's root. */
inline std::string attributeOf (const std::string& xml, const std::string& name)
{
    const auto at = xml.find (" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    const auto from = at + name.size() + 3;
    return xml.substr (from, xml.find ('"', from) - from);
}

/** The index of the parameter named `name`, or -1. */
inline int parameterNamed (AEffect* effect, const std::string& name)
{
    for (int i = 0; i < effect->numParams; ++i)
    {
        char text[256] = {};
        dispatchAsHost (effect, effGetParamName, i, 0, text);
        if (name == text)
            return i;
    }
    return -1;
}

/** A thread the host makes: registered for its whole life, it runs `body` every `period`. */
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
                          if (! paused)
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

    std::atomic<bool> paused { false };

private:
    std::atomic<bool> running { true };
    std::thread thread;
};

/** The host's window thread: every `period` a round of idle calls, one to each of `effects` in
    turn (a host with one event-loop thread for all its plug-in windows). The test can hold the
    next round back while the hand acts (between): all the hand did then reaches the editors'
    connections before that round, whose first call handles it at once, as a host's idle call
    that comes late handles a quick hand's press and first moves together. */
class WindowThread
{
public:
    WindowThread (std::chrono::milliseconds period, std::vector<AEffect*> idled)
        : effects (std::move (idled)),
          thread ([this, period]
                  {
                      CallRecord::get().registerThisThread();
                      while (running)
                      {
                          {
                              const std::lock_guard<std::mutex> round (roundLock);
                              const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
                              roundStarts[(size_t) (roundsStarted + 1) % roundStarts.size()] = now;
                              lastRoundStart = now;
                              ++roundsStarted;
                              for (auto* e : effects)
                                  dispatchAsHost (e, effEditIdle);
                          }
                          ++rounds;
                          std::this_thread::sleep_for (period);
                      }
                      CallRecord::get().forgetThisThread();
                  })
    {
    }

    ~WindowThread()
    {
        running = false;
        thread.join();
    }

    WindowThread (const WindowThread&) = delete;
    WindowThread& operator= (const WindowThread&) = delete;

    /** Runs `hand` once a round has ended, with the next round held back until the hand is done
        and its events have had a moment to reach the editors' connections. Returns whether that
        round came soon enough to be sure it handled them: the guard's stand-in runs the editors
        in the host's place once idle calls have been missing for 200 ms (a busy machine can
        delay the round that long). */
    template <typename Hand>
    bool between (Hand&& hand)
    {
        waitForRounds (1);
        std::int64_t heldAfter = 0;
        long heldRound = 0;
        {
            const std::lock_guard<std::mutex> held (roundLock);
            heldAfter = lastRoundStart;
            heldRound = roundsStarted + 1;
            hand();
            std::this_thread::sleep_for (std::chrono::milliseconds (30));
        }
        vantor::test::pollUntil ([&] { return roundsStarted.load() >= heldRound; }, std::chrono::seconds (30), std::chrono::milliseconds (1));
        const auto gap = std::chrono::steady_clock::duration (roundStarts[(size_t) heldRound % roundStarts.size()].load() - heldAfter);
        return gap < std::chrono::milliseconds (180);
    }

    /** Waits (bounded) until `count` more rounds have ended. */
    bool waitForRounds (int count)
    {
        const auto target = rounds.load() + count;
        return vantor::test::pollUntil ([&] { return rounds.load() >= target; }, std::chrono::seconds (30), std::chrono::milliseconds (1));
    }

private:
    const std::vector<AEffect*> effects;
    std::mutex roundLock;
    std::atomic<bool> running { true };
    std::atomic<long> rounds { 0 }, roundsStarted { 0 };
    std::atomic<std::int64_t> lastRoundStart { 0 };   // steady clock ticks
    std::array<std::atomic<std::int64_t>, 64> roundStarts {};
    std::thread thread;
};

/** The display text of a parameter at a value, as the plug-in writes it: read from an instance of
    its own, without an editor or a host of the record's, set to that value. */
class ParameterTexts
{
public:
    std::string of (int index, float value)
    {
        oracle.effect->setParameter (oracle.effect, index, value);
        return oracle.text (effGetParamDisplay, index);
    }

private:
    Instance oracle;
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
        std::string xml = stateAsHost (effect);
        ASSERT_FALSE (xml.empty());
        xml = xml.c_str();   // up to the document's end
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

/** How the host sends an editor its idle calls. */
enum class Idle { fromWindowThread, never };

/** An instance as a host plays it: opened, prepared, and rendered on the host's audio thread
    (the block's events, then the block) until it closes or the audio stops. */
class PlayingInstance
{
public:
    explicit PlayingInstance (audioMasterCallback host = &recordingHost)
    {
        {
            const InHostCall entry (nullptr, entryCall);
            effect = Library::get().entry (host);
        }
        if (effect == nullptr)
            return;
        dispatchAsHost (effect, effOpen);
        dispatchAsHost (effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatchAsHost (effect, effSetBlockSize, 0, 256);
        dispatchAsHost (effect, effMainsChanged, 0, 1);
        dispatchAsHost (effect, effStartProcess);
        audio = std::make_unique<HostThread> (5ms, [this] { playBlock(); });
    }

    ~PlayingInstance() { close(); }

    PlayingInstance (const PlayingInstance&) = delete;
    PlayingInstance& operator= (const PlayingInstance&) = delete;

    /** Runs before each block on the audio thread (a host's automation, say). */
    void beforeEachBlock (std::function<void()> f)
    {
        const std::lock_guard<std::mutex> lock (beforeBlockLock);
        beforeBlock = std::move (f);
    }

    /** Opens the editor in the host's window; true once it has painted. With `idleCalls`
        fromWindowThread, a window thread of the host's idles it every `idlePeriod`. */
    bool openEditor (HostTopWindow& screen, Idle idleCalls, std::chrono::milliseconds idlePeriod = 30ms)
    {
        ERect* rect = nullptr;
        dispatchAsHost (effect, effEditGetRect, 0, 0, &rect);
        if (rect == nullptr)
            return false;
        screen.resize (rect->right - rect->left, rect->bottom - rect->top);
        if (dispatchAsHost (effect, effEditOpen, 0, 0, reinterpret_cast<void*> (screen.window)) != 1)
            return false;
        if (idleCalls == Idle::fromWindowThread)
            startIdleCalls (idlePeriod);
        const bool painted = vantor::test::pollUntil ([&] { return screen.editorPicture().nonBlackShare() > 0.5; }, 60s, 50ms);
        if (idleCalls == Idle::never)
            std::this_thread::sleep_for (300ms);   // the stand-in dispatches only once idle calls have been missing for a while
        return painted;
    }

    /** A window thread of the host's idles the editor every `period` from now on. */
    void startIdleCalls (std::chrono::milliseconds period)
    {
        idle = std::make_unique<HostThread> (period, [this] { dispatchAsHost (effect, effEditIdle); });
    }

    void stopIdleCalls() { idle.reset(); }
    void stopAudio() { audio.reset(); }

    /** From the next block on, the host sends no block's events before each block, as hosts do
        when they have none: its audio thread calls only processReplacing. */
    void sendNoEventsBeforeBlocks() { eventsBeforeBlocks = false; }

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

    /** Whether the host heard each value that differs from `before` with the value it has now
        (from call `from` of the record on). */
    ::testing::AssertionResult hostHeardEveryChangeSince (const std::vector<float>& before, bool& changed, size_t from = 0)
    {
        const auto after = parametersAsHost (effect);
        const auto reports = CallRecord::get().reportsOf (effect, from);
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
    void playBlock()
    {
        {
            const std::lock_guard<std::mutex> lock (beforeBlockLock);
            if (beforeBlock)
                beforeBlock();
        }
        if (eventsBeforeBlocks)
        {
            VstEvents none {};
            dispatchAsHost (effect, effProcessEvents, 0, 0, &none);
        }
        const InHostCall call (effect, processCall);
        float* outs[2] = { left.data(), right.data() };
        effect->processReplacing (effect, outs, outs, 256);
    }

    std::vector<float> left = std::vector<float> (256), right = std::vector<float> (256);
    std::atomic<bool> eventsBeforeBlocks { true };
    std::mutex beforeBlockLock;
    std::function<void()> beforeBlock;
    std::unique_ptr<HostThread> audio, idle;
};

/** The test's home with its preset library, and the host's record made ready. */
struct HostCallsBase
{
    void prepareLibrary()
    {
        auto& record = CallRecord::get();
        record.registerThisThread();
        {
            // A preset that changes three values, and one after it.
            const InHostCall entry (nullptr, entryCall);
            Instance maker (nullptr, &recordingHost);
            ASSERT_NE (maker.effect, nullptr);
            home.writePreset (maker.effect, "1 Three Knobs", { { "synth_mastervol", "0.3" }, { "lfo2_rate", "3" }, { "synth_filter1_reso", "0.7" } });
            home.writePreset (maker.effect, "2 Other", { { "synth_mastervol", "0.6" } });
            maker.close();
        }
        record.forget();
    }

    /** The host's window is up: connected to the X server and shown. */
    static ::testing::AssertionResult shown (HostTopWindow& window)
    {
        if (window.display == nullptr)
            return ::testing::AssertionFailure() << "no connection to the X server";
        return window.showsWithin (60s);
    }

    /** What every test ends with: no callback from outside the host's calls, no update where
        the host may not take one; the test's thread leaves the host's record. */
    static void expectNoStrays()
    {
        for (const auto& stray : CallRecord::get().straysSoFar())
            ADD_FAILURE() << "the plug-in called its host with " << stray;
        for (const auto& update : CallRecord::get().misplacedUpdates())
            ADD_FAILURE() << "the plug-in asked the host for an update where it may not: " << update;
        CallRecord::get().forgetThisThread();
    }

    PresetHome home;
};

#define VANTOR_REQUIRE_CLICKS()                                                                   \
    VANTOR_REQUIRE_X_DISPLAY();                                                                   \
    if (! HostTopWindow::canClick())                                                              \
        VANTOR_DISPLAY_UNAVAILABLE ("built without the XTest extension (libxtst-dev)");           \
    ASSERT_NE (Library::get().handle, nullptr) << VANTOR_PLUGIN_PATH << ": " << ::dlerror()

// Where the editor (at its base size) shows what the musician clicks.
constexpr int nextPresetX = 602, nextPresetY = 14;
constexpr int undoX = 761, undoY = 14;
constexpr int bottomLockX = 45, bottomLockY = 676;
constexpr int cutoffX = 615, cutoffY = 278;   // filter 1's cutoff knob
constexpr int masterVolume = 4;               // the host's index of "Synth Master Vol"

/** What a drag's gestures must look like to the host: whole, one per drag, ended, and with a
    value (unless the host set the value itself meanwhile). */
inline ::testing::AssertionResult wholeGestures (AEffect* effect, int index, size_t from, int drags, bool withValues = true)
{
    auto& record = CallRecord::get();
    const auto g = record.gesturesOf (effect, index, from);
    const auto broken = record.brokenGesturesOf (effect, from);
    if (! broken.empty())
        return ::testing::AssertionFailure() << broken.front() << " (" << broken.size() << " faults; "
                                             << g.begins << " beginnings, " << g.ends << " ends)";
    if (g.begins != drags || g.ends != drags)
        return ::testing::AssertionFailure() << drags << " drags reached the host as " << g.begins << " beginnings and "
                                             << g.ends << " ends: " << record.gestureCallsOf (effect, index, from);
    if (withValues && g.values == 0)
        return ::testing::AssertionFailure() << "the drags reached the host without a value";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult lastValueIsThePlugInsOwn (AEffect* effect, int index, size_t from)
{
    const auto g = CallRecord::get().gesturesOf (effect, index, from);
    const float own = parameterAsHost (effect, index);
    if (! g.anyValue || g.lastValue != own)
        return ::testing::AssertionFailure() << "the plug-in holds " << own << ", the host last heard "
                                             << (g.anyValue ? std::to_string (g.lastValue) : std::string ("nothing"));
    return ::testing::AssertionSuccess();
}

/** Waits (bounded) until the host has heard `ends` ends of parameter `index`'s gestures from
    call `from` on: on a loaded machine the editor may handle a hand's events long after they
    were made, and a test that goes on before then checks nothing the hand did. */
inline ::testing::AssertionResult hostHeardEnds (AEffect* effect, int index, size_t from, int ends)
{
    if (vantor::test::pollUntil ([&] { return CallRecord::get().gesturesOf (effect, index, from).ends >= ends; }, 30s, 10ms))
        return ::testing::AssertionSuccess();
    const auto g = CallRecord::get().gesturesOf (effect, index, from);
    return ::testing::AssertionFailure() << "waited 30 s for " << ends << " ends of the drags; the host heard " << g.begins
                                         << " beginnings and " << g.ends << " ends";
}

/** Waits (bounded) until the host has heard the beginning of a gesture of parameter `index`. */
inline ::testing::AssertionResult hostHeardABeginning (AEffect* effect, int index, size_t from)
{
    if (vantor::test::pollUntil ([&] { return CallRecord::get().gesturesOf (effect, index, from).begins > 0; }, 30s, 10ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited 30 s for the host to hear the press on the knob; it heard nothing of it "
                                         << "(the knob is at " << parameterAsHost (effect, index) << ")";
}

/** The musician's drags on the cutoff knob, down and up by turns, each pressed well after the
    last (two presses close together on a knob are a double click, which resets it). */
/** The editor's size as the host reads it (effEditGetRect): width and height, 0 without one. */
inline std::pair<int, int> editorSizeAsHost (AEffect* effect)
{
    ERect* rect = nullptr;
    dispatchAsHost (effect, effEditGetRect, 0, 0, &rect);
    return rect != nullptr ? std::pair (rect->right - rect->left, rect->bottom - rect->top) : std::pair (0, 0);
}

/** The musician drags the resize corner of an editor `width` by `height` up and to the left;
    succeeds once the editor has taken the smaller size. */
inline ::testing::AssertionResult shrinkEditorByItsCorner (HostTopWindow& screen, int width, int height)
{
    screen.dragEditor (width - 4, height - 4, -200, -120, 8, 20ms);
    if (vantor::test::pollUntil ([&] { return screen.editorWidth() < width; }, 30s, 20ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the editor never took the dragged size";
}

inline void dragCutoff (HostTopWindow& screen, int count, int steps = 8, std::chrono::milliseconds stepTime = 15ms)
{
    for (int d = 0; d < count; ++d)
    {
        screen.dragEditor (cutoffX, cutoffY, 0, d % 2 == 0 ? 40 : -30, steps, stepTime);
        std::this_thread::sleep_for (450ms);
    }
}
} // namespace hostcalls
