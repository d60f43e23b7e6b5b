#include "midifx/ZuMidiFX_TrigChanceEngine.h"
#include "midifx/MidiFxNoteChanceData.h"

ZuMidiFX_TrigChanceEngine::ZuMidiFX_TrigChanceEngine (MidiFxNoteChanceData& model) : data (model) {}

void ZuMidiFX_TrigChanceEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                            GenNoteList&, HarmNoteList&, IdList&, HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}
