#include "synth/VantorVoice.h"

VantorVoice::VantorVoice (int index, VantorSynthesiser& s, SynthGlobalData& g, OscData& o, FilterData& f,
                          EnvData& e, LfoData& l, StepSeqData& st, SahData& sah, MathData& m, MTSClient* t)
    : voiceIndex (index), synth (s), globalData (g), oscData (o), filterData (f), envData (e),
      lfoData (l), stepSeqData (st), sahData (sah), mathData (m), tuning (t)
{
}

void VantorVoice::prepare (const juce::dsp::ProcessSpec& spec)
{
    setCurrentPlaybackSampleRate (spec.sampleRate);
}

void VantorVoice::startNote (int, float, juce::SynthesiserSound*, int) {}

void VantorVoice::stopNote (float, bool)
{
    clearCurrentNote();
}

void VantorVoice::renderNextBlock (juce::AudioBuffer<float>&, int, int) {}
