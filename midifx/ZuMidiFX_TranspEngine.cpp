#include "midifx/ZuMidiFX_TranspEngine.h"
#include "midifx/MidiFxTranspData.h"

namespace
{
int shiftedPitch (int pitch, int semitones) noexcept
{
    return juce::jlimit (0, 127, pitch + semitones);
}

/** Truncated toward zero and limited to an octave either way; a value beyond the int range
    (or not a number) counts as the lowest shift. */
int semitonesFromValue (float value) noexcept
{
    if (! (value > -2147483648.0f && value < 2147483647.0f))
        return -12;
    return juce::jlimit (-12, 12, static_cast<int> (value));
}
} // namespace

ZuMidiFX_TranspEngine::ZuMidiFX_TranspEngine (MidiFxTranspData& model) : data (model) {}

void ZuMidiFX_TranspEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                        std::vector<HeldKeyPair>&, GenNoteList& genNotes,
                                        HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                        double, int, int)
{
    using namespace NoteEvent;

    if (! data.unitOn)
        return;

    // Clearing the flag before reading the value keeps a value written meanwhile pending.
    if (data.changed.load() && noteEvents.empty() && genNotes.empty() && harmNotesA.empty() && harmNotesB.empty())
    {
        data.changed = false;
        shift = semitonesFromValue (data.value.load());
    }

    if (shift == 0)
        return;

    for (auto& r : noteEvents)
        if (std::get<noteOn> (r) && std::get<pitch> (r) >= 0 && std::get<offset> (r) >= 0)
            std::get<pitch> (r) = shiftedPitch (std::get<pitch> (r), shift);

    for (auto& g : genNotes)
        if (g.noteOn && g.pitch >= 0 && g.noteId >= 0)
            g.pitch = shiftedPitch (g.pitch, shift);

    for (auto* list : { &harmNotesA, &harmNotesB })
        for (auto& h : *list)
            if (h.pitch >= 0 && h.noteId >= 0)
                h.pitch = shiftedPitch (h.pitch, shift);
}
