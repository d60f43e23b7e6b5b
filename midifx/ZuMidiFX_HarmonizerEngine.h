#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxHarmonizerData;

/** The harmonizer unit (type id 2): adds harmony voices to the notes.
    Until its engine is built it passes every list on unchanged. */
class ZuMidiFX_HarmonizerEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_HarmonizerEngine (MidiFxHarmonizerData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

private:
    MidiFxHarmonizerData& data;      // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_HarmonizerEngine)
};
