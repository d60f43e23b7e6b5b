#include "midifx/ZuMidiFX_OctEngine.h"
#include "midifx/MidiFxOctData.h"

ZuMidiFX_OctEngine::ZuMidiFX_OctEngine (MidiFxOctData& model) : data (model) {}

void ZuMidiFX_OctEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                            GenNoteList&, HarmNoteList&, IdList&, HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}
