#pragma once

#include "midifx/ZuMidiFxProcBase.h"

/** The lists the chain hands a unit in one block, and the unit call the chain makes. A test
    rig derives from it and adds its model and unit, so every rig feeds its unit the same way
    the chain does. */
struct MidiFxBlockLists
{
    juce::MidiBuffer out;
    NoteHandler handler;
    std::vector<NoteEventRecord> events;
    std::vector<HeldKeyPair> held;
    GenNoteList gen;
    HarmNoteList harmA, harmB;
    IdList idsA, idsB;

    /** One chain pass over `unit` on channel 1 at 24000 samples per beat. */
    void runUnit (ZuMidiFxProcBase& unit, int numSamples = 512, double samplesPerBeat = 24000.0)
    {
        unit.processMidiFx (out, handler, events, held, gen, harmA, idsA, harmB, idsB, samplesPerBeat, 1, numSamples);
    }
};
