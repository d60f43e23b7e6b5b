// A tune that has just moved is worked out per sample, a resting one once per block: both must
// give the same increment for the same tune, to the bit and on every machine, or a note whose
// tune is modulated drifts in phase against the same note left alone.
#include "synth/ZuOscPhasor.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>

namespace
{
uint32_t bitsOf (float v)
{
    uint32_t b;
    std::memcpy (&b, &v, sizeof (b));
    return b;
}
} // namespace

TEST (ZuOscPhasor, AMovedTuneSettlesOnTheIncrementOfTheSameTuneAtRest)
{
    constexpr int n = 64;
    juce::HeapBlock<char> phaseMem, sharedMem, lfoMem, modAMem, modBMem;
    juce::dsp::AudioBlock<float> phase (phaseMem, 8, n, 16), shared (sharedMem, 8, n, 16), lfo (lfoMem, 1, n, 16),
        modA (modAMem, 16, n, 16), modB (modBMem, 1, 7, 16);
    for (auto* b : { &phase, &shared, &lfo, &modA, &modB })
        b->clear();

    int differing = 0;
    for (int step = -48; step <= 48; ++step)
    {
        const float tune = 0.25f * (float) step + 0.013f;
        OscData osc;
        SynthGlobalData g;
        g.oscmode = 4;      // a vector unit: no drift, so blocks differ only by their tune
        ZuOscPhasor phasor;
        phasor.prepare ({ 48000.0, (juce::uint32) n, 2 });
        phasor.startNote (osc, g, 57.0f, -1.0f, 1.0f, 1.0, 0);
        ZuOscPhasor::LaneArray phases {}, incs {};
        const auto block = [&]
        {
            phasor.processBlock4 (phase, modA, modB, shared, lfo, phases, incs, osc, g, 0.0f, 1.0f, 0, n, 0);
        };

        block();
        g.vec_osc[0].tune.value = tune;
        block();                                             // moves over its first samples
        const float settled = shared.getSample (0, n - 1);
        block();                                             // at rest
        const float atRest = shared.getSample (0, 0);
        EXPECT_EQ (bitsOf (settled), bitsOf (atRest)) << tune << ": " << settled << " against " << atRest;
        differing += bitsOf (settled) != bitsOf (atRest) ? 1 : 0;
    }
    EXPECT_EQ (differing, 0);
}
