#include "synth/VantorSynthesiser.h"
#include "synth/VantorVoice.h"

VantorSynthesiser::VantorSynthesiser (SynthGlobalData& g, FxChainData& c, OscData& o, FilterData& f,
                                      LfoData& l, StepSeqData& s, SahData& sah, MacroData& m,
                                      ZuRackFx_MainEngine& rack)
    : globalData (g), chainData (c), oscData (o), filterData (f), lfoData (l),
      stepSeqData (s), sahData (sah), macroData (m), fxRack (rack)
{
}

void VantorSynthesiser::prepare (const juce::dsp::ProcessSpec& spec)
{
    setCurrentPlaybackSampleRate (spec.sampleRate);

    for (auto* v : voices)
        if (auto* voice = dynamic_cast<VantorVoice*> (v))
            voice->prepare (spec);
}

void VantorSynthesiser::reset()
{
    allNotesOff (0, false);
}

void VantorSynthesiser::setVoiceMode (int mode)
{
    voiceMode = mode;

    for (auto* v : voices)
        if (auto* voice = dynamic_cast<VantorVoice*> (v))
            voice->voiceMode = mode;
}
