#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include "dsp/ZuPhasor.h"
#include "dsp/ZuSwinger.h"
#include <array>
#include <cstdint>
#include <vector>

class SynthGlobalData;
class MidiFxArpData;

/** A note an arpeggiator layer has started and not yet ended. */
struct ArpPlayingNote
{
    int note = 0;           // MIDI note 0..127
    int samplesLeft = 0;    // samples until its note-off, counted from the start of the current block
    int noteId = 0;         // the id it was started with
    bool slide = false;     // the step that started or last extended it slides
};

/** An input note an arpeggiator layer holds. */
struct ArpHeldNote
{
    bool released = false;  // marked for removal
    bool generated = false; // came from the harmony list A rather than from a key
    int noteId = 0;         // id of the input note
    int pitch = 0;          // MIDI note the pattern uses
    int key = 0;            // the incoming key (a harmony note's own pitch)
};

/** One layer of the arpeggiator/step sequencer. It collects the notes played into it
    (optionally latched), runs a step clock (free rate, host tempo or host position, with
    shuffle) and at every step plays the pattern note, the grid chord or the held chord with
    the step's velocity, gate, slide, octave, pitch and probability lanes. Started and ended
    notes go into the chain's generated-note list; only the modulation lane's messages go
    straight into the MIDI output.

    Every list it keeps has a fixed room set at construction, so nothing allocates on the
    audio thread; input beyond that room is dropped. */
class ZuMidiFX_ArpSeqEngine : public ZuMidiFxProcBase
{
public:
    static constexpr int maxHeldNotes = 256;
    static constexpr int maxPlayingNotes = 256;
    static constexpr int maxPatternLength = 2 * maxHeldNotes;
    static constexpr int maxBagLength = 4 * maxPatternLength;

    /** Pattern modes, the values of the layer's `mode`. */
    enum Pattern { up = 0, down, upDown1, downUp1, upDown2, downUp2, converge, diverge,
                   randomPick, random2, randomOnce, playOrder, chord };

    ZuMidiFX_ArpSeqEngine (int layerIndex, SynthGlobalData& global, MidiFxArpData& model);

    /** Sizes the phase buffer for the maximum block size and prepares the clock. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Forgets held input notes, sounding notes and the random bag; the pattern, the step
        counter and the clock stay. */
    void reset() override;

    /** Tempo for the synced clock and the step length, BPM. Values that are not positive
        and finite are ignored (the last valid tempo stays). */
    void setBpm (double tempo) noexcept;

    /** The per-block driver: note input, clock, at most one step, the note countdown. */
    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    using ZuMidiFxProcBase::processNoteOff;

    /** The note-off pass after the note handler. Held notes end through the note-off records
        of their own ids at note input, so this pass releases nothing: the ended-note list
        carries only the note echo's own ids, which never name an input note, and both lists
        are left intact for the units and the chain after it. */
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents, OffNoteList& offNotes,
                         EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples) override;

    /** Builds the note order of a pattern mode from held pitches in arrival order into `out`
        (cleared first; at most maxPatternLength entries). "Random" is built ascending (each
        step picks from it); "Random Once" is a fixed permutation of the arrival order. */
    static void buildPattern (int mode, const int* pitches, int count, std::vector<int>& out);

    /** Whether the layer's own on switch is set, as the layer last took it from the model
        (every block it runs, and at reset). */
    bool isLayerOn() const noexcept                             { return layerOn; }

    /** Takes the layer's on switch over from the model. */
    void syncLayerOn() noexcept;

    /** Number of input notes the layer holds. */
    int getNumHeldNotes() const noexcept                        { return (int) heldNotes.size(); }

    const std::vector<ArpHeldNote>& getHeldNotes() const noexcept       { return heldNotes; }
    const std::vector<int>& getPattern() const noexcept                 { return pattern; }
    const std::vector<ArpPlayingNote>& getPlayingNotes() const noexcept { return playingNotes; }
    int getStepCounter() const noexcept                                 { return stepCounter; }
    int getStepLength() const noexcept                                  { return stepLength; }
    /** Phase increment of the master cycle (16 steps), cycles per second. */
    float getMasterFrequency() const noexcept                           { return phasor.getFrequency(); }

    /** The handler's exchange of the other layer's sounding notes into this layer. */
    void swapOtherPlaying (std::vector<ArpPlayingNote>& other) noexcept { otherPlaying.swap (other); }

    /** Rebuilds the pattern and the lowest held notes from the held notes, and publishes
        the lowest notes for the held-note display. */
    void generateArpPattern() noexcept;

    const int layer;            // 0 = layer 1, 1 = layer 2
    bool layerOn = false;       // the layer's on switch, as taken from the model

private:
    void switchOff (GenNoteList& genNotes, int numSamples) noexcept;
    void handleNoteInput (NoteHandler&, std::vector<NoteEventRecord>& noteEvents, std::vector<HeldKeyPair>& heldKeys,
                          HarmNoteList& harmNotesA, HarmNoteList& harmNotesB) noexcept;
    bool handleNoteOff (std::vector<NoteEventRecord>& noteEvents) noexcept;
    bool handleNoteOn (NoteHandler&, std::vector<NoteEventRecord>& noteEvents, std::vector<HeldKeyPair>& heldKeys,
                       HarmNoteList& harmNotesA) noexcept;
    void updateMasterPhaseInc() noexcept;
    void processShuffle (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    int masterSixteenth (float phase) const noexcept;
    /** Renders the block's phases, the clock standing still before sample `clockStart`, and
        finds the first sample whose sixteenth differs from `masterStep` (-1 if none) and the
        sixteenth of the last sample. */
    void runClock (int numSamples, int clockStart, int& firstChange, int& changedTo, int& lastSixteenth) noexcept;

    void stepProcess (juce::MidiBuffer& midiOut, NoteHandler&, GenNoteList& genNotes, int midiChannel, int numSamples) noexcept;
    void noteOffProcess1 (GenNoteList& genNotes, int numSamples) noexcept;
    int pickPatternNote (int laneStep, int octaveIndex) noexcept;
    void startNote (NoteHandler&, GenNoteList& genNotes, int note, float velocity, int position, int gate, bool slide) noexcept;
    void sendModulation (juce::MidiBuffer& midiOut, int laneStep, int midiChannel, int position) noexcept;
    bool otherLayerSounds (int note) const noexcept;
    void publishHeldDisplay() noexcept;

    SynthGlobalData& globalData;
    MidiFxArpData& arpData;

    float bpm = 120.0f;             // BPM, always positive
    int stepCounter = -1;           // -1 idle, 0 at the first step
    int masterStep = 0;             // sixteenth of the master cycle of the last step, 0..15
    int stepOffset = 0;             // sample of the current step in the block
    int stepLength = 0;             // samples
    bool lastSlide = false;
    float inputVelocity = 0.0f;     // 0..1
    bool wasActive = false;
    bool displayPending = false;    // the held-note display still awaits publishing
    int keyLow = 0, keyHigh = 128;  // accepted keys: keyLow <= key < keyHigh
    static constexpr float stepScale = 15.999999f;

    std::vector<ArpHeldNote> heldNotes;
    std::vector<int> pattern, randomBag, lowestNotes, chordNotes, scratch, latchIds;
    std::vector<ArpPlayingNote> playingNotes, otherPlaying;

    juce::Random random;
    zu::zudsp::ZuPhasor<float> phasor;
    juce::AudioBuffer<float> phaseBuffer;
    zu::zudsp::ZuSwinger<float> swinger;

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_ArpSeqEngine)
};
