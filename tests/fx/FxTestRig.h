#pragma once

#include <array>
#include <gtest/gtest.h>
#include <cmath>
#include <juce_dsp/juce_dsp.h>
#include "fx/ZuRackFx_ProcBase.h"
#include "model/FxDataModelBase.h"
#include "tests/model/CatalogueDefaults.h"

namespace vantor::test
{
/** What the rack gives a unit: the five scratch blocks and the two modulation blocks. A
    unit attached here is prepared and wired exactly as the rack does it. */
class FxUnitRig
{
public:
    explicit FxUnitRig (double sampleRate = 48000.0, int maxBlock = 512)
        : spec { sampleRate, (juce::uint32) maxBlock, 2 }
    {
        for (size_t i = 0; i < scratch.size(); ++i)
            scratch[i] = juce::dsp::AudioBlock<float> (scratchStore[i], 2, (size_t) maxBlock);
        modSignal = juce::dsp::AudioBlock<float> (modSignalStore, 16, (size_t) maxBlock);
        modValue = juce::dsp::AudioBlock<float> (modValueStore, 1, 7);
        for (auto& b : scratch) b.clear();
        modSignal.clear();
        modValue.clear();
    }

    /** Prepares the unit with the rig's spec and hands it the blocks. */
    void attach (ZuRackFx_ProcBase& unit)
    {
        unit.prepare (spec);
        unit.setDryBlk (scratch[0]);
        unit.setPhBlk (scratch[1]);
        unit.setSmthBlk (scratch[2]);
        unit.setOnOffBlk (scratch[3]);
        unit.setTempBlk (scratch[4]);
        unit.modSignalBlk = modSignal;
        unit.modValueBlk = modValue;
    }

    /** Runs a whole buffer through the unit in blocks of blockSize samples. */
    void run (ZuRackFx_ProcBase& unit, juce::AudioBuffer<float>& buffer, int blockSize = 256)
    {
        juce::dsp::AudioBlock<float> all (buffer);
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = (size_t) juce::jmin (blockSize, buffer.getNumSamples() - start);
            auto block = all.getSubBlock ((size_t) start, n);
            unit.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    /** Source 1..7 to a constant, or 8..23 to a constant over the whole block. */
    void setSource (int source, float value)
    {
        if (source >= 1 && source <= 7)
            modValue.setSample (0, source - 1, value);
        else if (source >= 8 && source <= 23)
            modSignal.getSingleChannelBlock ((size_t) (source - 8)).fill (value);
    }

    juce::dsp::ProcessSpec spec;
    std::array<juce::HeapBlock<char>, 5> scratchStore;
    std::array<juce::dsp::AudioBlock<float>, 5> scratch;
    juce::HeapBlock<char> modSignalStore, modValueStore;
    juce::dsp::AudioBlock<float> modSignal, modValue;
};

/** A model with its map built and the catalogue defaults stored, as the processor starts it. */
template <typename Model>
void startModel (Model& model)
{
    model.createParamMap();
    passCatalogueDefaults (model);
    model.takeOnOffChange();
}

/** Stereo buffer of a sine (both channels), amplitude a. */
inline juce::AudioBuffer<float> sineBuffer (double hz, double rate, int length, float a = 0.5f)
{
    juce::AudioBuffer<float> b (2, length);
    for (int i = 0; i < length; ++i)
    {
        const float v = a * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
        b.setSample (0, i, v);
        b.setSample (1, i, v);
    }
    return b;
}

/** Stereo buffer holding a unit impulse at sample 0 (both channels). */
inline juce::AudioBuffer<float> impulseBuffer (int length)
{
    juce::AudioBuffer<float> b (2, length);
    b.clear();
    b.setSample (0, 0, 1.0f);
    b.setSample (1, 0, 1.0f);
    return b;
}

/** Every sample finite and within +-limit. */
inline bool finiteAndBounded (const juce::AudioBuffer<float>& b, float limit)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float v = b.getSample (c, i);
            if (! std::isfinite (v) || std::abs (v) > limit)
                return false;
        }
    return true;
}
/** Engine, model and rig together, as the rack holds a unit; the model starts from the
    catalogue defaults. */
template <typename Model, typename Engine, double defaultRate = 48000.0>
struct FxUnitFixture
{
    explicit FxUnitFixture (double rate = defaultRate, int maxBlock = 256) : rig (rate, maxBlock)
    {
        startModel (model);
        rig.attach (engine);
    }

    /** Sets a parameter by its catalogue ID; an unknown ID fails the test. */
    void set (const char* id, float v)  { ASSERT_TRUE (model.isContain (id, v)) << id; }

    /** numBlocks blocks of blockSize silent samples through the unit. */
    void runBlocks (int numBlocks, int blockSize = 256)
    {
        juce::AudioBuffer<float> b (2, blockSize);
        for (int i = 0; i < numBlocks; ++i)
        {
            b.clear();
            rig.run (engine, b, blockSize);
        }
    }

    /** One silent buffer of the given length through the unit, in blocks of 256. */
    void runSilenceFor (int samples)
    {
        juce::AudioBuffer<float> b (2, samples);
        b.clear();
        rig.run (engine, b);
    }

    Model model;
    FxUnitRig rig;
    Engine engine { model };
};

/** RMS of channel 0 from start to the end. */
inline double rmsFrom (const juce::AudioBuffer<float>& b, int start)
{
    double sum = 0.0;
    for (int i = start; i < b.getNumSamples(); ++i)
        sum += (double) b.getSample (0, i) * b.getSample (0, i);
    return std::sqrt (sum / (b.getNumSamples() - start));
}
/** After the power switch went off: a 0.1 s 440 Hz sine (the rig at 48 kHz) through the unit
    still differs from the input by more than minDiff at sample 100, inside the 50 ms fade,
    and is the input itself once the fade is over. */
template <typename Fixture>
void expectFadeToDry (Fixture& f, float minDiff = 1e-3f)
{
    auto b = sineBuffer (440.0, 48000.0, 4800, 0.5f);
    const auto in = b;
    f.rig.run (f.engine, b);
    EXPECT_GT (std::abs (b.getSample (0, 100) - in.getSample (0, 100)), minDiff);
    for (int i = 2400; i < 4800; ++i)
        ASSERT_NEAR (b.getSample (0, i), in.getSample (0, i), 1e-6f) << i;
}
/** Routes modulation slot 1 or 2 of the record id from a source at a depth. */
template <typename Fixture>
void modulate (Fixture& f, const char* id, int slot, float source, float depth)
{
    const auto prefix = juce::String (id) + "_mod";
    const auto n = juce::String (slot);
    f.set ((prefix + "src" + n).toRawUTF8(), source);
    f.set ((prefix + "dep" + n).toRawUTF8(), depth);
}

/** The abuse pass: a full-scale 997 Hz sine of length samples, its first 17 samples 100000
    times louder, run in blocks of 512, stays finite within hotLimit; a half-scale sine after
    it, in blocks of 100, stays within quietLimit. */
template <typename Fixture>
void expectFiniteUnderAbuse (Fixture& f, double rate, int length, float hotLimit, float quietLimit)
{
    auto b = sineBuffer (997.0, rate, length, 1.0f);
    b.applyGain (0, 17, 100000.0f);
    f.rig.run (f.engine, b, 512);
    EXPECT_TRUE (finiteAndBounded (b, hotLimit));
    auto quiet = sineBuffer (997.0, rate, length, 0.5f);
    f.rig.run (f.engine, quiet, 100);
    EXPECT_TRUE (finiteAndBounded (quiet, quietLimit));
}
/** Hann-windowed Goertzel power of one frequency over a stretch of channel 0. */
inline double powerAt (const juce::AudioBuffer<float>& b, int start, int length, double hz, double rate)
{
    const double k = 2.0 * std::cos (juce::MathConstants<double>::twoPi * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (length - 1));
        const double s = w * b.getSample (0, start + i) + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

/** The same as an amplitude: a Hann window halves the amplitude of a bin-centred sine. */
inline double amplitudeAt (const juce::AudioBuffer<float>& b, int start, int length, double hz, double rate)
{
    return std::sqrt (juce::jmax (0.0, powerAt (b, start, length, hz, rate))) * 4.0 / length;
}

/** The strongest frequency between lo and hi (1 Hz grid) over a stretch of channel 0. */
inline double peakFrequency (const juce::AudioBuffer<float>& b, int start, int length, double lo, double hi, double rate)
{
    double best = lo, bestPower = -1.0;
    for (double f = lo; f <= hi; f += 1.0)
        if (const double p = powerAt (b, start, length, f, rate); p > bestPower)
            bestPower = p, best = f;
    return best;
}
} // namespace vantor::test
