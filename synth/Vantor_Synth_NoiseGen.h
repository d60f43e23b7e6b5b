#pragma once

#include "dsp/Scurve.h"
#include "dsp/VantorTables.h"
#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

/** The voice's white-noise source (uniform, -0.95..0.95) with its own mixer level
    (synth_mixer_noise, through the x^1.65 level curve, x 0.35) and equal-power pan
    (synth_mixer_noisepan), both modulatable, neither smoothed. A level below 0.001 renders
    exact silence and draws no random numbers. One per voice, so voices are independent.
    Audio thread only; nothing allocates. */
class Vantor_Synth_NoiseGen
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Called at every note start; the noise keeps no note state. */
    void startNote (SynthGlobalData& globalData) noexcept;

    /** Replaces numSamples samples of the stereo `noisePair` from startSample. `modBlock` and
        `sourceRow` are the voice's modulation blocks A and B; `noiseWork` is scratch of at least
        four channels and as many samples. */
    void processBlk (juce::dsp::AudioBlock<float>& noisePair, juce::dsp::AudioBlock<float>& modBlock,
                     juce::dsp::AudioBlock<float>& sourceRow, juce::dsp::AudioBlock<float>& noiseWork,
                     SynthGlobalData& globalData, int startSample, int numSamples) noexcept;

    /** Adds one modulation slot to every channel of `target`: a constant source (1..7) as
        depth x its value, an audio-rate source (8..23) as depth x modBlock channel (src - 8 + j)
        into target channel j, over the shorter length. */
    static void addModSig (juce::dsp::AudioBlock<float>& target, juce::dsp::AudioBlock<float>& sourceRow,
                           juce::dsp::AudioBlock<float>& modBlock, int src, float depth) noexcept;

    /** Reseeds the generator (tests use this for repeatable noise). */
    void setSeed (juce::int64 seed) noexcept            { random.setSeed (seed); }

private:
    juce::SharedResourcePointer<VantorTables> tables;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::Random random;
    float sampleRate = 44100.0f;        // Hz, at least 1000
    float invSampleRate = 1.0f / 44100.0f;
};
