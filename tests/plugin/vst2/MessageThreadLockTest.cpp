// The turn to be the framework's message thread: handed over in the order asked, so a thread that
// takes it back to back cannot keep a waiting editor call out; a try never queues; the holder
// takes it again at once.
#include "plugin/vst2/MessageThreadLock.h"
#include "tests/PollUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

bool someoneQueues (MessageThreadLock& lock)
{
    return vantor::test::pollUntil ([&] { return lock.waiters() > 0; }, std::chrono::seconds (20), 1ms);
}
} // namespace

TEST (MessageThreadLock, AThreadAskingAgainAtOnceGoesBehindTheOneThatWaits)
{
    MessageThreadLock lock;
    std::mutex logLock;
    std::string order;
    const auto log = [&] (char who) { const std::lock_guard<std::mutex> g (logLock); order += who; };

    lock.lock();
    std::thread waiting ([&]
    {
        lock.lock();
        log ('W');
        lock.unlock();
    });
    ASSERT_TRUE (someoneQueues (lock));

    // Back to back: given up and asked for again at once, as a host taking the state in a loop.
    for (int round = 0; round < 3; ++round)
    {
        lock.unlock();
        lock.lock();
        log ('T');
    }
    lock.unlock();
    waiting.join();
    EXPECT_EQ (order, "WTTT");
}

// Three threads ask while the turn is held, one after another: each gets it in the order it
// asked, however the scheduler wakes them.
TEST (MessageThreadLock, WaitersGetTheTurnInTheOrderTheyAsked)
{
    MessageThreadLock lock;
    std::mutex logLock;
    std::string order;

    lock.lock();
    std::vector<std::thread> waiters;
    for (const char who : std::string ("ABC"))
    {
        waiters.emplace_back ([&, who]
        {
            lock.lock();
            {
                const std::lock_guard<std::mutex> g (logLock);
                order += who;
            }
            lock.unlock();
        });
        // The next one asks only once this one waits in the queue.
        ASSERT_TRUE (vantor::test::pollUntil ([&] { return lock.waiters() == (int) waiters.size(); }, std::chrono::seconds (20), 1ms));
    }
    lock.unlock();
    for (auto& w : waiters)
        w.join();
    EXPECT_EQ (order, "ABC");
}

TEST (MessageThreadLock, ATryNeverQueuesAndFindsTheTurnTakenWhileSomeoneWaits)
{
    MessageThreadLock lock;
    lock.lock();
    bool got = true;

    // Someone else waits: the turn is not free for a try, even between two holders.
    std::thread waiting ([&] { lock.lock(); lock.unlock(); });
    ASSERT_TRUE (someoneQueues (lock));
    std::thread trying ([&] { got = lock.try_lock(); });
    trying.join();
    EXPECT_FALSE (got);
    lock.unlock();
    waiting.join();

    std::thread later ([&]
    {
        got = lock.try_lock();
        if (got)
            lock.unlock();
    });
    later.join();
    EXPECT_TRUE (got) << "the turn stayed taken after its holders let it go";
}

TEST (MessageThreadLock, TheHolderTakesItAgainAtOnceAndGivesItUpWithItsLastUnlock)
{
    MessageThreadLock lock;
    lock.lock();
    EXPECT_TRUE (lock.try_lock());
    lock.lock();
    EXPECT_TRUE (lock.heldByThisThread());

    bool got = true;
    const auto tryElsewhere = [&]
    {
        std::thread other ([&]
        {
            got = lock.try_lock();
            if (got)
                lock.unlock();
        });
        other.join();
        return got;
    };
    for (int held = 3; held > 1; --held)
    {
        lock.unlock();
        EXPECT_FALSE (tryElsewhere()) << "free with " << held - 1 << " takes still held";
    }
    lock.unlock();
    EXPECT_FALSE (lock.heldByThisThread());
    EXPECT_TRUE (tryElsewhere());
}
