#include "midifx/ZuMidiFX_ScalerEngine.h"
#include "midifx/MidiFxScaleData.h"

ZuMidiFX_ScalerEngine::ZuMidiFX_ScalerEngine (MidiFxScaleData& model) : data (model) {}

void ZuMidiFX_ScalerEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                            GenNoteList&, HarmNoteList&, IdList&, HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}
