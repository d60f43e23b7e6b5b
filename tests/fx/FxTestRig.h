#pragma once

#include <array>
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
} // namespace vantor::test
