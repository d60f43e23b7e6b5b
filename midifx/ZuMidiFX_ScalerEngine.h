#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxScaleData;

/** The scaler unit (type id 3): maps notes onto a scale.
    Until its engine is built it passes every list on unchanged. */
class ZuMidiFX_ScalerEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_ScalerEngine (MidiFxScaleData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

private:
    MidiFxScaleData& data;      // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_ScalerEngine)
};
