#pragma once

#include "midifx/ZuMidiFxProcBase.h"
#include "midifx/ZuMidiFX_MainEngine.h"
#include "midifx/MidiFxArpData.h"
#include "midifx/MidiFxHarmonizerData.h"
#include "midifx/MidiFxNoteChanceData.h"
#include "midifx/MidiFxNoteEchoData.h"
#include "midifx/MidiFxOctData.h"
#include "midifx/MidiFxScaleData.h"
#include "midifx/MidiFxTranspData.h"
#include "midifx/MidiFxVeloData.h"
#include "model/SynthGlobalData.h"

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

/** The whole MIDI-effect chain of one processor: every effect's data model, the chain engine
    over them, and the note handler and lists the processor hands the chain in one block. */
struct MidiFxChainRig
{
    SynthGlobalData global;
    MidiFxOctData oct;
    MidiFxHarmonizerData harm;
    MidiFxNoteChanceData chance;
    MidiFxNoteEchoData echo;
    juce::ValueTree scaleTree { "scale" };
    MidiFxScaleData scale { scaleTree };
    MidiFxTranspData transp;
    MidiFxVeloData velo;
    MidiFxArpData arp;
    juce::Value order;
    ZuMidiFX_MainEngine engine { global, { oct, harm, chance, echo, scale, transp, velo, arp }, order, nullptr };

    NoteHandler handler;
    std::vector<NoteEventRecord> events;
    std::vector<HeldKeyPair> held;
    juce::MidiBuffer host, out;
};

/** Absolute time of a rig that plays block by block: Rig::block() plays one block of its
    default size and advances `now`. */
template <typename Rig>
struct MidiFxBlockClock
{
    long long now = 0;   // samples played so far

    /** Plays whole blocks until at least `samples` more samples have passed. */
    void runFor (long long samples)
    {
        const long long end = now + samples;
        while (now < end)
            static_cast<Rig&> (*this).block();
    }
};
