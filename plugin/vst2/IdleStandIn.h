#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

/** Stands in for the idle calls of a host that sends none.

    While an editor exists the framework's message thread is parked and messages (paints, timers,
    the editor's polling) run only inside the host's editor and idle calls: a host that never
    sends idle calls would get an editor that never paints. So from the first editor call on, a
    thread of its own runs a pass (the guard's: the messages that wait, as the message thread)
    whenever no idle call has come for `idleCallsMissingAfter`. Once idle calls come again it
    stands aside.

    Threads: noteIdleCall on any host thread (one atomic store); start and stop under the guard's
    message-thread turn. The stand-in's own thread only ever tries the turn (see the guard's
    pass), so it never holds up a host thread beyond one pass, and stopping it under the turn
    (the last close) cannot deadlock: stop() waits for the thread to end its pass. Locks held when
    it calls the host: it never does; what its passes have to tell waits for the host's next
    call (see Vst2HostCalls). */
class IdleStandIn
{
public:
    static constexpr auto idleCallsMissingAfter = std::chrono::milliseconds (200);
    static constexpr auto period = std::chrono::milliseconds (10);

    ~IdleStandIn();

    /** The host sent an idle call now. */
    void noteIdleCall() noexcept { lastIdleCall.store (nowTicks()); }

    /** Starts the thread that runs `pass` unless it runs. */
    void start (void (*pass)());

    /** Stops the thread (detached if called from its own pass: a host closed the last instance
        from a callback of it). */
    void stop();

    /** Whether the thread is being stopped: a pass that finds it so does nothing. */
    bool stopping() const noexcept { return stopRequested.load(); }

private:
    static std::int64_t nowTicks() noexcept { return std::chrono::steady_clock::now().time_since_epoch().count(); }
    void run (void (*pass)());

    std::thread thread;
    std::atomic<bool> stopRequested { false };
    std::atomic<std::int64_t> lastIdleCall { 0 };
};
