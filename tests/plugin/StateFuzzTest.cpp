// A short, bounded pass of the state fuzzer: damaged chunks never crash the restore, never leave
// a non-finite or out-of-range value behind, and an unreadable chunk changes nothing.
#include <gtest/gtest.h>
#include "tools/vantor-state-fuzz/StateFuzzer.h"

TEST (StateFuzzTest, DamagedChunksAreSurvived)
{
    VantorAudioProcessor p;
    p.prepareToPlay (48000.0, 256);

    StateFuzzer fuzzer (p.getXmlStateForSaveingPreset(), 20240611);
    for (int n = 0; n < 120; ++n)
    {
        fuzzer.shuffleLocks (p);
        const auto chunk = fuzzer.nextChunk();
        const auto problem = StateFuzzer::restoreAndCheck (p, chunk, n % 20 == 0);
        ASSERT_TRUE (problem.isEmpty()) << "input " << n << ": " << problem;
    }
}
