#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

/** What one instance has to tell its host, and what the host has heard of its gestures.

    A host's callback may touch its windows and its project, and may wait for other threads of
    the host's or for its own locks. So the plug-in calls it only from a thread inside a call of
    the host's, and only once that call has let go of everything the plug-in and the framework
    hold (see Vst2HostCalls). Every callback is kept here first, whatever the thread, and told
    then: by the call it was made in, as that call ends, or, when it came from outside the host's
    calls (a timer of the framework's own message thread once the editor has closed, a pass of
    the guard's stand-in for a host that sends no idle calls), by the host's next call into the
    instance, once:

      - parameter reports and gestures, per parameter and in their order: a gesture's beginning,
        the newest value, the gesture's end. A host records touch automation between a beginning
        and its end: a lost beginning records nothing, a lost end leaves the control touched for
        good. So the host hears every gesture whole: a beginning once (a second one while it is
        open continues it), an end only after its beginning, and a gesture that began and ended
        while waiting as its beginning, its newest value and its end. A gesture that begins
        again while the last one's end waits is a gesture of its own, told after that end (a
        third while both wait goes on with the second);
      - display and I/O updates: one each, however many were asked for;
      - the editor's window size: the newest request, which counts as granted until the host
        answers it.

    What a host reads inside a told callback is what that callback stands for: a gesture's
    beginning is told with the parameter's value as it was kept (the value at the press, before
    the drag moved it), its end with the value the gesture ended on, a value as the plug-in holds
    it when told. A host that records touch automation reads the value in its beginning callback
    and starts the recorded touch there.

    One thread tells an instance's calls at a time (startTelling), so the gestures the host heard
    stay paired whichever threads kept them. A host's own set of a parameter has the last word: a
    value of it still waiting is not told after it.

    Every other call gets the plainest answer and is not kept: a question (the host's time, its
    process level, what it can do) answered now is worth nothing later.

    Keeping and telling take a few atomic steps and allocate nothing, on any thread, and no
    thread ever waits for another. Only reset() allocates. Nothing here calls the host but the
    `host` functions its callers pass in, holding only the telling mark, which no thread waits
    for. */
class DeferredHostCalls
{
public:
    /** Room for `numParams` parameters, with nothing waiting and no gesture open. Not while
        another thread keeps or tells (the guard calls it while it opens the instance). */
    void reset (int numParams);

    /** Nothing waits any more (the instance closes: its host hears nothing after that). The
        gestures the host heard open stay as they are. */
    void clear() noexcept;

    /** Whether `opcode` is a parameter call: a value, or a gesture's beginning or end. */
    static bool isParameterCall (VstInt32 opcode) noexcept
    {
        return opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit;
    }

    /** Whether `opcode` is a call kept here: a parameter call, a display or I/O update, or the
        editor's size. */
    static bool isKept (VstInt32 opcode) noexcept
    {
        return isParameterCall (opcode) || opcode == audioMasterUpdateDisplay || opcode == audioMasterIOChanged
               || opcode == audioMasterSizeWindow;
    }

    /** Keeps a call the plug-in made (see isKept), and returns the answer the plug-in gets for
        it now. For a gesture's beginning or end, `opt` is the parameter's value as the call is
        made (the framework passes none): the value the host reads inside that callback. */
    VstIntPtr keep (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept;

    /** The answer to a call that is neither kept nor made: the plainest one. */
    static VstIntPtr plainAnswer (VstInt32 opcode, void* ptr) noexcept;

    /** The host sets parameter `index` itself (or, with -1, every parameter): a value of it that
        still waits is not told. */
    void hostSets (int index) noexcept;

    /** Every gesture the host heard begin, or whose beginning waits, ends: the editor that made
        it has gone (its button may still be down). Told with what waits, each end standing for
        `valueOf (index)`, the parameter's value now. */
    template <typename ValueOf>
    void endOpenGestures (ValueOf&& valueOf) noexcept
    {
        for (int i = 0; i < numParams; ++i)
            if ((flags[(size_t) i].load (std::memory_order_acquire) & (beginWaits | openAtHost | reopenWaits)) != 0)
                keepParameterCall (audioMasterEndEdit, i, valueOf (i));
    }

    bool anythingWaits() const noexcept { return parametersWait() || updatesWait(); }
    bool parametersWait() const noexcept { return waitingParameters.load (std::memory_order_acquire) > 0; }
    bool updatesWait() const noexcept
    {
        return displayWaits.load (std::memory_order_acquire) || ioWaits.load (std::memory_order_acquire)
               || sizeRequestWaits();
    }
    bool sizeRequestWaits() const noexcept { return sizeWaits.load (std::memory_order_acquire); }

    /** Whether this thread tells the waiting calls now: one thread at a time, so that each
        parameter's calls reach the host in their order. A thread that finds another one telling
        leaves what it kept to that one (which goes on until nothing waits) or to the next call.
        The mark is no lock: nothing ever waits for it. */
    bool startTelling() noexcept
    {
        if (telling.test_and_set (std::memory_order_acquire))
            return false;
        teller.store (std::this_thread::get_id(), std::memory_order_relaxed);
        return true;
    }
    void endTelling() noexcept
    {
        teller.store ({}, std::memory_order_relaxed);
        telling.clear (std::memory_order_release);
    }

    /** Whether this thread holds the telling mark further up its stack: the host called in from
        inside one of the callbacks this thread tells. */
    bool tellingOnThisThread() const noexcept { return teller.load (std::memory_order_relaxed) == std::this_thread::get_id(); }

    /** For a close the host makes from inside one of the callbacks this thread tells (see
        tellingOnThisThread): ends, through `host`, every gesture the host has heard begin, the
        one whose callback is under way included, and tells the rest that waits (the close's
        other ends, as kept). The telling further up the stack then finds nothing of it to tell.
        `valueOf (index)` is the parameter's value now. */
    template <typename HostCall, typename ValueOf>
    void endGesturesInsideTelling (HostCall&& host, ValueOf&& valueOf)
    {
        const auto flight = inFlight.load (std::memory_order_acquire);
        const int index = flight >= 0 ? (flight >> 1) : -1;
        if (index >= 0 && index < numParams)
        {
            // Whatever the telling further up had still to tell of it goes; the host hears one end
            // if it has heard a beginning without one.
            update (index, [] (std::uint8_t f) { return (std::uint8_t) (f & ~(waiting | openAtHost)); });
            if ((flight & 1) != 0)
                host (audioMasterEndEdit, index, valueOf (index));
        }
        tellHeldParameters (host);
    }

    /** Which of the waiting parameter calls a telling may tell. The thread that renders blocks
        is no place for a gesture's beginning or end (a host may open an undo step there): it
        tells only values whose gesture's beginning the host has heard, and what else waits
        stays for a call on another thread. */
    enum class Reach { everything, valuesOnly };

    /** The value a waiting value of a gesture still open stands for: the one kept, or as the
        caller's `valueNow (index, kept)` has it (the plug-in's value as it is told). */
    static float keptValue (int, float kept) noexcept { return kept; }

    /** Tells the waiting parameter calls through `host` (as above), with the telling mark held
        (startTelling): parameter `first` first, then the others in parameter order, over again
        while calls kept meanwhile wait. `host` gets each call's opcode, index and the value that
        call stands for (see the class's notes): a value of a gesture that has ended stands for
        the value it ended on, any other for `valueNow`'s. Safe on the audio thread. */
    template <typename HostCall, typename ValueNow = float (*) (int, float) noexcept>
    void tellHeldParameters (HostCall&& host, int first = -1, Reach reach = Reach::everything, ValueNow&& valueNow = &keptValue)
    {
        if (reach == Reach::valuesOnly)
        {
            // One sweep: the beginnings and ends left behind keep parametersWait() true.
            for (int i = 0; i < numParams && parametersWait(); ++i)
                tellValueOnly (i, host, valueNow);
            return;
        }
        if (first >= 0 && first < numParams)
            tellParameter (first, host, valueNow);
        for (int sweep = 0; sweep < maxSweeps && parametersWait(); ++sweep)
            for (int i = 0; i < numParams && parametersWait(); ++i)
                tellParameter (i, host, valueNow);
    }

    /** As tellHeldParameters, taking the telling mark for the while; returns at once when
        another thread is telling. */
    template <typename HostCall>
    void tellParameters (HostCall&& host, int first = -1, Reach reach = Reach::everything)
    {
        if (! parametersWait() || ! startTelling())
            return;
        tellHeldParameters (host, first, reach);
        endTelling();
    }

    /** Tells a waiting display update and I/O update through `host` (as above). */
    template <typename HostCall>
    void tellUpdates (HostCall&& host)
    {
        if (displayWaits.exchange (false, std::memory_order_acq_rel))
            host (audioMasterUpdateDisplay, 0, 0.0f);
        if (ioWaits.exchange (false, std::memory_order_acq_rel))
            host (audioMasterIOChanged, 0, 0.0f);
    }

    /** The editor's newest waiting size request, taken: false when none waits. */
    bool takeSize (int& width, int& height) noexcept;

private:
    // Per parameter: what waits, in the order it is told, and whether the host heard a gesture
    // begin that has not ended.
    // With `reopenWaits`, a new gesture begins after the waiting end: its value and end wait in
    // `value2Waits` and `end2Waits`.
    static constexpr std::uint8_t beginWaits = 1, valueWaits = 2, endWaits = 4, openAtHost = 8;
    static constexpr std::uint8_t reopenWaits = 16, value2Waits = 32, end2Waits = 64;
    static constexpr std::uint8_t waiting = beginWaits | valueWaits | endWaits | reopenWaits | value2Waits | end2Waits;
    static constexpr std::uint8_t anyValueWaits = valueWaits | value2Waits;

    // Sweeps of one telling: calls kept while the host's callbacks run (by other threads, or by
    // calls the host makes from inside them) are told in the same call, without running on for
    // good beside a thread that keeps calls without pause.
    static constexpr int maxSweeps = 4;

    void keepParameterCall (VstInt32 opcode, VstInt32 index, float value) noexcept;
    void storeGestureValue (int index, int slot, float value) noexcept;

    /** Changes parameter `index`'s flags by `change` (old flags to new), counting the
        parameters with something waiting; returns the flags it replaced. `beforeCommit` (old
        flags, new flags) runs before each try to store them. */
    template <typename Change, typename BeforeCommit = void (*) (std::uint8_t, std::uint8_t)>
    std::uint8_t update (int index, Change&& change, BeforeCommit&& beforeCommit = [] (std::uint8_t, std::uint8_t) {}) noexcept
    {
        auto& f = flags[(size_t) index];
        auto before = f.load (std::memory_order_acquire);
        for (;;)
        {
            beforeCommit (before, change (before));
            if (f.compare_exchange_weak (before, change (before), std::memory_order_acq_rel, std::memory_order_acquire))
                break;
        }
        const bool waitedBefore = (before & waiting) != 0, waitsNow = (change (before) & waiting) != 0;
        if (waitsNow && ! waitedBefore)
            waitingParameters.fetch_add (1, std::memory_order_acq_rel);
        else if (waitedBefore && ! waitsNow)
            waitingParameters.fetch_sub (1, std::memory_order_acq_rel);
        return before;
    }

    template <typename HostCall, typename ValueNow>
    void tellParameter (int index, HostCall& host, ValueNow& valueNow)
    {
        if ((flags[(size_t) index].load (std::memory_order_acquire) & waiting) == 0)
            return;

        const auto taken = update (index, [] (std::uint8_t f)
        {
            // Open at the host after the calls told: the last beginning or end told decides.
            const bool open = (f & (reopenWaits | end2Waits)) != 0 ? (f & end2Waits) == 0
                            : (f & endWaits) != 0                 ? false
                                                                  : (f & (beginWaits | openAtHost)) != 0;
            return (std::uint8_t) ((f & ~(waiting | openAtHost)) | (open ? openAtHost : 0));
        });

        // The host's view of the gesture, call by call, for a close from inside one of them.
        bool heardOpen = (taken & openAtHost) != 0;
        for (const auto& [bit, opcode, slot] : tellingOrder)
            if ((taken & bit) != 0)
            {
                heardOpen = opcode == audioMasterBeginEdit ? true : opcode == audioMasterEndEdit ? false : heardOpen;
                inFlight.store (index * 2 + (heardOpen ? 1 : 0), std::memory_order_release);
                host (opcode, index, valueTold (index, slot, taken, valueNow));
            }
        inFlight.store (-1, std::memory_order_release);
    }

    /** The value a call of parameter `index` stands for, told from the flags `taken`. */
    template <typename ValueNow>
    float valueTold (int index, int slot, std::uint8_t taken, ValueNow& valueNow) const
    {
        // A value of a gesture that ended while waiting is the value it ended on; one of a
        // gesture still open is the value as it is when told (newer than the one kept, if the
        // host's callbacks made one).
        if (slot == firstValue && (taken & endWaits) != 0)
            slot = firstEnd;
        else if (slot == secondValue && (taken & end2Waits) != 0)
            slot = secondEnd;
        if (slot == firstValue || slot == secondValue)
            return valueNow (index, values[(size_t) index].load (std::memory_order_acquire));
        return gestureValues[(size_t) (index * slotsPerParameter + slot)].load (std::memory_order_acquire);
    }

    /** Tells parameter `index`'s waiting value if the host has heard its gesture's beginning
        (or it belongs to none); leaves everything else waiting. */
    template <typename HostCall, typename ValueNow>
    void tellValueOnly (int index, HostCall& host, ValueNow& valueNow)
    {
        const auto f = flags[(size_t) index].load (std::memory_order_acquire);
        if ((f & valueWaits) == 0 || (f & beginWaits) != 0)
            return;

        const auto taken = update (index, [] (std::uint8_t g)
                                   { return (g & beginWaits) != 0 ? g : (std::uint8_t) (g & ~valueWaits); });
        if ((taken & valueWaits) != 0 && (taken & beginWaits) == 0)
        {
            inFlight.store (index * 2 + ((taken & openAtHost) != 0 ? 1 : 0), std::memory_order_release);
            host (audioMasterAutomate, index, valueTold (index, firstValue, taken, valueNow));
            inFlight.store (-1, std::memory_order_release);
        }
    }

    // The value slots of a parameter's gestures: the first gesture's beginning and end, and those
    // of the one begun again after its end. A gesture's values are no slot of their own: the
    // newest value kept (or its end's).
    enum GestureSlot : int { firstBegin, firstEnd, secondBegin, secondEnd, slotsPerParameter, firstValue, secondValue };

    // A parameter's waiting calls in the order they are told, with the slot of the value each
    // stands for (none: the value as the plug-in holds it): the first gesture, then the one begun
    // again after its end.
    struct TellingStep
    {
        std::uint8_t bit;
        VstInt32 opcode;
        int slot;
    };
    static constexpr TellingStep tellingOrder[] {
        { beginWaits, audioMasterBeginEdit, firstBegin },   { valueWaits, audioMasterAutomate, firstValue },
        { endWaits, audioMasterEndEdit, firstEnd },         { reopenWaits, audioMasterBeginEdit, secondBegin },
        { value2Waits, audioMasterAutomate, secondValue },  { end2Waits, audioMasterEndEdit, secondEnd }
    };

    int numParams = 0;
    std::unique_ptr<std::atomic<float>[]> values;
    std::unique_ptr<std::atomic<float>[]> gestureValues;   // slotsPerParameter per parameter
    std::unique_ptr<std::atomic<std::uint8_t>[]> flags;
    std::atomic<int> waitingParameters { 0 };     // parameters with something waiting (briefly off by one)
    std::atomic_flag telling = ATOMIC_FLAG_INIT;  // one thread tells at a time, so each parameter's calls stay in order
    std::atomic<std::thread::id> teller {};       // the thread holding `telling`
    // The parameter whose call the teller is making (index * 2, plus 1 where the host, with this
    // call, has heard its gesture begin and not end), or -1.
    std::atomic<int> inFlight { -1 };
    std::atomic<bool> displayWaits { false }, ioWaits { false }, sizeWaits { false };
    std::atomic<std::int64_t> size { 0 };         // width in the high half, height in the low
};
