/*
 * Checks the simulated host timeline that hands musical positions to a plug-in. Each test
 * configures rate, tempo and play state, calls restart, moves on with advance and reads the result
 * through timeInfo. The transport keeps its position between calls, and the first timeInfo after a
 * restart differs from later ones, so the order of calls matters.
 */
#include "tools/vantor-render/HostTransport.h"

#include <gtest/gtest.h>

namespace vantor::render
{
namespace v = vantor::render::vst2;

namespace
{
// The clock and SMPTE bits are left out: the stopped test below asks for them and expects them
// back unset.
constexpr std::int64_t allValidBits = v::kVstPpqPosValid | v::kVstTempoValid | v::kVstBarsValid
                                      | v::kVstTimeSigValid | v::kVstNanosValid;
}

TEST (RenderHostTransport, PlayingTimelineGivesMusicalPositions)
{
    HostTransport t;
    t.configure (48000.0, 120.0, true);
    t.restart();

    auto first = t.timeInfo (allValidBits);
    EXPECT_EQ (first.samplePos, 0.0);
    EXPECT_EQ (first.sampleRate, 48000.0);
    EXPECT_EQ (first.flags & v::kVstTransportPlaying, v::kVstTransportPlaying);
    EXPECT_EQ (first.flags & v::kVstTransportChanged, v::kVstTransportChanged);
    EXPECT_EQ (first.flags & allValidBits, allValidBits);
    EXPECT_GT (first.nanoSeconds, 0.0);

    // 2.5 s at 120 BPM: five quarter notes, in the second 4/4 bar.
    for (int i = 0; i < 250; ++i)
        t.advance (480);

    const auto later = t.timeInfo (allValidBits);
    EXPECT_EQ (later.samplePos, 120000.0);
    EXPECT_DOUBLE_EQ (later.ppqPos, 5.0);
    EXPECT_DOUBLE_EQ (later.barStartPos, 4.0);
    EXPECT_DOUBLE_EQ (later.tempo, 120.0);
    EXPECT_EQ (later.timeSigNumerator, 4);
    EXPECT_EQ (later.timeSigDenominator, 4);
    EXPECT_EQ (later.flags & v::kVstTransportChanged, 0) << "only the first answer reports the change";

    // restart has to rewind the position and also arm the changed flag again, which the previous
    // timeInfo call found cleared.
    t.restart();
    const auto again = t.timeInfo (allValidBits);
    EXPECT_EQ (again.samplePos, 0.0);
    EXPECT_EQ (again.flags & v::kVstTransportChanged, v::kVstTransportChanged);
}

TEST (RenderHostTransport, StoppedTransportStaysPutAndValidBitsFollowTheFilter)
{
    HostTransport t;
    t.configure (44100.0, 90.0, false);
    t.restart();
    t.advance (44100);

    const auto ti = t.timeInfo (v::kVstTempoValid | v::kVstClockValid | v::kVstSmpteValid);
    EXPECT_EQ (ti.samplePos, 0.0);
    EXPECT_EQ (ti.flags & v::kVstTransportPlaying, 0);
    EXPECT_DOUBLE_EQ (ti.tempo, 90.0);
    // Only the tempo was both asked for and provided.
    EXPECT_EQ (ti.flags & ~(v::kVstTransportChanged | v::kVstTransportPlaying), v::kVstTempoValid);
}
} // namespace vantor::render
