#include "midifx/ZuMidiFX_VeloEngine.h"
#include "midifx/MidiFxVeloData.h"

ZuMidiFX_VeloEngine::ZuMidiFX_VeloEngine (MidiFxVeloData& model) : data (model) {}

void ZuMidiFX_VeloEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                            GenNoteList&, HarmNoteList&, IdList&, HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}
