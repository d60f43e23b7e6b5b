// The dynamics units' display list: the audio side never waits for a reader.
#include "fx/FxLevelList.h"

#include <gtest/gtest.h>

#include <thread>

TEST (FxLevelList, AppendWhileAReaderHoldsTheListKeepsTheLargestLevelForTheNextBlock)
{
    FxLevelList list;
    juce::WaitableEvent held, release;
    std::thread reader ([&] {
        const juce::ScopedLock sl (list.getLock());
        held.signal();
        release.wait (10000);
    });
    ASSERT_TRUE (held.wait (10000));

    // Without the try-lock these would wait for the reader and the test would hang.
    list.append (0.2f);
    list.append (0.7f);
    list.append (0.4f);
    release.signal();
    reader.join();

    EXPECT_EQ (list.size(), 0);
    list.append (0.1f);
    std::array<float, FxLevelList::capacity> levels {};
    ASSERT_EQ (list.takeLevels (levels.data(), (int) levels.size()), 2);
    EXPECT_EQ (levels[0], 0.7f);
    EXPECT_EQ (levels[1], 0.1f);

    // Nothing missed: nothing extra.
    list.append (0.3f);
    EXPECT_EQ (list.takeLevels (levels.data(), (int) levels.size()), 1);
}
