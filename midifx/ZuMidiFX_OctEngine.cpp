#include "midifx/ZuMidiFX_OctEngine.h"
#include "midifx/MidiFxOctData.h"
#include <cmath>

namespace
{
int shiftedPitch (int pitch, int semitones) noexcept
{
    return juce::jlimit (0, 127, pitch + semitones);
}

/** Octaves to semitones, truncated toward zero; a value that is not a number shifts nothing. */
int semitonesFromOctaves (float octaves) noexcept
{
    if (! std::isfinite (octaves))
        return 0;
    return static_cast<int> (juce::jlimit (-127.0, 127.0, static_cast<double> (octaves) * 12.0));
}
} // namespace

ZuMidiFX_OctEngine::ZuMidiFX_OctEngine (MidiFxOctData& model) : data (model) {}

void ZuMidiFX_OctEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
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
        shift = semitonesFromOctaves (data.value.load());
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
