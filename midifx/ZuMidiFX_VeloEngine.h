#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include "dsp/ZuLookupTable.h"

#include <algorithm>

class MidiFxVeloData;

/** The velocity unit (type id 4): reshapes the velocities inside a window through the drawn
    curve, optionally after a random offset. A new curve is taken over at the start of the
    first block the unit runs in after it arrived. */
class ZuMidiFX_VeloEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_VeloEngine (MidiFxVeloData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    /** A MIDI velocity 0..127 as the chain carries it, 0..1. */
    static float velocityOf (int midiVelocity) noexcept { return (float) midiVelocity * 0.007874016f; }
    /** Whether the target range lo..hi reshapes a velocity (0..1): from lo up to just below
        hi + 0.008, so the MIDI step hi falls into is still inside. */
    static bool isInRange (float velocity, float lo, float hi) noexcept
    {
        return lo <= velocity && velocity < std::max (hi + 0.008f, lo);
    }
    /** The highest MIDI velocity a high bound lets in (0 when it lets in none above 0). */
    static int highestMidiVelocityBelow (float hi) noexcept;
    /** The lowest MIDI velocity a low bound lets in (127 when it lets in none below 127). */
    static int lowestMidiVelocityAbove (float lo) noexcept;

    /** The curve in force at x in 0..1, linearly interpolated. */
    float curveAt (float x) const noexcept { return curveTable.getUnchecked (x); }

private:
    float reshape (float velocity, float amount) noexcept;

    MidiFxVeloData& data;                          // the unit's settings, owned by the processor
    zu::zudsp::ZuLookupTable<float> curveTable;    // the curve in force, 1,024 points and a guard
    juce::Array<float> curveArray;                 // the engine's side of the curve hand-over
    juce::Random random;                           // offsets for the random amount

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_VeloEngine)
};
