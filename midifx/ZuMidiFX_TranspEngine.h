#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxTranspData;

/** The transposer unit (type id 1): shifts notes by semitones.
    Until its engine is built it passes every list on unchanged. */
class ZuMidiFX_TranspEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_TranspEngine (MidiFxTranspData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

private:
    MidiFxTranspData& data;      // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_TranspEngine)
};
