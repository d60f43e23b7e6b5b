#include "midifx/ZuMidiFX_NoteEchoEngine.h"
#include "midifx/MidiFxNoteEchoData.h"

ZuMidiFX_NoteEchoEngine::ZuMidiFX_NoteEchoEngine (MidiFxNoteEchoData& model) : data (model) {}

void ZuMidiFX_NoteEchoEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
}

void ZuMidiFX_NoteEchoEngine::reset() {}

void ZuMidiFX_NoteEchoEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>&,
                                             std::vector<HeldKeyPair>&, GenNoteList&, HarmNoteList&, IdList&,
                                             HarmNoteList&, IdList&, double, int, int)
{
    juce::ignoreUnused (data);
}

void ZuMidiFX_NoteEchoEngine::processNoteOff (juce::MidiBuffer&, std::vector<NoteEventRecord>&, OffNoteList&,
                                              EndedNoteList&, std::vector<HeldKeyPair>&, int, int)
{
}
