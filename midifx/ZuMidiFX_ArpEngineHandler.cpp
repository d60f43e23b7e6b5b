#include "midifx/ZuMidiFX_ArpEngineHandler.h"

ZuMidiFX_ArpEngineHandler::ZuMidiFX_ArpEngineHandler (SynthGlobalData& global, MidiFxArpData& model,
                                                      ZuMidiFX_MainEngine& chain)
    : layer1 (0, global, model), layer2 (1, global, model), data (model), mainEngine (chain)
{
}

void ZuMidiFX_ArpEngineHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    layer1.prepare (spec);
    layer2.prepare (spec);
}

void ZuMidiFX_ArpEngineHandler::reset()
{
    resetLayers();
}

void ZuMidiFX_ArpEngineHandler::resetLayers()
{
    layer1.reset();
    layer2.reset();
}

int ZuMidiFX_ArpEngineHandler::getNumHeldNotesOfActiveLayers() const noexcept
{
    return (layer1.isLayerOn() ? layer1.getNumHeldNotes() : 0) + (layer2.isLayerOn() ? layer2.getNumHeldNotes() : 0);
}

void ZuMidiFX_ArpEngineHandler::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&,
                                               std::vector<HeldKeyPair>&, GenNoteList&, HarmNoteList&, IdList&,
                                               HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data, mainEngine);
}

void ZuMidiFX_ArpEngineHandler::processNoteOff (juce::MidiBuffer&, std::vector<NoteEventRecord>&, OffNoteList&,
                                                EndedNoteList&, std::vector<HeldKeyPair>&, int, int)
{
}
