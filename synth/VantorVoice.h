#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

class VantorSynthesiser;
class SynthGlobalData;
class OscData;
class FilterData;
class EnvData;
class LfoData;
class StepSeqData;
class SahData;
class MathData;
class MTSClient;

/** One voice of the synthesiser. Twenty exist for the processor's whole life. */
class VantorVoice : public juce::SynthesiserVoice
{
public:
    VantorVoice (int voiceIndex, VantorSynthesiser& synth, SynthGlobalData& globalData, OscData& oscData,
                 FilterData& filterData, EnvData& envData, LfoData& lfoData, StepSeqData& stepSeqData,
                 SahData& sahData, MathData& mathData, MTSClient* tuning);

    void prepare (const juce::dsp::ProcessSpec& spec);

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override;

    const int voiceIndex;
    int voiceMode = 0;                  // 0 poly, 1 mono, 2 legato

    VantorSynthesiser& synth;
    SynthGlobalData& globalData;
    OscData& oscData;
    FilterData& filterData;
    EnvData& envData;
    LfoData& lfoData;
    StepSeqData& stepSeqData;
    SahData& sahData;
    MathData& mathData;
    MTSClient* tuning;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorVoice)
};
