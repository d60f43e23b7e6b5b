#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include <utility>
#include <vector>

class MidiFxNoteEchoData;

/** The note echo unit (type id 6): plays up to eight delayed copies of every note that
    reaches it. It sends nothing itself: it appends each echo to harmony list B, which the
    chain voices, and reports each echo's end in the chain's note-off pass. Every echo lasts
    as long as its source note.

    All lists have a fixed room set in prepare; when one is full the oldest entry gives way,
    so the audio thread never allocates. */
class ZuMidiFX_NoteEchoEngine : public ZuMidiFxProcBase
{
public:
    /** A source note whose echoes are still to come. */
    struct EchoData
    {
        int noteId = 0;         // the source note's id
        int srcLength = -1;     // source length, samples; -1 while the source is held
        float velocity = 0.0f;  // source velocity, 0..1
        int pitch = 0;          // pitch of the latest echo, starting at the source pitch
        int step = 0;           // index 0..7 of the next echo step
        int elapsed = 0;        // samples from the source's start to the end of the last block, less one delay per step passed
    };

    /** An echo that has started and not yet ended. */
    struct HoldNoteData
    {
        int noteId = 0;         // the source note's id
        int srcLength = -1;     // source length, samples; -1 until the source has ended
        int echoId = 0;         // the echo's own note id (1..8192)
        int elapsed = 0;        // samples from the echo's nominal start to the end of the last block
    };

    static constexpr size_t queueCapacity = 256;     // source notes with echoes to come
    static constexpr size_t soundingCapacity = 256;  // echoes sounding at once
    static constexpr size_t sourceCapacity = 256;    // source notes whose end is not yet known
    static constexpr int maxDelaySamples = 1 << 28;  // keeps the sample counts far from overflow

    explicit ZuMidiFX_NoteEchoEngine (MidiFxNoteEchoData& model);

    /** Keeps the processing spec (the free delay depends on the sample rate) and sizes the lists. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Forgets every waiting and sounding echo; sends nothing. */
    void reset() override;

    /** Queues the block's new notes and plays the echoes that fall due in it. */
    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    using ZuMidiFxProcBase::processNoteOff;

    /** Called in every block the chain is not bypassed, whether or not the unit stands in
        the order. Learns source lengths from the block's note-offs and switched-off
        generated notes and reports the echoes that end. While the unit is off, or in a block
        in which the chain did not run it (it left the order), every sounding echo ends at
        position 0; queued echoes stand still and continue when the unit runs again. */
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents, OffNoteList& offNotes,
                         EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples) override;

    /** The echo spacing D in samples, at least 1024: synced, a whole number of sixteenth
        notes scaled by `offsetFactor` (1 ± 0.3333); free, 30 ms .. about 1 s. */
    int getCurDelayTimeSamp (double samplesPerBeat, double offsetFactor) const noexcept;

    /** Whether the unit, on and in the chain in the last block, still has echoes to play or sounding. */
    bool hasPending() const noexcept;

    const std::vector<EchoData>& getEchoQueue() const noexcept           { return echoQueue; }
    const std::vector<HoldNoteData>& getSoundingEchoes() const noexcept  { return soundingEchoes; }
    int getEchoIdCounter() const noexcept                                { return echoIdCounter; }

private:
    void queueSource (int noteId, float velocity, int pitch, int position, bool trackEnd);
    void setSourceLength (int noteId, int length) noexcept;
    void endSource (int noteId, int position, int numSamples) noexcept;
    void startEcho (HoldNoteData echo);

    MidiFxNoteEchoData& data;                           // the unit's settings, owned by the processor
    std::vector<EchoData> echoQueue;                    // in arrival order
    std::vector<HoldNoteData> soundingEchoes;           // in start order
    std::vector<std::pair<int, int>> sourceNotes;       // (note id, elapsed samples) of held sources
    std::vector<int> forcedEnds;                        // echo ids pushed out of a full sounding list
    int echoIdCounter = 0;                              // id of the latest echo
    bool ranThisBlock = false;                          // processMidiFx ran since the last note-off pass
    bool wasInChain = false;                            // it ran in the last complete block

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_NoteEchoEngine)
};
