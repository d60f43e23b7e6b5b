#include "midifx/ZuMidiFX_ScalerEngine.h"
#include "midifx/MidiFxScaleData.h"
#include <algorithm>
#include <cmath>
#include <utility>

ZuMidiFX_ScalerEngine::ZuMidiFX_ScalerEngine (MidiFxScaleData& model) : data (model) {}

int ZuMidiFX_ScalerEngine::mapPitch (int pitch, bool rootShift) const noexcept
{
    if (rootShift)
    {
        const int m = liveMap[pitch % 12];
        return m < 0 ? -1 : juce::jlimit (0, 127, pitch - pitch % 12 + m + curRoot);
    }

    // Keys below the root play as the root itself.
    const int d = std::max (pitch - curRoot, 0);
    const int m = liveMap[d % 12];
    return m < 0 ? -1 : juce::jlimit (0, 127, curRoot + 12 * (d / 12) + m);
}

void ZuMidiFX_ScalerEngine::processMidiFx (juce::MidiBuffer&, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                                           std::vector<HeldKeyPair>&, GenNoteList& genNotes,
                                           HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                           double, int, int numSamples)
{
    using namespace NoteEvent;

    if (! data.unitOn)
        return;

    // A new map or root applies from the next block on, notes or not. Nothing is lost by it:
    // note-offs are never remapped, the note handler ends a key at the pitch its note-on
    // sounded and the chain ends generated notes by their ids.
    if (data.mapChanged.load())
    {
        // Never wait for the message thread: a busy lock leaves the map pending for a later block.
        const juce::ScopedTryLock sl (data.modelLock);
        if (sl.isLocked())
        {
            std::swap (data.scaleMap, stagedMap);
            data.mapChanged = false;
            std::copy (std::begin (stagedMap), std::end (stagedMap), std::begin (liveMap));
        }
    }

    if (data.rootChanged.exchange (false))
    {
        const float r = data.root.load();
        curRoot = std::isfinite (r) ? juce::jlimit (0, 11, static_cast<int> (r)) : 0;
    }

    const bool rootShift = data.rootShift.load();
    const int last = std::max (numSamples - 1, 0);
    auto& sounding = noteHandler.soundingNotes;

    // Records appended below are note-offs and are not visited again.
    const size_t incoming = noteEvents.size();

    // Whether a listed note sounds at the record the walk below has reached. The processor
    // lists every note of the block before the chain runs: one whose note-on comes later (its
    // key pressed again) has not started, and one whose key had a note-off since its note-on
    // has ended. Ending either here would cut the key's newer note, which the key's note-off
    // then never finds.
    notStartedYet.reset();
    endedInBlock.reset();
    for (size_t i = 0; i < incoming; ++i)
        if (const int id = std::get<noteId> (noteEvents[i]); std::get<noteOn> (noteEvents[i]) && NoteHandler::isNoteId (id))
            notStartedYet.set ((size_t) id);
    const auto sounds = [this] (const TrigNoteData& t)
    {
        return ! NoteHandler::isNoteId (t.noteId)
            || ! (notStartedYet.test ((size_t) t.noteId) || endedInBlock.test ((size_t) t.noteId));
    };

    for (size_t i = 0; i < incoming; ++i)
    {
        const int id = std::get<noteId> (noteEvents[i]);

        if (! std::get<noteOn> (noteEvents[i]))
        {
            for (const auto& t : sounding)
                if (t.key == std::get<key> (noteEvents[i]) && NoteHandler::isNoteId (t.noteId) && sounds (t))
                    endedInBlock.set ((size_t) t.noteId);
            continue;
        }

        if (NoteHandler::isNoteId (id))
            notStartedYet.reset ((size_t) id);
        if (std::get<pitch> (noteEvents[i]) < 0 || std::get<offset> (noteEvents[i]) < 0)
            continue;

        const int q = mapPitch (std::get<pitch> (noteEvents[i]), rootShift);
        const int pos = std::get<offset> (noteEvents[i]);
        std::get<pitch> (noteEvents[i]) = q;

        if (q < 0)
        {
            // A muted key never sounds, so its later note-off must not end whatever another
            // key plays at its pitch: its entry leaves the sounding list now.
            for (auto& t : sounding)
                if (t.noteId == id)
                {
                    t.pitch = -1;
                    t.released = true;
                }
            continue;
        }

        bool endedOne = false;
        for (const auto& t : sounding)
        {
            if (t.released || t.pitch != q || t.noteId == id || ! sounds (t))
                continue;

            // The list is never grown here; the note handler still ends the collision itself.
            if (noteEvents.size() < noteEvents.capacity())
                noteEvents.emplace_back (t.key, q, 0.0f, false, std::max (pos - 10, 0), t.noteId, false);
            endedOne = true;
        }

        if (endedOne)
            std::get<offset> (noteEvents[i]) = std::min (pos + 10, last);
    }

    forEachVoicedGeneratedNote (genNotes, harmNotesA, harmNotesB, [this, rootShift] (int& p, float&) { p = mapPitch (p, rootShift); });
}
