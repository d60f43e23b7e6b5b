#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxVeloData;

/** The velocity unit (type id 4): reshapes note velocities through a curve.
    Until its engine is built it passes every list on unchanged. */
class ZuMidiFX_VeloEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_VeloEngine (MidiFxVeloData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

private:
    MidiFxVeloData& data;      // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_VeloEngine)
};
