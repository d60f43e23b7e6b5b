#include "plugin/vst2/Vst2DispatchGuard.h"
#include "plugin/HostReportMute.h"
#include "plugin/vst2/IdleStandIn.h"
#include "plugin/vst2/MessageThreadLock.h"
#include "plugin/vst2/Vst2Finisher.h"
#include "plugin/vst2/Vst2HostCalls.h"
#include "plugin/vst2/Vst2InstanceRecords.h"
#include "plugin/vst2/Vst2RequestFilter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Defined beside the framework's client (plugin/vst2/Vst2ClientUnit.cpp).
std::intptr_t vantorRunAsMessageThread (void* effectObject, bool closeEditorWindowsFirst,
                                        const std::function<std::intptr_t()>& request);
std::intptr_t vantorBesideTheMessageThread (const std::function<std::intptr_t()>& request);
bool vantorTakeState (void* effectObject, bool onlyCurrentProgram, std::vector<char>& into);
void vantorInstallEditorXErrorHandler();
void vantorRemoveEditorXErrorHandler();
bool vantorDispatchWaitingMessages();
void vantorFinishEditsBeforeEditorCloses (void* effectObject);
bool vantorAnyEditorOpen() noexcept;   // (defined with the editor, plugin/PluginEditor.cpp)
void vantorFinishPendingPresetLoad (void* effectObject);
void vantorFinishEditsBeforeStateIsTaken (void* effectObject);
void vantorEditorSizeRefused (void* effectObject, int width, int height);
bool vantorParameterText (void* effectObject, int index, float value, char* dest);

namespace
{
using HostCall = Vst2HostCalls::HostCall;
using CallKind = Vst2HostCalls::CallKind;

// The framework's functions, as found on the first effect the guard was installed on (the
// framework's client has one of each for all its instances).
std::atomic<AEffectDispatcherProc> frameworkDispatcher { nullptr };
std::atomic<AEffectSetParameterProc> frameworkSetParameter { nullptr };
std::atomic<AEffectGetParameterProc> frameworkGetParameter { nullptr };
std::atomic<AEffectProcessProc> frameworkProcess { nullptr };
std::atomic<AEffectProcessDoubleProc> frameworkProcessDouble { nullptr };

VstIntPtr forward (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return frameworkDispatcher.load (std::memory_order_acquire) (effect, opcode, index, value, ptr, opt);
}

//==============================================================================
// Hosts open and close instances on whatever threads they like, several at once, and many send
// the editors' idle calls from an event-loop thread of their own. The framework's client is not
// made for that on this platform:
//   - its library lifetime is a plain counter that every entry call and every instance raises and
//     every return and close lowers; two threads at once lose a step, the count reaches zero while
//     instances live, and the last close deletes the message manager under the message thread;
//   - while any of its editors exists, its message thread is whichever host thread last made an
//     entry, editor or idle call, and it dispatches messages only inside such calls. A host
//     thread that needs the message thread (closing an instance waits for it) then waits for a
//     thread that may be waiting for the turn: the host freezes. Two such calls at once would
//     each take the message thread, and an idle call during another thread's entry call would
//     dispatch the timers of the instance being built.
// So every call that needs the message thread takes the turn (one at a time across all threads
// and instances, in the order asked) and makes its caller the message thread for as long as it
// runs (the framework's own message thread, if it was running, is parked meanwhile). No call
// holding the turn ever waits for another thread to dispatch messages: only a call holding it
// dispatches them. The one exception is the close of the last instance, which ends the framework
// and its message thread with it: the editor goes first as above, and then the close waits for
// the framework's own message thread, which never waits for the turn.
//
// The turn is a leaf: its holder never calls the host (what the editor's events have to tell is
// kept and told once the host's call has let the turn go: see Vst2HostCalls) and never waits for
// a thread that may wait for the turn. So every call waits for it until it comes, and the wait is
// bounded by the plug-in's own work, whatever the host's callbacks wait for. Every take and set
// of the state takes it too, editor open or not: a state is never read or written beside the
// editor's events, its timers or a preset load of the message thread.
MessageThreadLock messageThreadTurn;

// Switches of an instance this thread is bringing the framework to (see settleSwitches).
thread_local int switchesSettledHere = 0;

/** Whether this thread holds something a host's callback may wait for: the turn, or the
    framework of an instance it switches (a close on another thread waits for the switch). The
    framework's questions get their plainest answer here, and the host is not asked. */
bool holdsWhatTheHostMayWaitFor() { return messageThreadTurn.heldByThisThread() || switchesSettledHere > 0; }

// Instances made and not yet closed (changed under the turn): the editor's X error handler goes
// when the last one closes, before the host can unload the library that holds it.
int openInstances = 0;

// The instances a host may still call (under the turn). A call that needs the message thread and
// comes for an instance not among them (an idle call that waited while another thread closed the
// instance, a second close) goes nowhere.
std::vector<AEffect*> liveInstances;

bool isLive (const AEffect* effect)
{
    return std::find (liveInstances.begin(), liveInstances.end(), effect) != liveInstances.end();
}

// Calls of the guard holding or waiting for the turn on this thread.
thread_local int guardedCallDepth = 0;

// What this thread has been seen doing: running the blocks (the block, its events) and running an
// editor (its open, idle or close calls). A thread that runs blocks and no editor is the audio
// thread: the editor's events and paints have no place there.
thread_local bool runsBlocks = false;
thread_local bool runsEditor = false;

// The host's takes of a state (effGetChunk) in progress on this thread, each from before its
// call's end tells the host what the call made the plug-in say to its return: a take the host
// makes from inside one of those callbacks is nested in the one that told it (see takeState).
thread_local int stateTakesOnThisThread = 0;

/** One take of the host's, for as long as its whole call lasts. */
struct StateTakeOnThisThread
{
    explicit StateTakeOnThisThread (bool isTake) noexcept : counted (isTake)
    {
        if (counted)
            ++stateTakesOnThisThread;
    }

    ~StateTakeOnThisThread()
    {
        if (counted)
            --stateTakesOnThisThread;
    }

    StateTakeOnThisThread (const StateTakeOnThisThread&) = delete;
    StateTakeOnThisThread& operator= (const StateTakeOnThisThread&) = delete;

    const bool counted;
};

// Blocks and event lists of the host's in the framework's block path on this thread (a host's
// callback from inside a block may call in again).
thread_local int blocksOnThisThread = 0;

// The output channels of every instance (the framework gives each the same), for the silence of
// a block that finds its instance closing and reads nothing of it.
std::atomic<int> outputChannels { 0 };

void runDeferredClosesOnceOutermost();

/** A block or event list of the host's, in its instance's block path if it is open (see
    Vst2BlockPath). Counted on the instance only to enter: in the path the block keeps the
    instance, and a close waits for no block (the block may be out in the host's callback,
    waiting for the thread that closes). */
class InBlockPath
{
public:
    explicit InBlockPath (AEffect* effect) noexcept
    {
        const InstanceCall call (effect);
        live = call.entered();
        if (live && call.instance()->blockPath.enter())
        {
            path = &call.instance()->blockPath;
            ++blocksOnThisThread;
        }
    }

    ~InBlockPath()
    {
        if (path == nullptr)
            return;
        path->leave();
        if (--blocksOnThisThread == 0)
            runDeferredClosesOnceOutermost();
    }

    /** Whether the instance was live (not closing or closed) as the block came. */
    bool instanceLive() const noexcept { return live; }
    bool entered() const noexcept { return path != nullptr; }
    Vst2BlockPath& blockPath() const noexcept { return *path; }

    InBlockPath (const InBlockPath&) = delete;
    InBlockPath& operator= (const InBlockPath&) = delete;

private:
    Vst2BlockPath* path = nullptr;
    bool live = false;
};

/** The framework's switches of one instance, as its dispatcher takes them. */
class FrameworkSwitches final : public Vst2BlockPath::Framework
{
public:
    explicit FrameworkSwitches (AEffect* e) noexcept : effect (e) {}

    void switchOn (bool on) override { forward (effect, effMainsChanged, 0, on ? 1 : 0, nullptr, 0.0f); }
    void setSampleRate (float rate) override { forward (effect, effSetSampleRate, 0, 0, nullptr, rate); }
    void setBlockSize (VstIntPtr frames) override { forward (effect, effSetBlockSize, 0, frames, nullptr, 0.0f); }

private:
    AEffect* const effect;
};

/** Brings the framework of `record`'s live instance `effect` to what its host asked, here if
    nothing stands in the way (see Vst2BlockPath::settle); a switch that meets a block in the
    path is left to the finisher, which makes it once the block has left. Never waits, and asks
    the host nothing meanwhile (a close on another thread may wait for this). Returns whether
    this thread resumed the framework. */
bool settleSwitches (AEffect* effect, Vst2InstanceRecord& record)
{
    FrameworkSwitches framework (effect);
    bool resumedHere = false;
    ++switchesSettledHere;
    const auto settled = record.blockPath.settle (framework, resumedHere);
    --switchesSettledHere;
    if (settled == Vst2BlockPath::Settled::waitsForBlocks)
    {
        record.switchWaits.store (true);
        Vst2Finisher::wake();
    }
    return resumedHere;
}

/** The host switches `effect` on or off (effMainsChanged), or sets its rate (effSetSampleRate)
    or block size (effSetBlockSize). A switch closes the instance's block path at once (a block
    of an instance switched off renders silence), and the framework is brought to what the host
    asked one switch at a time, by this thread or the one at it already; never beside a block,
    and never waiting for one: a block may be out in the host's callback, waiting for a lock the
    host holds while it switches. Also from inside a block of this or another instance on this
    thread: that block's own switch waits for the block to leave, and is made then. A resume made
    here tells the host that the instance wants MIDI (as the framework's own does) once nothing
    is held. */
VstIntPtr switchCall (AEffect* effect, VstInt32 opcode, VstIntPtr value, float opt)
{
    bool resumedHere = false;
    {
        const InstanceCall call (effect);
        if (! call.entered())
            return 0;
        auto& path = call.instance()->blockPath;
        if (opcode == effMainsChanged)
            path.hostSwitches (value);
        else if (opcode == effSetSampleRate)
            path.hostSetsSampleRate (opt);
        else
            path.hostSetsBlockSize (value);
        resumedHere = settleSwitches (effect, *call.instance());
    }
    if (resumedHere)
        Vst2HostCalls::callHost (effect, audioMasterWantMidi, 0, 1, nullptr, 0.0f);
    return 0;
}

// Output channels a block hands the framework at most (the plug-in has two).
constexpr int maxOutputChannels = 16;

/** The host's output channels as the framework gets them, in `channels`: a channel the host left
    out (null, or a buffer it gave for an earlier channel too) replaced by one of the block path's
    own, which the framework renders into and nobody hears. False when the block is longer than
    those. */
template <typename Sample>
bool channelsForFramework (Vst2BlockPath& path, Sample* const* outputs, VstInt32 sampleFrames,
                           Sample* (&channels)[maxOutputChannels]) noexcept
{
    const int count = outputChannels.load (std::memory_order_relaxed);
    if (count > maxOutputChannels)
        return false;
    for (int i = 0; i < count; ++i)
    {
        channels[i] = outputs[i];
        if (channels[i] != nullptr && std::find (outputs, outputs + i, channels[i]) == outputs + i)
            continue;
        channels[i] = path.standIn<Sample> (i, sampleFrames);
        if (channels[i] == nullptr)
            return false;
    }
    return true;
}

/** Writes silence into the host's output channels (those it gave; none if it gave no list). */
template <typename Sample>
void renderSilence (Sample** outputs, VstInt32 sampleFrames) noexcept
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    for (int i = 0; i < outputChannels.load (std::memory_order_relaxed); ++i)
        if (outputs[i] != nullptr)
            std::fill_n (outputs[i], sampleFrames, Sample {});
}

/** A block of the host's: rendered by the framework while the instance is switched on; silence
    while it is off (before its first resume, after a suspend) or closing. The framework reads
    every output channel of the list: with no list at all there is nowhere to render. */
template <typename Sample, typename FrameworkProcess>
void renderBlock (AEffect* effect, Sample** inputs, Sample** outputs, VstInt32 sampleFrames,
                  const std::atomic<FrameworkProcess>& framework)
{
    const HostCall hostCall (CallKind::block, effect);
    if (outputs == nullptr)
    {
        if (InstanceCall (effect).entered())
            runsBlocks = true;
        return;
    }

    const InBlockPath block (effect);
    if (block.instanceLive())
        runsBlocks = true;
    Sample* channels[maxOutputChannels] {};
    if (! block.entered() || ! channelsForFramework (block.blockPath(), outputs, sampleFrames, channels))
    {
        renderSilence (outputs, sampleFrames);
        return;
    }
    framework.load (std::memory_order_acquire) (effect, inputs, channels, sampleFrames);
}

// Closes a host asked for from inside a call of the guard on this thread (from a callback the
// framework made to it inside the block, say): done once the outermost call on the thread has
// returned, never under the feet of the code that called the host, and never waiting for a count
// that the thread itself holds. On a thread that renders blocks the finisher does it instead: the
// audio thread deletes nothing. (Kept process-wide under the turn, with a plain count per thread:
// a thread-local object with a destructor would keep the library from unloading while the host's
// threads live.)
struct DeferredClose
{
    std::thread::id thread;
    AEffect* effect;
    Vst2InstanceRecord* record;
};
std::vector<DeferredClose> deferredCloses;
thread_local int deferredClosesOfThisThread = 0;

VstIntPtr closeWhenCallsEnded (AEffect* effect, Vst2InstanceRecord* record);

/** The rest of `record`'s close is the finisher's: it waits for no call, block or telling on the
    instance, and `endsEditor`, for the close of the editor and the end of its gestures too. The
    host heard the close return already, and hears nothing of the instance any more. */
void handCloseToFinisher (Vst2InstanceRecord& record, bool endsEditor)
{
    record.closeEndsEditor.store (endsEditor);
    record.closeWaits.store (true);
    Vst2Finisher::wake();
}

bool insideACallHere() noexcept
{
    return guardedCallDepth > 0 || InstanceCall::depthOnThisThread() > 0 || blocksOnThisThread > 0;
}

void runDeferredClosesOnceOutermost()
{
    if (insideACallHere())
        return;
    while (deferredClosesOfThisThread > 0)
    {
        DeferredClose next {};
        {
            const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
            const auto mine = std::find_if (deferredCloses.begin(), deferredCloses.end(), [] (const DeferredClose& d)
                                            { return d.thread == std::this_thread::get_id(); });
            if (mine == deferredCloses.end())
            {
                deferredClosesOfThisThread = 0;
                return;
            }
            next = *mine;
            deferredCloses.erase (mine);
            --deferredClosesOfThisThread;
        }
        if (runsBlocks && next.record != nullptr)
            handCloseToFinisher (*next.record, true);
        else
            closeWhenCallsEnded (next.effect, next.record);
    }
}

/** One call of the guard on this thread. Made before the turn is asked for, so that when the
    outermost ends the closes asked for meanwhile run after the turn has been given up. */
struct GuardedCall
{
    GuardedCall() { ++guardedCallDepth; }

    ~GuardedCall()
    {
        --guardedCallDepth;
        runDeferredClosesOnceOutermost();
    }

    GuardedCall (const GuardedCall&) = delete;
    GuardedCall& operator= (const GuardedCall&) = delete;
};

//==============================================================================
IdleStandIn idleStandIn;

/** A pass of the stand-in: the messages that wait, as the message thread, if the turn is free at
    once (never waiting for it: a host thread waits at most for this one pass). What the editor's
    events have to tell the host waits for the host's next call. */
void standInPass()
{
    const GuardedCall call;
    const std::unique_lock<MessageThreadLock> turn (messageThreadTurn, std::try_to_lock);
    if (turn.owns_lock() && openInstances > 0 && ! idleStandIn.stopping())
        vantorDispatchWaitingMessages();
}

//==============================================================================
/** Runs `request` for a live `effect` with the calling thread as the message thread, once the
    turn has come. */
template <typename Request>
VstIntPtr onMessageThread (AEffect* effect, bool closeEditorWindowsFirst, Request&& request)
{
    const GuardedCall call;
    const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
    if (! isLive (effect))
        return 0;

    return vantorRunAsMessageThread (effect->object, closeEditorWindowsFirst, request);
}

// Whether any thread of the process has run an editor: a host with a window thread of its own.
std::atomic<bool> editorsRunSomewhere { false };

void noteRunsEditor() noexcept
{
    runsEditor = true;
    editorsRunSomewhere.store (true, std::memory_order_relaxed);
}

/** Whether this thread renders the blocks and runs no editor, while another thread runs them:
    the audio thread. (A host that does all on one thread, an offline renderer say, has no other
    thread to hear its updates on.) */
bool rendersBlocksHere() noexcept
{
    return runsBlocks && ! runsEditor && editorsRunSomewhere.load (std::memory_order_relaxed);
}

/** Whether this thread may be the message thread for the editor: not the audio thread, and not
    from inside one of the plug-in's own callbacks to the host (the event that made it is still
    running). Here the editor's events run before a state goes out, and a waiting size request
    is told (a refused one resizes the editor). */
bool mayRunTheEditorHere() noexcept
{
    return ! rendersBlocksHere() && ! Vst2HostCalls::insideACallbackToTheHost();
}

/** Tells the host the editor's waiting size request of `effect`, from a call's end that holds
    nothing: where this thread may be the message thread, since a refused size goes back to the
    editor, which hears it as the message thread. Elsewhere it waits for a later call. */
void tellEditorSize (AEffect* effect, Vst2InstanceRecord& record)
{
    int width = 0, height = 0;
    if (! mayRunTheEditorHere() || ! record.deferred.takeSize (width, height))
        return;
    if (Vst2HostCalls::callHost (effect, audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0)
        return;

    // The host keeps its window as it was: the editor goes back to that size.
    onMessageThread (effect, false, [&]
                     {
                         vantorEditorSizeRefused (effect->object, width, height);
                         return (std::intptr_t) 0;
                     });
}

//==============================================================================
/** What the musician started in `effect`'s editor is finished now, as the message thread, inside
    the host's call: the host is about to close the editor, or to take the state. Once the editor
    has gone, the framework's own message thread runs the timers and updates again, and nothing
    it has to tell reaches the host before the host's next call; a state taken before a load is
    made holds the sound before it, and what the host hears of the load after it has saved marks
    the saved project modified again. So what the musician did just before (a click still
    waiting) is dispatched first, a preset load still waiting for its fade is made, the editor's
    refresh after it runs, the load counts as settled, an edit outside the parameters is heard
    though a button may still be held, and the updates all this posts are dispatched. What it all
    tells the host is told as the host's call ends, before the call returns. */
enum class HostIsAbout { toCloseTheEditor, toTakeTheState };

void finishMusiciansEdits (AEffect* effect, HostIsAbout next)
{
    vantorDispatchWaitingMessages();
    vantorFinishPendingPresetLoad (effect->object);
    vantorDispatchWaitingMessages();   // the editor hears of the load
    if (next == HostIsAbout::toCloseTheEditor)
        vantorFinishEditsBeforeEditorCloses (effect->object);
    else
        vantorFinishEditsBeforeStateIsTaken (effect->object);
    vantorDispatchWaitingMessages();
}

/** Every gesture of `effect` the host heard begin, or whose beginning waits, ends with the
    parameter's value now: the editor that made it goes. */
void endOpenGestures (Vst2InstanceRecord& record, AEffect* effect)
{
    record.deferred.endOpenGestures ([effect] (int index) { return frameworkGetParameter.load (std::memory_order_acquire) (effect, index); });
}

/** The host closes `effect`'s editor (as the message thread, inside the host's call): what the
    musician started in it is finished first, and a gesture still held (a knob whose button is
    down) ends after its last value, since the editor that would have ended it goes. */
VstIntPtr closeEditorInsideHostCall (AEffect* effect)
{
    finishMusiciansEdits (effect, HostIsAbout::toCloseTheEditor);
    const auto result = forward (effect, effEditClose, 0, 0, nullptr, 0.0f);

    if (auto* record = Vst2InstanceRecord::recordOf (effect))
        endOpenGestures (*record, effect);
    return result;
}

/** The state the host takes (effGetChunk), in one route: the turn, then the processor writes the
    state into the instance's scratch buffer, and the host gets it as a chunk of this thread's,
    which stays as it is until the thread's next outermost take (see Vst2StateChunks). The turn
    keeps the state still for the while, and the takes one at a time: no editor event, timer or
    preset load of the message thread runs beside it. With
    an editor open, and where this thread may be the message thread, what the musician started is
    finished first, and the host hears of it before it has the state (see finishMusiciansEdits).
    On the audio thread, or from inside one of the plug-in's own callbacks, no editor event runs:
    the state is taken as the plug-in holds it (a preset load waiting for its fade made with it,
    see the processor's getStateInformation). */
VstIntPtr takeState (AEffect* effect, VstInt32 index, void* ptr)
{
    const InstanceCall call (effect);
    if (! call.entered() || ptr == nullptr)
        return 0;

    auto& chunks = call.instance()->states;
    const std::vector<char>* chunk = nullptr;
    {
        const GuardedCall guarded;
        const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
        if (! isLive (effect))
            return 0;

        bool taken = false;
        const auto take = [&]() -> std::intptr_t
        {
            taken = vantorTakeState (effect->object, index != 0, chunks.scratch());
            return 0;
        };
        if (vantorAnyEditorOpen() && mayRunTheEditorHere())
            vantorRunAsMessageThread (effect->object, false, [&]
                                      {
                                          finishMusiciansEdits (effect, HostIsAbout::toTakeTheState);
                                          return take();
                                      });
        else
            vantorBesideTheMessageThread (take);

        if (taken && ! chunks.scratch().empty())
            chunk = &chunks.handOver (stateTakesOnThisThread == 1, Vst2StateChunks::Clock::now());
    }

    if (chunk == nullptr)
        return 0;
    *static_cast<void**> (ptr) = const_cast<char*> (chunk->data());
    return (VstIntPtr) chunk->size();
}

/** The state the host sets (effSetChunk), under the turn like a take: it replaces every value the
    plug-in still had to report. The restore runs on the host's thread, as the framework's client
    hands it over (the processor keeps what belongs to the message thread for it). */
VstIntPtr setState (AEffect* effect, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const InstanceCall call (effect);
    if (! call.entered())
        return 0;
    call.instance()->deferred.hostSets (-1);

    const GuardedCall guarded;
    const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
    if (! isLive (effect))
        return 0;
    return vantorBesideTheMessageThread ([&] { return forward (effect, effSetChunk, index, value, ptr, opt); });
}

/** The rest of a close once the host has heard the ends of the instance's gestures: the
    framework deletes the instance. */
VstIntPtr finishClose (AEffect* effect, Vst2InstanceRecord* record)
{
    const GuardedCall call;
    const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
    VstIntPtr result = 0;
    if (openInstances > 1)
    {
        // Others keep the framework alive: the whole close runs as the message thread.
        result = vantorRunAsMessageThread (effect->object, true, [&] { return forward (effect, effClose, 0, 0, nullptr, 0.0f); });
    }
    else
    {
        // The last close ends the framework's message thread: the framework's own message
        // thread, running again, serves the rest.
        idleStandIn.stop();
        result = forward (effect, effClose, 0, 0, nullptr, 0.0f);
    }
    if (record != nullptr)
        record->release();

    if (--openInstances <= 0)
    {
        openInstances = 0;
        vantorRemoveEditorXErrorHandler();
    }
    return result;
}

//==============================================================================
/** A switch of `record`'s instance that met a block, once the block has left: made now, on the
    finisher's thread (see settleSwitches). True once nothing of it waits. */
bool finishWaitingSwitch (Vst2InstanceRecord& record)
{
    if (record.blockPath.blocksIn())
        return false;
    record.switchWaits.store (false);   // (set again by a settle that meets a block again)
    auto* effect = record.effect.load();
    const InstanceCall call (effect);
    if (! call.entered() || call.instance() != &record)
        return true;   // closed meanwhile: nothing to switch
    settleSwitches (effect, record);
    return ! record.switchWaits.load();
}

/** A close handed to the finisher, once no counted call, block or telling is left on its
    instance: the editor's close and its gestures' ends where the close left them (kept, and told
    to nobody), then the framework deletes the instance. True once done. */
bool finishWaitingClose (Vst2InstanceRecord& record)
{
    if (record.inFlight.load() > 0 || record.blockPath.blocksIn() || ! record.deferred.startTelling())
        return false;
    record.deferred.clear();
    record.deferred.endTelling();
    record.closeWaits.store (false);

    auto* effect = const_cast<AEffect*> (record.madeFor.load (std::memory_order_acquire));
    if (effect == nullptr)
        return true;
    if (record.closeEndsEditor.exchange (false))
    {
        const GuardedCall call;
        const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
        vantorRunAsMessageThread (effect->object, true, [&] { return forward (effect, effEditClose, 0, 0, nullptr, 0.0f); });
        record.deferred.hostSets (-1);
        endOpenGestures (record, effect);
        record.deferred.clear();
    }
    finishClose (effect, &record);
    return true;
}

/** The finisher's pass: what waits on every instance. True while anything still waits. */
bool finisherPass()
{
    bool waits = false;
    Vst2InstanceRecord::forEachRecord ([&waits] (Vst2InstanceRecord& record)
    {
        if (record.switchWaits.load() && ! finishWaitingSwitch (record))
            waits = true;
        if (record.closeWaits.load() && ! finishWaitingClose (record))
            waits = true;
    });
    return waits;
}

/** The framework's close, once no counted call is left on the instance. */
VstIntPtr closeWhenCallsEnded (AEffect* effect, Vst2InstanceRecord* record)
{
    // Waited for without the turn: a call in flight may take the turn before it ends. A call out
    // in the host's callback is not counted, so a callback that waits for this close does not
    // hold it up.
    if (record != nullptr)
        record->waitForCalls();

    {
        // The editor goes first, as the message thread; every gesture the host heard begin ends
        // (the host's close is a call of its own, on its thread).
        const GuardedCall call;
        const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
        vantorRunAsMessageThread (effect->object, true, [&] { return forward (effect, effEditClose, 0, 0, nullptr, 0.0f); });
        if (record != nullptr)
        {
            record->deferred.hostSets (-1);   // values wait no longer: only the gestures' ends are told
            endOpenGestures (*record, effect);
        }
    }

    // The host hears the ends with nothing held, before the instance goes. A thread telling the
    // instance's calls meanwhile may be out in the host's callback, waiting for this one, and a
    // block may be out in the host's callback too (its time), waiting for a lock the host holds
    // while it closes: the finisher finishes the close once they have left, and the host's close
    // returns now.
    if (record == nullptr)
        return finishClose (effect, record);
    if (! Vst2HostCalls::tellBeforeCloseOrHandOver (effect, *record) || record->blockPath.blocksIn())
    {
        handCloseToFinisher (*record, false);
        return 1;
    }
    return finishClose (effect, record);
}

VstIntPtr close (AEffect* effect)
{
    // A host may close an instance with its editor open: what the musician started in it is
    // finished and told first, as when the host closes the editor, while the instance still
    // takes calls. (Not from inside another call on this thread: that code still runs.)
    if (! insideACallHere())
    {
        onMessageThread (effect, true, [&] { return closeEditorInsideHostCall (effect); });
        Vst2HostCalls::tellWhatWaits (effect);
    }

    Vst2InstanceRecord* record = nullptr;
    {
        const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);
        const auto found = std::find (liveInstances.begin(), liveInstances.end(), effect);
        if (found == liveInstances.end())
            return 0;   // closed already
        liveInstances.erase (found);

        // From here on no new call or block enters the instance.
        record = Vst2InstanceRecord::recordOf (effect);
        if (record != nullptr)
        {
            record->effect.store (nullptr);
            record->blockPath.shut();
        }

        // From inside another call or a block on this thread: the code that called the host still
        // runs on this instance (or on the framework's message loop); the close waits until it
        // has returned. The host's close returns now, so nothing of the instance reaches the host
        // after it: the ends of its gestures are not told.
        if (insideACallHere())
        {
            deferredCloses.push_back ({ std::this_thread::get_id(), effect, record });
            ++deferredClosesOfThisThread;
            if (record != nullptr)
                Vst2HostCalls::closeToHost (*record);
            return 1;
        }
    }
    return closeWhenCallsEnded (effect, record);
}

bool isContentScaleRequest (VstInt32 index, VstIntPtr value) noexcept
{
    constexpr auto fourChars = [] (const char* c)
    { return (VstInt32) (((uint32_t) (uint8_t) c[0] << 24) | ((uint32_t) (uint8_t) c[1] << 16) | ((uint32_t) (uint8_t) c[2] << 8) | (uint8_t) c[3]); };
    return index == fourChars ("PreS") && value == (VstIntPtr) fourChars ("AeCs");
}

/** A dispatcher call, inside the host's call that tells what it made the plug-in say once this
    has returned (see Vst2DispatchGuard::dispatch). */
VstIntPtr dispatchInsideHostCall (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const auto forwardRequest = [&] { return forward (effect, opcode, index, value, ptr, opt); };

    if (Vst2RequestFilter::answeredHere (opcode, ptr))
        return 0;

    switch (opcode)
    {
        case effProcessEvents:
        {
            // Events for a switched-off instance go nowhere: the framework's resume drops what
            // waits for the next block anyway, and none would come to play them meanwhile.
            if (ptr == nullptr)
                return 0;
            const InBlockPath events (effect);
            if (! events.instanceLive())
                return 0;
            runsBlocks = true;
            if (! events.entered())
                return 0;
            return Vst2RequestFilter::forwardEvents (frameworkDispatcher.load (std::memory_order_acquire), effect, index,
                                                     value, static_cast<VstEvents*> (ptr), opt);
        }

        case effEditOpen:
            // The editor's windows close before the framework looks for modal components.
            noteRunsEditor();
            return onMessageThread (effect, true, [&]
                                    {
                                        vantorInstallEditorXErrorHandler();
                                        idleStandIn.start (&standInPass);
                                        return forwardRequest();
                                    });

        case effEditClose:
            noteRunsEditor();
            return onMessageThread (effect, true, [&] { return closeEditorInsideHostCall (effect); });

        case effGetChunk:
            return takeState (effect, index, ptr);

        case effSetChunk:
            return setState (effect, index, value, ptr, opt);

        case effEditGetRect:
            // The framework makes the editor here already, and parks its message thread.
            noteRunsEditor();
            return onMessageThread (effect, false, [&]
                                    {
                                        idleStandIn.start (&standInPass);
                                        return forwardRequest();
                                    });

        case effEditIdle:
            // Dispatched here rather than by the framework, whose idle call only returns once the
            // queue is empty: one call handles what waited as it began (see
            // vantorDispatchWaitingMessages).
            noteRunsEditor();
            idleStandIn.noteIdleCall();
            return onMessageThread (effect, false, []
                                    {
                                        vantorDispatchWaitingMessages();
                                        return (std::intptr_t) 0;
                                    });

        case effVendorSpecific:
            // The host's display scale resizes the editor.
            if (isContentScaleRequest (index, value))
                return onMessageThread (effect, false, forwardRequest);
            break;

        case effMainsChanged:
        case effSetSampleRate:
        case effSetBlockSize:
            return switchCall (effect, opcode, value, opt);

        case effClose:
            return close (effect);

        case effGetParamDisplay:
        {
            // Inside a told callback of this parameter the host reads the text of the value that
            // callback stands for.
            const InstanceCall call (effect);
            if (! call.entered())
                return 0;
            if (float told = 0.0f; Vst2HostCalls::valueToldHere (effect, index, told)
                                   && vantorParameterText (effect->object, index, told, static_cast<char*> (ptr)))
                return 0;
            return forwardRequest();
        }

        default:
            break;
    }

    const InstanceCall call (effect);
    return call.entered() ? forwardRequest() : 0;
}
} // namespace

AEffect* Vst2DispatchGuard::install (AEffect* effect) noexcept
{
    if (effect == nullptr || effect->dispatcher == &Vst2DispatchGuard::dispatch || effect->dispatcher == nullptr)
        return effect;

    auto expected = static_cast<AEffectDispatcherProc> (nullptr);
    if (! frameworkDispatcher.compare_exchange_strong (expected, effect->dispatcher, std::memory_order_acq_rel)
        && expected != effect->dispatcher)
        return effect;   // not the dispatcher the guard forwards to: better unguarded than misrouted

    effect->dispatcher = &Vst2DispatchGuard::dispatch;
    outputChannels.store (std::max (0, effect->numOutputs), std::memory_order_relaxed);

    // The other functions of the framework's client are one for all instances too.
    const auto wrap = [] (auto& field, auto& framework, auto guarded)
    {
        if (field == nullptr || field == guarded)
            return;
        framework.store (field, std::memory_order_release);
        field = guarded;
    };
    wrap (effect->setParameter, frameworkSetParameter, &Vst2DispatchGuard::setParameter);
    wrap (effect->getParameter, frameworkGetParameter, &Vst2DispatchGuard::getParameter);
    wrap (effect->processReplacing, frameworkProcess, &Vst2DispatchGuard::processReplacing);
    wrap (effect->processDoubleReplacing, frameworkProcessDouble, &Vst2DispatchGuard::processDoubleReplacing);
    Vst2HostCalls::setValueReader (frameworkGetParameter.load (std::memory_order_acquire));
    return effect;
}

// Each of the host's calls below is a HostCall first: as it ends, once everything the call took
// has been let go, it tells the host what the call made the plug-in say (see Vst2HostCalls).

void Vst2DispatchGuard::setParameter (AEffect* effect, VstInt32 index, float value)
{
    const HostCall hostCall (CallKind::parameter, nullptr);
    const InstanceCall call (effect);
    if (! call.entered())
        return;

    // The host's own set has the last word: a report of the parameter still waiting is older
    // than it, and is not told after it. (Dropped before the value changes: a report the
    // musician makes meanwhile is told, with the value the plug-in then holds.)
    call.instance()->deferred.hostSets (index);

    // A host that stores values as text sets them again on reopening, rounded: a value that is
    // the plug-in's own to the digits the host kept is that value, and changes nothing.
    if (Vst2HostCalls::sameToStoredDigits (frameworkGetParameter.load (std::memory_order_acquire) (effect, index), value))
        return;

    frameworkSetParameter.load (std::memory_order_acquire) (effect, index, value);
}

float Vst2DispatchGuard::getParameter (AEffect* effect, VstInt32 index)
{
    const HostCall hostCall (CallKind::parameter, nullptr);
    const InstanceCall call (effect);
    if (! call.entered())
        return 0.0f;

    // Inside a told callback of this parameter the host reads what that callback stands for.
    if (float told = 0.0f; Vst2HostCalls::valueToldHere (effect, index, told))
        return told;
    return frameworkGetParameter.load (std::memory_order_acquire) (effect, index);
}

void Vst2DispatchGuard::processReplacing (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    renderBlock (effect, inputs, outputs, sampleFrames, frameworkProcess);
}

void Vst2DispatchGuard::processDoubleReplacing (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames)
{
    renderBlock (effect, inputs, outputs, sampleFrames, frameworkProcessDouble);
}

VstIntPtr Vst2DispatchGuard::dispatch (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                       VstIntPtr value, void* ptr, float opt)
{
    const StateTakeOnThisThread take (opcode == effGetChunk);
    // The block's events come on the audio thread: no place for the host to redraw or resize.
    const HostCall hostCall (opcode == effProcessEvents ? CallKind::block : CallKind::takesUpdates, effect);
    return dispatchInsideHostCall (effect, opcode, index, value, ptr, opt);
}

// The names hosts look up. The framework's client exports the same two names under its own
// entry (renamed, and its "main" weak), so these are the ones a host finds.
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host);
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    // Without a callback there is no host to ask anything (the framework would call it at once).
    if (host == nullptr)
        return nullptr;

    InstanceCall::whenOutermostCallEnds (&runDeferredClosesOnceOutermost);
    Vst2HostCalls::setGuardHooks ({ &holdsWhatTheHostMayWaitFor, &rendersBlocksHere, &tellEditorSize });
    Vst2Finisher::setPass (&finisherPass);

    // The host's version is asked now, with nothing held: the framework asks for it under the turn.
    const Vst2HostCalls::EntryCall entry (host);
    const GuardedCall call;
    const std::lock_guard<MessageThreadLock> turn (messageThreadTurn);

    // Every instance is made with the guard's callback in front of its host's own, whichever
    // callback function made it (a process may hold several hosts, or a plug-in chainer).
    const auto make = [&] { return Vst2DispatchGuard::install (vantorFrameworkVstEntry (&Vst2HostCalls::guardedHost)); };
    HostReportMute::setDisplayRequest (&Vst2HostCalls::requestHostDisplayUpdate);

    // With other instances open the framework lives on, and an editor of theirs may have handed
    // the message thread to a host thread: the new instance is built as the message thread. The
    // first instance starts the framework, whose entry makes its caller the message thread.
    AEffect* effect = nullptr;
    if (openInstances > 0)
        vantorRunAsMessageThread (nullptr, false, [&]
                                  {
                                      effect = make();
                                      return (std::intptr_t) 0;
                                  });
    else
        effect = make();

    if (effect != nullptr)
    {
        ++openInstances;
        liveInstances.push_back (effect);
        Vst2InstanceRecord::claim (effect, host);
    }
    return effect;
}

// Older hosts look for "main", which C++ cannot name directly.
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host) asm ("main");
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host)
{
    return VSTPluginMain (host);
}
