#include "midifx/ZuMidiFX_HarmonizerEngine.h"
#include "midifx/MidiFxHarmonizerData.h"

ZuMidiFX_HarmonizerEngine::ZuMidiFX_HarmonizerEngine (MidiFxHarmonizerData& model) : data (model) {}

void ZuMidiFX_HarmonizerEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                            GenNoteList&, HarmNoteList&, IdList&, HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}
