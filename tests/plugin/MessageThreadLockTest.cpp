// The turn to be the framework's message thread: handed over in the order asked, so a thread that
// takes it back to back cannot keep a waiting editor call out; a wait with a limit gives its place
// up; the holder takes it again at once.
#include "plugin/MessageThreadLock.h"
#include "tests/PollUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;

bool someoneQueues (MessageThreadLock& lock)
{
    return vantor::test::pollUntil ([&] { return lock.anyoneWaits(); }, std::chrono::seconds (20), 1ms);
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

TEST (MessageThreadLock, AWaitWithALimitGivesItsPlaceUpAndTheTurnStaysFreeForOthers)
{
    MessageThreadLock lock;
    lock.lock();
    bool got = true;
    std::thread impatient ([&] { got = lock.try_lock_for (30ms); });
    impatient.join();
    EXPECT_FALSE (got);
    EXPECT_FALSE (lock.anyoneWaits()) << "the place in the queue stayed after the wait gave up";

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
    EXPECT_TRUE (lock.try_lock_for (0ms));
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
    for (int held = 4; held > 1; --held)
    {
        lock.unlock();
        EXPECT_FALSE (tryElsewhere()) << "free with " << held - 1 << " takes still held";
    }
    lock.unlock();
    EXPECT_FALSE (lock.heldByThisThread());
    EXPECT_TRUE (tryElsewhere());
}

// The holder is out in the host's callback, and the host there waits for the very thread that
// waits for the turn (a worker it hands the state to and joins). The waiter gives up once the
// holder has been out for its limit, long before its own.
TEST (MessageThreadLock, AWaiterGivesUpOnceTheHolderHasBeenOutForItsLimit)
{
    MessageThreadLock lock;
    lock.lock();
    lock.callsOut();

    std::atomic<bool> done { false }, got { false };
    std::thread worker ([&]
    {
        got = lock.try_lock_for (std::chrono::seconds (60), 10ms);
        if (got)
            lock.unlock();
        done = true;
    });
    EXPECT_TRUE (vantor::test::pollUntil ([&] { return done.load(); }, std::chrono::seconds (20), 1ms))
        << "the waiter waited on while the holder was out waiting for it";

    lock.isBack();
    lock.unlock();
    worker.join();
    EXPECT_FALSE (got);

    // Back from the host, the holder keeps waiters waiting as ever.
    lock.lock();
    lock.callsOut();
    lock.isBack();
    std::thread patient ([&]
    {
        got = lock.try_lock_for (std::chrono::seconds (60), 10ms);
        if (got)
            lock.unlock();
    });
    ASSERT_TRUE (someoneQueues (lock));
    std::this_thread::sleep_for (50ms);
    lock.unlock();
    patient.join();
    EXPECT_TRUE (got);
}
