#include "plugin/vst2/IdleStandIn.h"

IdleStandIn::~IdleStandIn()
{
    // A host that quits without closing its instances leaves it running: it is stopped as the
    // library goes, not left for std::thread to end the process.
    stopRequested.store (true);
    if (thread.joinable())
        thread.join();
}

void IdleStandIn::start (void (*pass)())
{
    if (thread.joinable())
        return;
    noteIdleCall();
    stopRequested.store (false);
    thread = std::thread ([this, pass] { run (pass); });
}

void IdleStandIn::stop()
{
    if (! thread.joinable())
        return;
    stopRequested.store (true);
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void IdleStandIn::run (void (*pass)())
{
    const auto missingAfter = std::chrono::duration_cast<std::chrono::steady_clock::duration> (idleCallsMissingAfter).count();

    while (! stopRequested.load())
    {
        std::this_thread::sleep_for (period);
        if (nowTicks() - lastIdleCall.load() >= missingAfter)
            pass();
    }
}
