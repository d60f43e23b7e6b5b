#include "midifx/ZuMidiFX_HarmonizerEngine.h"
#include "midifx/MidiFxHarmonizerData.h"
#include <cmath>
#include <span>

namespace
{
/** The lists belong to the chain and keep their capacity from block to block; a full list
    drops further copies instead of growing on the audio thread. */
template <typename List, typename Record>
void appendIfRoom (List& list, const Record& record)
{
    if (list.size() < list.capacity())
        list.push_back (record);
}

int shiftedPitch (int pitch, int shift) noexcept
{
    return juce::jlimit (0, 127, pitch + shift);
}

float scaledVelocity (float velocity, float factor) noexcept
{
    return juce::jlimit (0.001f, 1.0f, velocity * factor);
}
} // namespace

ZuMidiFX_HarmonizerEngine::ZuMidiFX_HarmonizerEngine (MidiFxHarmonizerData& model) : data (model) {}

bool ZuMidiFX_HarmonizerEngine::prepareHarmPitchVel (int)
{
    numHarmVoices = 0;

    for (int n = 0; n < MidiFxHarmonizerData::numVoices; ++n)
    {
        const float shiftValue = data.pitchShift[(size_t) n];
        const float factor = data.voiceVel[(size_t) n];

        // A non-finite value can only come from a broken host; such a voice stays silent.
        if (! std::isfinite (shiftValue) || ! std::isfinite (factor))
            continue;

        const int shift = (int) juce::jlimit (-127.0f, 127.0f, shiftValue);
        if (shift != 0 && factor > 0.0f)
            harmVoices[(size_t) numHarmVoices++] = { shift, factor };
    }

    return numHarmVoices > 0;
}

void ZuMidiFX_HarmonizerEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                               std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                                               HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                               double, int, int)
{
    const bool busy = data.unitOn && (genNotes.size() + noteEvents.size() + harmNotesB.size()) > 0;

    // Take the voices over only with no key held, so the harmonies of a sounding chord never
    // change between its note-on and its note-off.
    if (heldKeys.empty() && data.newData.exchange (false, std::memory_order_acquire))
    {
        prepareHarmPitchVel();
        holdOffBlocks = 3;
        return;
    }

    if (holdOffBlocks >= 0)
    {
        --holdOffBlocks;
        if (! busy || holdOffBlocks > 0)
            return;
    }
    else if (! busy)
    {
        return;
    }

    if (numHarmVoices == 0)
        return;

    const auto voices = std::span<const Voice> (harmVoices.data(), (size_t) numHarmVoices);

    // A source whose velocity is 0 was dropped by a unit earlier in the chain; its copies
    // would otherwise sound on their own.
    for (const auto& event : noteEvents)
    {
        const int pitch = std::get<NoteEvent::pitch> (event);
        const float velocity = std::get<NoteEvent::velocity> (event);
        const int position = std::get<NoteEvent::offset> (event);

        if (! std::get<NoteEvent::noteOn> (event) || pitch < 0 || position < 0 || velocity <= 0.0f)
            continue;

        for (const auto& v : voices)
            appendIfRoom (harmNotesA, HarmNoteRecord { shiftedPitch (pitch, v.shift), scaledVelocity (velocity, v.factor),
                                                       position, std::get<NoteEvent::noteId> (event) });
    }

    // Copies are appended to the lists they come from; only the records present before this
    // pass are harmonized, so copies are never copied again.
    const size_t genCount = genNotes.size();
    for (size_t i = 0; i < genCount; ++i)
    {
        const auto source = genNotes[i];
        if (! source.noteOn || source.pitch < 0 || source.position < 0 || source.velocity <= 0.0f)
            continue;

        for (const auto& v : voices)
            appendIfRoom (genNotes, GenNoteRecord { shiftedPitch (source.pitch, v.shift),
                                                    scaledVelocity (source.velocity, v.factor),
                                                    source.position, source.noteId, true });
    }

    const size_t harmBCount = harmNotesB.size();
    for (size_t i = 0; i < harmBCount; ++i)
    {
        const auto source = harmNotesB[i];
        if (source.pitch < 0 || source.position < 0 || source.velocity <= 0.0f)
            continue;

        for (const auto& v : voices)
            appendIfRoom (harmNotesB, HarmNoteRecord { shiftedPitch (source.pitch, v.shift),
                                                       scaledVelocity (source.velocity, v.factor),
                                                       source.position, source.noteId });
    }
}
