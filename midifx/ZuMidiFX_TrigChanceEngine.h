#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxNoteChanceData;

/** The note chance unit (type id 5): drops notes at random.
    Until its engine is built it passes every list on unchanged. */
class ZuMidiFX_TrigChanceEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_TrigChanceEngine (MidiFxNoteChanceData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

private:
    MidiFxNoteChanceData& data;      // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_TrigChanceEngine)
};
