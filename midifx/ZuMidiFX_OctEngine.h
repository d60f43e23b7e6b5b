#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxOctData;

/** The octave unit (type id 0): shifts notes by whole octaves.
    Until its engine is built it passes every list on unchanged. */
class ZuMidiFX_OctEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_OctEngine (MidiFxOctData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

private:
    MidiFxOctData& data;      // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_OctEngine)
};
