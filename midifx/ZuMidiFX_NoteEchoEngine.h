#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class MidiFxNoteEchoData;

/** The note echo unit (type id 6): repeats notes after a delay. Until its engine is built it
    passes every list on unchanged and holds no echoes. */
class ZuMidiFX_NoteEchoEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_NoteEchoEngine (MidiFxNoteEchoData& model);

    /** Keeps the processing spec: the echo delay depends on the sample rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Forgets every waiting and sounding echo. */
    void reset() override;

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    using ZuMidiFxProcBase::processNoteOff;

    /** Called in every block the chain is not bypassed, whether or not the unit stands in
        the order, so it also copes with being switched off or absent. */
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents, OffNoteList& offNotes,
                         EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples) override;

    /** Whether echoes are still waiting to play or notes are held by the unit. */
    bool hasPending() const noexcept      { return false; }

private:
    MidiFxNoteEchoData& data;   // the unit's settings, owned by the processor

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_NoteEchoEngine)
};
