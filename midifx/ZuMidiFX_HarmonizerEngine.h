#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include <array>

class MidiFxHarmonizerData;

/** The harmonizer unit (type id 2): adds up to six shifted copies of every note it meets.
    The copies carry their source note's id, so the chain starts and ends them with it. New
    voice settings are taken over only while no key is held, so a held chord keeps its
    harmonies; the take-over block and the two after it add no harmonies. */
class ZuMidiFX_HarmonizerEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_HarmonizerEngine (MidiFxHarmonizerData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    /** Rebuilds the active voices from the model; true when at least one voice is active. */
    bool prepareHarmPitchVel (int unused = 0);

private:
    struct Voice
    {
        int shift = 0;          // semitones, never 0 for an active voice
        float factor = 1.0f;    // velocity factor, > 0
    };

    MidiFxHarmonizerData& data;                 // the unit's settings, owned by the processor
    std::array<Voice, 6> harmVoices {};         // active voices in voice order
    int numHarmVoices = 0;                      // how many of `harmVoices` are active
    int holdOffBlocks = 0;                      // blocks left without harmonies after a take-over; negative = idle

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_HarmonizerEngine)
};
