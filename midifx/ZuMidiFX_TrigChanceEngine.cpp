#include "midifx/ZuMidiFX_TrigChanceEngine.h"
#include "midifx/MidiFxNoteChanceData.h"

namespace
{
/** A range fraction 0..1 as a pitch, cut to a whole number; anything else is held to the range. */
int fractionToPitch (float fraction) noexcept
{
    if (! (fraction >= 0.0f))
        return 0;
    return (int) (127.0f * juce::jmin (fraction, 1.0f));
}
} // namespace

ZuMidiFX_TrigChanceEngine::ZuMidiFX_TrigChanceEngine (MidiFxNoteChanceData& model) : data (model)
{
    targetKeys.fill (true);
    random.setSeedRandomly();
}

void ZuMidiFX_TrigChanceEngine::getTargetKeys()
{
    targetKeys = data.targetKeys;
}

void ZuMidiFX_TrigChanceEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                               std::vector<HeldKeyPair>&, GenNoteList& genNotes,
                                               HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                               double, int, int)
{
    // Taken over even while the unit is off, so the flags are current when it is switched on.
    if (data.targetKeysChanged.exchange (false, std::memory_order_acquire))
        getTargetKeys();

    if (! data.unitOn)
        return;

    const int lo = fractionToPitch (data.targetLo);
    const int bound = juce::jmax (fractionToPitch (data.targetHi) + 1, lo);
    const float chance = data.chance;

    auto isTarget = [&] (int pitch)
    {
        return pitch >= lo && pitch < bound && targetKeys[(size_t) (pitch % 12)];
    };

    // A draw of exactly 0 must not let a note through at chance 0, so a note passes only when
    // its draw lies below the chance: chance 0 drops every target, chance 1 keeps every one.
    auto drops = [&] { return random.nextFloat() >= chance; };

    for (auto& event : noteEvents)
        if (std::get<NoteEvent::noteOn> (event) && std::get<NoteEvent::offset> (event) >= 0
             && isTarget (std::get<NoteEvent::pitch> (event)) && drops())
            std::get<NoteEvent::velocity> (event) = 0.0f;

    for (auto& note : genNotes)
        if (note.noteOn && note.noteId >= 0 && isTarget (note.pitch) && drops())
            note.velocity = 0.0f;

    for (auto* list : { &harmNotesA, &harmNotesB })
        for (auto& note : *list)
            if (note.noteId >= 0 && isTarget (note.pitch) && drops())
                note.velocity = 0.0f;
}
