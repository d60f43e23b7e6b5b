#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxOctData;

/** The octave unit (type id 0): shifts notes by whole octaves. A new shift is taken over at
    the next block, notes or not; held notes still end at the pitch they started. */
class ZuMidiFX_OctEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_OctEngine (MidiFxOctData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    /** The shift in force, in semitones. */
    int getShift() const noexcept { return shift; }

private:
    MidiFxOctData& data;      // the unit's settings, owned by the processor
    int shift = 0;          // semitones in force

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_OctEngine)
};
