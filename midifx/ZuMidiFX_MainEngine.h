#pragma once

#include <atomic>
#include "midifx/ZuMidiFxProcBase.h"
#include "midifx/ZuMidiFxModels.h"
#include "midifx/ZuMidiFX_OctEngine.h"
#include "midifx/ZuMidiFX_TranspEngine.h"
#include "midifx/ZuMidiFX_HarmonizerEngine.h"
#include "midifx/ZuMidiFX_ScalerEngine.h"
#include "midifx/ZuMidiFX_VeloEngine.h"
#include "midifx/ZuMidiFX_TrigChanceEngine.h"
#include "midifx/ZuMidiFX_NoteEchoEngine.h"
#include "midifx/ZuMidiFX_ArpEngineHandler.h"
#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

class SynthGlobalData;
class MTSClient;

/** The MIDI-effect rack on the audio side. It owns one engine of each unit type, runs the
    units of the user's order over the block's note lists and voices the notes they generate.

    The order arrives as the text "MIDIFX:" followed by one token per unit, (type id + 1) × 10
    plus a panel digit, e.g. "MIDIFX:20 10 40" runs transposer, octave, scaler. The text is
    parsed on the message thread and handed over under a lock; the audio thread takes it
    over at the start of the next block, together with any reset the new order asks for, so
    a block always runs one complete order and the message thread never touches a list the
    audio thread walks. */
class ZuMidiFX_MainEngine : public ZuMidiFxProcBase,
                            private juce::Value::Listener
{
public:
    /** Type ids of the units, as the order text counts them. */
    enum UnitType { octave = 0, transposer, harmonizer, scaler, velocity, noteChance, noteEcho, arpeggiator, numUnitTypes };

    /** The data models the units run on; the rack's panels bind to the same ones. */
    using Models = ZuMidiFxModels;

    ZuMidiFX_MainEngine (SynthGlobalData&, const Models&, juce::Value& orderValue, MTSClient* tuning);
    ~ZuMidiFX_MainEngine() override;

    /** Prepares every unit and sizes the note lists; nothing grows on the audio thread. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Resets the note echo and both arpeggiator layers and forgets every sounding generated
        note. The order, the flags and the block lists stay. */
    void reset() override;

    /** Tempo for the tempo-synced units, BPM. */
    void setBpm (double newBpm) noexcept;

    /** Runs the chain over the block's records, then voices what the units generated. While
        bypassed the records pass unchanged and a pending flush sends note-off for every note
        0..127 once, at the block's last sample. A block of no samples does nothing. */
    void processBlock (juce::MidiBuffer& hostMidi, juce::MidiBuffer& midiOut, NoteHandler& noteHandler,
                       std::vector<NoteEventRecord>& noteEvents, std::vector<HeldKeyPair>& heldKeys,
                       int midiChannel, double samplesPerBeat, int numSamples) override;

    using ZuMidiFxProcBase::processNoteOff;

    /** After the note handler: lets the note echo and the arpeggiator end their notes, then
        ends the generated notes whose source notes ended in this block. */
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                         EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples) override;

    /** The last step of processBlock, after the units: turns genNotes, harmNotesA and
        harmNotesB into note messages and keeps track of what they leave sounding. */
    void voiceGeneratedNotes (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                              int midiChannel, int numSamples) noexcept;

    /** Sends note-off at the block's last sample for every sounding generated note. */
    void processHoldNotesOff (juce::MidiBuffer& midiOut, int midiChannel, int numSamples);

    /** Ends every sounding list-A harmony note at the block's last sample. */
    void forceToOffHarmHoldNotes (juce::MidiBuffer& midiOut, int midiChannel, int numSamples);

    /** Message thread: takes over an order text (what a change of the order value does). */
    void setOrderString (const juce::String& orderText);

    /** Parses an order text into type ids. Returns false for the empty text. */
    static bool parseOrderString (const juce::String& orderText, std::vector<int>& order);

    /** The unit of a type id (0..7), or nullptr outside that range. */
    ZuMidiFxProcBase* getUnit (int typeId) const noexcept;

    /** Audio thread: the type ids the blocks run, front to back. */
    const std::vector<int>& getActiveOrder() const noexcept   { return activeOrder; }

    /** Whether an arpeggiator layer in the chain latches notes after their keys are up. */
    bool arpHoldsNotes() const noexcept          { return hasArp && arpEngine.getNumHeldNotesOfActiveLayers() > 0; }

    /** Whether the note echo in the chain still has echoes to play or notes held. */
    bool noteEchoHasPending() const noexcept     { return noteEchoEngine.hasPending(); }

    std::atomic<bool> bypassed { false };       // from byp_midifx
    std::atomic<bool> flushRequest { false };   // the chain ran since the last flush: a bypass silences everything once
    double bpm = 120.0;                 // tempo of the tempo-synced units, BPM
    bool hasArp = false;                // the active order contains the arpeggiator
    bool arpBeforeEcho = true;          // the arpeggiator stands before the note echo in the active order

    // Per-block lists, emptied before the first unit runs.
    GenNoteList genNotes;               // notes the units generate themselves
    HarmNoteList harmNotesA;            // harmony voices of incoming notes
    IdList harmIdsA;
    HarmNoteList harmNotesB;            // echoes and their harmony voices
    IdList harmIdsB;
    OffNoteList offNotes;               // generated notes switched off in this block

    // Sounding generated notes, kept across blocks: (pitch, note id).
    std::vector<std::pair<int, int>> holdNotes;         // started from genNotes
    std::vector<std::pair<int, int>> harmSoundingA;     // started from harmNotesA
    std::vector<std::pair<int, int>> harmSoundingB;     // started from harmNotesB
    std::vector<std::pair<int, int>>& generatedNotes = harmSoundingA;   // the pair list the note handler is given

    /** Room of every note list; a full sounding list ends its oldest note to make room. */
    static constexpr size_t listCapacity = 1024;

    const Models models;

private:
    void valueChanged (juce::Value&) override;
    void takeOverPendingOrder() noexcept;
    void clearBlockLists() noexcept;

    ZuMidiFX_OctEngine octEngine;
    ZuMidiFX_HarmonizerEngine harmonizerEngine;
    ZuMidiFX_TranspEngine transpEngine;
    ZuMidiFX_TrigChanceEngine chanceEngine;
    ZuMidiFX_NoteEchoEngine noteEchoEngine;
    ZuMidiFX_VeloEngine veloEngine;
    ZuMidiFX_ScalerEngine scalerEngine;
    ZuMidiFX_ArpEngineHandler arpEngine;

    std::array<ZuMidiFxProcBase*, numUnitTypes> units {};  // by type id; not owned

    juce::Value midiFxOrder;
    MTSClient* tuning;

    // Order hand-over: written by the message thread under orderLock, taken over by the
    // audio thread with a try-lock (a busy lock only delays the take-over by one block).
    juce::CriticalSection orderLock;
    std::vector<int> activeOrder, pendingOrder;
    bool pendingHasArp = false, pendingArpBeforeEcho = true, pendingArpReset = false;
    std::atomic<bool> orderChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_MainEngine)
};
