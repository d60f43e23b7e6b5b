#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include <bitset>

class MidiFxScaleData;

/** The scaler unit (type id 3): maps every note's pitch class, counted from the root, through
    the twelve-entry scale map (-1 mutes the key). A new map or root is taken over at the next
    block it runs in, notes or not; a note still ends at the pitch it started with, since
    note-offs are never remapped. A mapped note that lands on a sounding pitch ends that note just before it. */
class ZuMidiFX_ScalerEngine : public ZuMidiFxProcBase
{
public:
    explicit ZuMidiFX_ScalerEngine (MidiFxScaleData& model);

    void prepare (const juce::dsp::ProcessSpec&) override {}

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    /** The pitch 0..127 that `pitch` maps to with the map, root and mode in force, or -1 when muted. */
    int mapPitch (int pitch, bool rootShift) const noexcept;

private:
    MidiFxScaleData& data;      // the unit's settings, owned by the processor
    int curRoot = 0;            // root pitch class in force, 0..11
    int stagedMap[12] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };   // the engine's side of the hand-over
    int liveMap[12] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };     // the map in force

    // By note id, while one block's records are walked: notes whose note-on record is still
    // ahead, and notes a note-off record of their key already ended.
    std::bitset<NoteHandler::numNoteIds> notStartedYet, endedInBlock;

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_ScalerEngine)
};
