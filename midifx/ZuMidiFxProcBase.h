#pragma once

#include "midifx/NoteHandler.h"
#include <juce_dsp/juce_dsp.h>
#include <initializer_list>
#include <utility>
#include <vector>

/** A note a unit generates on its own (an arpeggiator step or a harmony copy of one). */
struct GenNoteRecord
{
    int pitch = 0;          // 0..127; negative = left alone by the pitch-shifting units
    float velocity = 0.0f;  // 0..1
    int position = 0;       // sample index in the block; may lie outside it until voiced
    int noteId = 0;         // id of the note it belongs to
    bool noteOn = true;
};

/** A harmony voice of an incoming note (list A) or of an echo (list B). */
struct HarmNoteRecord
{
    int pitch = 0;          // 0..127; negative = not voiced
    float velocity = 0.0f;  // 0..1
    int position = 0;       // sample index in the block; negative = not voiced
    int noteId = 0;         // id of the source note or echo
};

/** A generated note the chain switched off in this block. */
struct OffNoteRecord
{
    int pitch = 0;          // 0..127
    int position = 0;       // sample index in the block
    int noteId = 0;
};

using GenNoteList = std::vector<GenNoteRecord>;
using HarmNoteList = std::vector<HarmNoteRecord>;
using OffNoteList = std::vector<OffNoteRecord>;
using IdList = std::vector<int>;
/** Notes that ended in this block: (note id, sample position). */
using EndedNoteList = std::vector<std::pair<int, int>>;

/** Hands `edit (pitch, velocity)` every note the chain generated in this block that is
    voiced: generated note-ons with a pitch and an id, then harmony copies (list A, then B)
    with a pitch and an id. */
template <typename Edit>
void forEachVoicedGeneratedNote (GenNoteList& genNotes, HarmNoteList& harmNotesA, HarmNoteList& harmNotesB, Edit&& edit)
{
    for (auto& g : genNotes)
        if (g.noteOn && g.pitch >= 0 && g.noteId >= 0)
            edit (g.pitch, g.velocity);

    for (auto* list : { &harmNotesA, &harmNotesB })
        for (auto& h : *list)
            if (h.pitch >= 0 && h.noteId >= 0)
                edit (h.pitch, h.velocity);
}

/** The same for every voiced note of the block, incoming note-ons inside the block first.
    The units that reshape notes in place share this one definition of "voiced", so they
    can never disagree on which notes they touch. */
template <typename Edit>
void forEachVoicedNote (std::vector<NoteEventRecord>& noteEvents, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, HarmNoteList& harmNotesB, Edit&& edit)
{
    using namespace NoteEvent;

    for (auto& r : noteEvents)
        if (std::get<noteOn> (r) && std::get<pitch> (r) >= 0 && std::get<offset> (r) >= 0)
            edit (std::get<pitch> (r), std::get<velocity> (r));

    forEachVoicedGeneratedNote (genNotes, harmNotesA, harmNotesB, edit);
}

/** The common shape of every MIDI-effect unit and of the chain that runs them. Units never
    send note messages themselves: they edit or extend the block's note lists, and the chain
    and the note handler turn those into messages. Every call comes from the audio thread;
    none of them may allocate. The default of every operation does nothing, so a unit
    overrides only what it takes part in. */
class ZuMidiFxProcBase : public juce::dsp::ProcessorBase
{
public:
    ZuMidiFxProcBase() = default;
    ~ZuMidiFxProcBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}

    /** Audio processing has no meaning for a MIDI-effect unit; nothing calls it. */
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    void reset() override {}

    /** The chain's entry point, once per block. */
    virtual void processBlock (juce::MidiBuffer& /*hostMidi*/, juce::MidiBuffer& /*midiOut*/, NoteHandler&,
                               std::vector<NoteEventRecord>& /*noteEvents*/, std::vector<HeldKeyPair>& /*heldKeys*/,
                               int /*midiChannel*/, double /*samplesPerBeat*/, int /*numSamples*/) {}

    /** A unit's work on the block's lists, called by the chain in chain order. */
    virtual void processMidiFx (juce::MidiBuffer& /*midiOut*/, NoteHandler&, std::vector<NoteEventRecord>& /*noteEvents*/,
                                std::vector<HeldKeyPair>& /*heldKeys*/, GenNoteList& /*genNotes*/,
                                HarmNoteList& /*harmNotesA*/, IdList& /*harmIdsA*/,
                                HarmNoteList& /*harmNotesB*/, IdList& /*harmIdsB*/,
                                double /*samplesPerBeat*/, int /*midiChannel*/, int /*numSamples*/) {}

    /** The chain's pass that ends generated notes after the note handler has run. */
    virtual void processNoteOff (juce::MidiBuffer& /*midiOut*/, std::vector<NoteEventRecord>& /*noteEvents*/,
                                 EndedNoteList& /*endedNotes*/, std::vector<HeldKeyPair>& /*heldKeys*/,
                                 int /*midiChannel*/, int /*numSamples*/) {}

    /** A unit's part of that pass: `offNotes` are the generated notes the chain switched off
        in this block; a unit appends the notes it ended to `endedNotes`. */
    virtual void processNoteOff (juce::MidiBuffer& /*midiOut*/, std::vector<NoteEventRecord>& /*noteEvents*/,
                                 OffNoteList& /*offNotes*/, EndedNoteList& /*endedNotes*/,
                                 std::vector<HeldKeyPair>& /*heldKeys*/, int /*midiChannel*/, int /*numSamples*/) {}

protected:
    juce::dsp::ProcessSpec processSpec { 44100.0, 0, 0 };   // filled by the units that need it

private:
    JUCE_DECLARE_NON_COPYABLE (ZuMidiFxProcBase)
};
