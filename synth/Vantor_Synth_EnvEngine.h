#pragma once

#include "synth/ZuADSR_base.h"
#include <array>

class EnvData;
class SynthGlobalData;

/** The four envelopes of one voice: ENV1, the amplifier envelope, and ENV2-ENV4, the
    modulation envelopes. Times and sustain (with their modulation) are re-read every block;
    curve shapes and velocity are taken at note start. ENV1's stage decides whether the
    voice still sounds; its quick-release flag tells the synthesiser the voice is being
    taken over. Audio thread only; no allocation after prepare. */
class Vantor_Synth_EnvEngine
{
public:
    static constexpr int numEnvelopes = 4;

    Vantor_Synth_EnvEngine (EnvData& envData, SynthGlobalData& globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Every envelope idle at level 0. */
    void reset() noexcept;
    /** Restarts every envelope from 0 in its attack; velocity 0..1. */
    void startNote (float velocity) noexcept;
    /** With tail-off every running envelope enters its release; without, every envelope
        falls to 0 in a straight 50 ms line. */
    void stopNote (bool allowTailOff) noexcept;
    /** Renders envelope j into channel j of the four-channel `envBlock`, numSamples samples
        from startSample, and scales it by its velocity gain. */
    void process (juce::dsp::AudioBlock<float>& envBlock, juce::dsp::AudioBlock<float>& modBlock,
                  juce::dsp::AudioBlock<float>& sourceRow, int startSample, int numSamples) noexcept;

    bool isAmpEnvIdle() const noexcept                  { return envStages[0] == 0; }
    bool isAmpEnvQuickReleasing() const noexcept        { return envelopes[0].quickReleaseActive; }
    /** Release time of the amplifier envelope in the last rendered block, seconds. */
    float getAmpReleaseSeconds() const noexcept         { return envelopes[0].releaseSeconds; }

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::array<float, numEnvelopes> velocityGains { 1.0f, 1.0f, 1.0f, 1.0f };   // per envelope, 0..1
    const int voiceIndex;                                                       // owning voice
    std::array<ZuADSR_base, numEnvelopes> envelopes { ZuADSR_base (0), ZuADSR_base (1), ZuADSR_base (2), ZuADSR_base (3) };
    std::array<float, numEnvelopes> envLevels {};       // current level of each envelope, 0..1
    std::array<int, numEnvelopes> envStages {};         // 0 idle, 1 attack, 2 decay, 3 sustain, 4 release
    static constexpr std::array<int, numEnvelopes> envDisplaySlots { 13, 14, 15, 16 };  // srcDisplayValues entries of ENV1-4

private:
    EnvData& envData;
    SynthGlobalData& globalData;
};
