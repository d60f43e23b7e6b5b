#include "midifx/NoteHandler.h"
#include <algorithm>

NoteHandler::NoteHandler()
{
    soundingNotes.reserve (64);
    releasedPitches.reserve (128);
}

void NoteHandler::removeReleased()
{
    soundingNotes.erase (std::remove_if (soundingNotes.begin(), soundingNotes.end(),
                                         [] (const TrigNoteData& t) { return t.released; }),
                         soundingNotes.end());
}

bool NoteHandler::startsLater (int noteId) const noexcept
{
    return isNoteId (noteId) && notStartedYet.test ((size_t) noteId);
}

void NoteHandler::processNoteOnOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                                    const std::vector<std::pair<int, int>>&, int numSamples)
{
    using namespace NoteEvent;

    // A block without samples has no position to place a message at.
    if (numSamples <= 0)
        return;

    const int channel = (midiChannel >= 1 && midiChannel <= 16) ? midiChannel : 1;
    const int last = std::max (numSamples - 1, 0);
    releasedPitches.clear();

    // The processor lists the entries of every note-on of the block before this runs: a
    // note-off or a pitch collision ends only notes whose note-on came before it, never one
    // that a later record of the block starts (a stray note-off of a key that is up, just ahead
    // of its note-on). A set of ids keeps that check at one look-up however many notes one key
    // starts in the block.
    noteOnInBlock.reset();
    for (const auto& record : noteEvents)
        if (const int id = std::get<noteId> (record); std::get<noteOn> (record) && isNoteId (id))
            noteOnInBlock.set ((size_t) id);
    notStartedYet = noteOnInBlock;

    // Where a note's note-on went in this block, or -1: a unit's pitch collision, or this
    // handler's own, may have moved it later than the note-off that the same sample carried
    // (a zero-length note), and a note-off placed ahead of its note-on would leave it stuck.
    const auto startedAt = [this, &noteEvents] (size_t before, int id)
    {
        if (! isNoteId (id) || ! noteOnInBlock.test ((size_t) id))
            return -1;
        for (size_t j = before; j-- > 0;)
            if (std::get<noteOn> (noteEvents[j]) && std::get<noteId> (noteEvents[j]) == id)
                return std::get<offset> (noteEvents[j]);
        return -1;
    };

    for (size_t i = 0; i < noteEvents.size(); ++i)
    {
        auto& record = noteEvents[i];
        const int recordKey = std::get<key> (record);
        const int recordPitch = std::get<pitch> (record);
        const int id = std::get<noteId> (record);
        int pos = juce::jlimit (0, last, std::get<offset> (record));

        if (! std::get<noteOn> (record))
        {
            for (auto& t : soundingNotes)
            {
                if (t.key != recordKey || t.pitch < 0 || t.pitch > 127
                    || std::find (releasedPitches.begin(), releasedPitches.end(), t.pitch) != releasedPitches.end()
                    || startsLater (t.noteId))
                    continue;

                if (releasedPitches.size() < releasedPitches.capacity())
                    releasedPitches.push_back (t.pitch);
                const int offPos = std::min (std::max (pos, startedAt (i, t.noteId)), last);
                midiOut.addEvent (juce::MidiMessage::noteOff (channel, t.pitch), offPos);
                t.released = true;
                // The chain ends the note's harmonies and echoes where the record says.
                if (offPos > pos)
                    std::get<offset> (record) = std::max (std::get<offset> (record), offPos);
            }
            removeReleased();
            continue;
        }

        if (isNoteId (id))
            notStartedYet.reset ((size_t) id);
        removeReleased();

        if (recordPitch < 0 || recordPitch > 127)
            continue;

        if (std::get<velocity> (record) <= 0.0f)
        {
            for (auto& t : soundingNotes)
                if (t.noteId == id)
                    t.released = true;
            continue;
        }

        if (recordPitch != recordKey)
            for (auto& t : soundingNotes)
                if (t.noteId == id)
                    t.pitch = recordPitch;

        // The pitch sounds again from here: a later note-off in this block may end it again.
        releasedPitches.erase (std::remove (releasedPitches.begin(), releasedPitches.end(), recordPitch), releasedPitches.end());

        // A pitch already sounding for another note is ended just before the new one starts.
        // A note that a later record of the block starts is not sounding yet (the same key
        // pressed again further on): ending it here would leave its key's note-off nothing.
        for (auto& t : soundingNotes)
        {
            if (t.pitch == recordPitch && t.noteId != id && ! startsLater (t.noteId))
            {
                midiOut.addEvent (juce::MidiMessage::noteOff (channel, recordPitch), juce::jlimit (0, last, pos - 10));
                pos += 10;
                t.released = true;
                break;
            }
        }

        pos = std::min (pos, last);
        midiOut.addEvent (juce::MidiMessage::noteOn (channel, recordPitch, juce::jlimit (0.0f, 1.0f, std::get<velocity> (record))),
                          pos);
        // The record says where the note started, for its note-off further on in this block.
        std::get<offset> (record) = pos;
    }

    removeReleased();
}
