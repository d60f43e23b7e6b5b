#pragma once

#include "midifx/NoteHandler.h"
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>
#include <utility>
#include <vector>

class SynthGlobalData;
class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;
class MTSClient;

/** The MIDI-effect chain. Its order value refers to the parameter base's "MIDIFX:" order
    value; a change of that text makes it take over the new chain. Until the units exist the
    chain is empty: records pass through unchanged and no note is generated. */
class ZuMidiFX_MainEngine : private juce::Value::Listener
{
public:
    ZuMidiFX_MainEngine (SynthGlobalData&, MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&,
                         MidiFxNoteEchoData&, MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&,
                         MidiFxArpData&, juce::Value& orderValue, MTSClient* tuning);
    ~ZuMidiFX_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Forgets every generated and held note. */
    void reset();

    /** Tempo for the tempo-synced units, BPM. */
    void setBpm (double newBpm) noexcept    { bpm = newBpm; }

    /** Runs the chain over the block's records. While bypassed the records pass unchanged and
        a pending flush sends note-off for every note 0..127 at the block's last sample. */
    void processBlock (juce::MidiBuffer& hostMidi, juce::MidiBuffer& midiOut, NoteHandler& noteHandler,
                       std::vector<NoteEventRecord>& noteEvents, std::vector<HeldKeyPair>& heldKeys,
                       int midiChannel, double samplesPerBeat, int numSamples);

    /** Ends the generated notes whose source note ended in this block. */
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                         std::vector<std::pair<int, int>>& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples);

    /** Sends note-off at the block's last sample for every note the chain still holds. */
    void processHoldNotesOff (juce::MidiBuffer& midiOut, int midiChannel, int numSamples);

    /** Whether an arpeggiator layer in the chain latches notes after their keys are up. */
    bool arpHoldsNotes() const noexcept          { return false; }

    /** Whether the note echo in the chain still has echoes to play or notes held. */
    bool noteEchoHasPending() const noexcept     { return false; }

    bool bypassed = false;              // from byp_midifx
    bool flushRequest = false;          // send note-off for all notes once while bypassed
    double bpm = 120.0;                 // tempo of the tempo-synced units, BPM

    std::vector<std::pair<int, int>> generatedNotes;    // sounding generated notes: (pitch, note id)
    std::vector<std::pair<int, int>> holdNotes;         // notes latched by the chain: (pitch, note id)

private:
    void valueChanged (juce::Value&) override;

    juce::Value midiFxOrder;
    MTSClient* tuning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_MainEngine)
};
