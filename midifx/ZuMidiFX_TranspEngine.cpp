#include "midifx/ZuMidiFX_TranspEngine.h"
#include "midifx/MidiFxTranspData.h"

ZuMidiFX_TranspEngine::ZuMidiFX_TranspEngine (MidiFxTranspData& model) : data (model) {}

void ZuMidiFX_TranspEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                            GenNoteList&, HarmNoteList&, IdList&, HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}
