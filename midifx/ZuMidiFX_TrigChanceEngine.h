#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include <array>

class MidiFxNoteChanceData;

/** The note chance unit (type id 5): lets each targeted note-on through with the set
    probability and drops the others by setting their velocity to 0 in place. Notes outside
    the target (pitch range and pitch classes) and note-offs always pass. */
class ZuMidiFX_TrigChanceEngine : public ZuMidiFxProcBase
{
public:
    /** Seeds the generator here, on the message thread, so the audio thread only draws. */
    explicit ZuMidiFX_TrigChanceEngine (MidiFxNoteChanceData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    /** Copies the model's pitch-class flags into the engine's own. */
    void getTargetKeys();

private:
    MidiFxNoteChanceData& data;           // the unit's settings, owned by the processor
    std::array<bool, 12> targetKeys {};   // the engine's copy of the targeted pitch classes
    juce::Random random;                  // one draw per targeted note

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_TrigChanceEngine)
};
