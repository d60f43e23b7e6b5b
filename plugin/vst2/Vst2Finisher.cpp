#include "plugin/vst2/Vst2Finisher.h"

#include <dlfcn.h>

#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
constexpr auto passPeriod = std::chrono::milliseconds (1);

std::atomic<bool (*)()> guardPass { nullptr };
std::atomic<bool> running { false };
std::atomic<unsigned> wakes { 0 };

void run();

/** Keeps the library that holds this code loaded for the rest of the process. */
void keepLibraryLoaded()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        Dl_info info {};
        if (dladdr (reinterpret_cast<void*> (&run), &info) != 0 && info.dli_fname != nullptr)
            dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);   // never closed
    });
}

void run()
{
    for (;;)
    {
        const auto seen = wakes.load();
        const auto pass = guardPass.load (std::memory_order_acquire);
        if (pass != nullptr && pass())
        {
            std::this_thread::sleep_for (passPeriod);
            continue;
        }

        // Nothing waits. A wake after the pass looked is either seen here, or finds the thread
        // stopped and starts it anew (both sequentially consistent).
        running.store (false);
        if (wakes.load() == seen || running.exchange (true))
            return;
    }
}
} // namespace

void Vst2Finisher::setPass (bool (*pass)()) noexcept
{
    bool (*expected)() = nullptr;
    guardPass.compare_exchange_strong (expected, pass, std::memory_order_acq_rel);
}

void Vst2Finisher::wake() noexcept
{
    wakes.fetch_add (1);
    if (running.exchange (true))
        return;

    keepLibraryLoaded();
    try
    {
        std::thread (&run).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had now: the next wake tries again.
        running.store (false);
    }
}
