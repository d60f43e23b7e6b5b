#include "midifx/ZuMidiFX_ArpSeqEngine.h"
#include "midifx/MidiFxArpData.h"
#include "model/SynthGlobalData.h"

ZuMidiFX_ArpSeqEngine::ZuMidiFX_ArpSeqEngine (int layerIndex, SynthGlobalData& global, MidiFxArpData& model)
    : layer (layerIndex), globalData (global), data (model)
{
}

void ZuMidiFX_ArpSeqEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
}

void ZuMidiFX_ArpSeqEngine::reset() {}

void ZuMidiFX_ArpSeqEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&,
                                           std::vector<HeldKeyPair>&, GenNoteList&, HarmNoteList&, IdList&,
                                           HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (globalData, data);
}

void ZuMidiFX_ArpSeqEngine::processNoteOff (juce::MidiBuffer&, std::vector<NoteEventRecord>&, OffNoteList&,
                                            EndedNoteList&, std::vector<HeldKeyPair>&, int, int)
{
}
