#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>
#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include "model/FxModParam.h"

class FxDataModelBase;

/** Base of every audio-effect unit in the rack (and of the rack itself).

    What every unit shares: the processing spec, the 50 ms on/off crossfade between processed output and
    input, views of the rack's scratch blocks and of the synthesiser's modulation sources, and
    a few common tools (a circular delay line with an allpass-interpolated tap, a fast
    saturator, the tempo-sync tables and the dry/wet law).

    A unit's prepare (spec) must leave it in the state of a freshly constructed, prepared unit
    and must not allocate when called again with an unchanged spec: the rack re-prepares a unit
    on the audio thread when its type is added back to the chain. */
class ZuRackFx_ProcBase : public juce::dsp::ProcessorBase
{
public:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Context = juce::dsp::ProcessContextReplacing<float>;

    ZuRackFx_ProcBase() = default;
    ~ZuRackFx_ProcBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const Context&) override {}
    void reset() override {}

    /** Stores the processing spec and puts the crossfade in the "on" state with 50 ms ramps. */
    virtual void setSpec (const juce::dsp::ProcessSpec& newSpec);
    virtual void setBpm (float) {}
    /** Clears long state (delay lines, tails) after a state load; most units call reset(). */
    virtual void clearDelayLineBuf() {}

    void setDryBlk (const juce::dsp::AudioBlock<float>& b)     { dryBlk = b; }
    void setOnOffBlk (const juce::dsp::AudioBlock<float>& b)   { onOffBlk = b; }
    void setSmthBlk (const juce::dsp::AudioBlock<float>& b)    { smthBlk = b; }
    void setPhBlk (const juce::dsp::AudioBlock<float>& b)      { phBlk = b; }
    void setTempBlk (const juce::dsp::AudioBlock<float>& b)    { tempBlk = b; }

    /** First half of the crossfade: the faded input copy (input x offGain) into the on/off block. */
    void onoffProcess1 (juce::dsp::AudioBlock<float>& input, juce::dsp::AudioBlock<float>& onOff, bool = true) noexcept;
    /** Second half: output x onGain plus the faded input copy. */
    void onoffProcess2 (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>& onOff, bool = true) noexcept;

    /** Runs one block under the unit block protocol: reads the model's power change, fades,
        resets once after switching off, and otherwise calls body (block) between the two
        crossfade halves. withDry copies the input into dryBlk first and fades from that copy.
        Returns whether the body ran. */
    template <typename Body>
    bool runUnitBlock (FxDataModelBase& model, juce::dsp::AudioBlock<float>& block, bool withDry, Body&& body) noexcept;

    /** Length-limited views of the scratch and modulation blocks for the current block. */
    juce::dsp::AudioBlock<float> viewOf (juce::dsp::AudioBlock<float>& b, size_t numSamples) const noexcept
    {
        return b.getNumChannels() == 0 ? b : b.getSubBlock (0, juce::jmin (numSamples, b.getNumSamples()));
    }

    /** The dry scratch block over a block's samples and its channels (no more channels than
        the scratch has): where the unit protocol left its copy of the input. */
    juce::dsp::AudioBlock<float> dryViewFor (const juce::dsp::AudioBlock<float>& b) noexcept
    {
        auto view = viewOf (dryBlk, b.getNumSamples());
        return view.getNumChannels() == 0 ? view
                                          : view.getSubsetChannelBlock (0, juce::jmin (b.getNumChannels(), view.getNumChannels()));
    }

    /** Copies a block into the dry scratch and returns that copy; an empty block when the
        scratch has fewer channels than the block. */
    juce::dsp::AudioBlock<float> copyToDry (const juce::dsp::AudioBlock<float>& b) noexcept
    {
        if (dryBlk.getNumChannels() < b.getNumChannels())
            return {};
        auto dry = dryViewFor (b);
        dry.copyFrom (b);
        return dry;
    }

    /** Value of modulation source 1..23 for a block of n samples: the constant row for 1..7,
        the block maximum of the source's channel for 8..23, 0 for anything else. */
    float getSourceValue (int source, int numSamples) const noexcept;

    /** A record's block-modulated value: value plus the two curved slot contributions, the
        sum of the slots clamped to +-0.999999. depthCurve picks Scurve's curve (0 = calcModDep). */
    float getModulated (const FxModParam& p, int numSamples, int depthCurve = 0) const noexcept;
    /** The clamped slot sum alone (0 while the record is not modulated), for laws that shape
        the value before adding the offset. */
    float getModOffset (const FxModParam& p, int numSamples, int depthCurve = 0) const noexcept;

    /** Unipolar clamp: never exactly 0 or 1. */
    static float clampUnipolar (float v) noexcept   { return juce::jlimit (0.00001f, 0.999999f, v); }

    // Delay lines ---------------------------------------------------------------------------
    /** (Re)creates a delay line of length samples per channel (plus a guard sample) and zeroes
        it. Storage is kept when the size is unchanged, so re-preparing does not allocate. */
    static void createDelayLine (juce::dsp::AudioBlock<float>& line, juce::HeapBlock<char>& storage,
                                 std::array<float*, 2>& starts, std::array<float*, 2>& ends,
                                 std::array<float*, 2>& writes, int length, int numChannels);

    /** Allpass-interpolated read of the sample written delay (+ frac) samples ago. */
    static void getTapOut (float& out, const float& frac, float& state, float* write, float* start,
                           int delay, int length) noexcept
    {
        float* p = write - delay;
        if (p < start) p += length;
        float* q = p - 1;
        if (q < start) q += length;
        out = (1.0f - frac) * *p + (frac - 1.0f) * state + *q;
        state = out;
    }

    /** Odd saturator x(1 + k x^2) / sqrt(1 + y^2) with a refined reciprocal square root. */
    static float fastTanh (float x, float k) noexcept;

    /** Synced delay time in seconds: one of eight note lengths (1/128 .. 1 bar) picked by x,
        times 0.666667 (type 1, triplet) or 1.5 (type 2, dotted). */
    static float getSyncedDelayTime (int type, float x, float invTempo) noexcept;
    /** Synced rate in Hz: one of eleven note rates (8 bars .. 1/128). */
    static float getSyncedRate2 (int type, float x, float tempo) noexcept;

    /** The dry/wet law: equal power, or x^1.12 for the wet side with mixExp. */
    void updateDryWetSliders (float mix, bool mixExp, Smoother& wet, Smoother& dry) const noexcept;

    juce::SharedResourcePointer<Scurve> scurve;
    juce::SharedResourcePointer<VantorTables> tables;
    juce::dsp::ProcessSpec spec { 1000.0, 4, 2 };
    bool firstBlock = true;             // next block follows a reset: start glides from the current values
    bool processedSinceReset = false;   // a block was processed since the last reset
    std::array<Smoother, 2> onGain, offGain;
    juce::dsp::AudioBlock<float> dryBlk, onOffBlk, smthBlk, phBlk, tempBlk;
    int typeId = 0;                     // audio-effect type id, 10..34
    juce::dsp::AudioBlock<float> modSignalBlk;  // 16 channels: sources 8..23
    juce::dsp::AudioBlock<float> modValueBlk;   // 1 channel of 7 values: sources 1..7
    float dlyTimeState[4] {};           // delay-time smoother state
    double rampSeconds = 0.001;         // parameter ramp length, seconds

private:
    /** Steps 1-2 of the protocol; false when the block passes untouched. */
    bool beginUnitBlock (FxDataModelBase& model) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ProcBase)
};

template <typename Body>
bool ZuRackFx_ProcBase::runUnitBlock (FxDataModelBase& model, juce::dsp::AudioBlock<float>& block,
                                      bool withDry, Body&& body) noexcept
{
    if (! beginUnitBlock (model))
        return false;

    const auto n = block.getNumSamples();
    auto onOffView = viewOf (onOffBlk, n);
    if (auto dryView = withDry ? copyToDry (block) : juce::dsp::AudioBlock<float>(); dryView.getNumChannels() > 0)
        onoffProcess1 (dryView, onOffView);
    else
        onoffProcess1 (block, onOffView);

    body (block);
    onoffProcess2 (block, onOffView);
    return true;
}
