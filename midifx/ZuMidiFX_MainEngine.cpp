#include "midifx/ZuMidiFX_MainEngine.h"
#include "model/ZuTextGuard.h"
#include <algorithm>

namespace
{
int channelOrOne (int midiChannel) noexcept
{
    return (midiChannel >= 1 && midiChannel <= 16) ? midiChannel : 1;
}

int clampToBlock (int position, int numSamples) noexcept
{
    return juce::jlimit (0, std::max (numSamples - 1, 0), position);
}

void addNoteOff (juce::MidiBuffer& midiOut, int channel, int pitch, int position)
{
    if (pitch >= 0 && pitch <= 127)
        midiOut.addEvent (juce::MidiMessage::noteOff (channel, pitch), position);
}

void addNoteOn (juce::MidiBuffer& midiOut, int channel, int pitch, float velocity, int position)
{
    midiOut.addEvent (juce::MidiMessage::noteOn (channel, juce::jlimit (0, 127, pitch), juce::jlimit (0.0f, 1.0f, velocity)),
                      position);
}

/** Ends every entry the predicate picks, at `position`, and removes it. */
template <typename Pred>
void endMatching (std::vector<std::pair<int, int>>& sounding, juce::MidiBuffer& midiOut, int channel, int position, Pred pred)
{
    sounding.erase (std::remove_if (sounding.begin(), sounding.end(),
                                    [&] (const std::pair<int, int>& entry)
                                    {
                                        if (! pred (entry))
                                            return false;
                                        addNoteOff (midiOut, channel, entry.first, position);
                                        return true;
                                    }),
                    sounding.end());
}

void endAll (std::vector<std::pair<int, int>>& sounding, juce::MidiBuffer& midiOut, int channel, int position)
{
    for (const auto& entry : sounding)
        addNoteOff (midiOut, channel, entry.first, position);
    sounding.clear();
}

/** Appends a sounding note; a full list first ends its oldest note instead of growing.
    Called before the new note-on is added, so the old note ends first. */
void appendSounding (std::vector<std::pair<int, int>>& sounding, int pitch, int noteId,
                     juce::MidiBuffer& midiOut, int channel, int position)
{
    if (sounding.size() >= sounding.capacity())
    {
        if (sounding.empty())
            return;
        addNoteOff (midiOut, channel, sounding.front().first, position);
        sounding.erase (sounding.begin());
    }
    sounding.emplace_back (pitch, noteId);
}

template <typename List, typename Record>
void appendIfRoom (List& list, const Record& record)
{
    if (list.size() < list.capacity())
        list.push_back (record);
}
} // namespace

ZuMidiFX_MainEngine::ZuMidiFX_MainEngine (SynthGlobalData& global, const Models& m, juce::Value& orderValue,
                                          MTSClient* t)
    : models (m),
      octEngine (m.oct),
      harmonizerEngine (m.harmonizer),
      transpEngine (m.transp),
      chanceEngine (m.noteChance),
      noteEchoEngine (m.noteEcho),
      veloEngine (m.velo),
      scalerEngine (m.scale),
      arpEngine (global, m.arp, *this),
      units { &octEngine, &transpEngine, &harmonizerEngine, &scalerEngine,
              &veloEngine, &chanceEngine, &noteEchoEngine, &arpEngine },
      tuning (t)
{
    for (auto* list : { &holdNotes, &harmSoundingA, &harmSoundingB })
        list->reserve (listCapacity);
    for (auto* list : { &harmNotesA, &harmNotesB })
        list->reserve (listCapacity);
    for (auto* list : { &harmIdsA, &harmIdsB })
        list->reserve (listCapacity);
    genNotes.reserve (listCapacity);
    offNotes.reserve (listCapacity);
    activeOrder.reserve (64);
    pendingOrder.reserve (64);

    // Referring first and listening afterwards: the constructor itself takes over nothing.
    midiFxOrder.referTo (orderValue);
    midiFxOrder.addListener (this);
}

ZuMidiFX_MainEngine::~ZuMidiFX_MainEngine()
{
    midiFxOrder.removeListener (this);
    units.fill (nullptr);
}

ZuMidiFxProcBase* ZuMidiFX_MainEngine::getUnit (int typeId) const noexcept
{
    return (typeId >= 0 && typeId < numUnitTypes) ? units[(size_t) typeId] : nullptr;
}

void ZuMidiFX_MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    octEngine.prepare (spec);
    harmonizerEngine.prepare (spec);
    transpEngine.prepare (spec);
    chanceEngine.prepare (spec);
    noteEchoEngine.prepare (spec);
    veloEngine.prepare (spec);
    scalerEngine.prepare (spec);
    arpEngine.prepare (spec);
}

void ZuMidiFX_MainEngine::reset()
{
    noteEchoEngine.reset();
    arpEngine.resetLayers();
    harmSoundingB.clear();
    harmSoundingA.clear();
    holdNotes.clear();
}

void ZuMidiFX_MainEngine::setBpm (double newBpm) noexcept
{
    bpm = newBpm;
    arpEngine.setBpm (newBpm);
}

//==============================================================================
bool ZuMidiFX_MainEngine::parseOrderString (const juce::String& orderText, std::vector<int>& order)
{
    order.clear();
    if (orderText.isEmpty() || ! vantor::isValidUtf8 (orderText))
        return false;

    // Separators in a row or at either end give empty tokens; they name no unit, so they are
    // skipped rather than read as an octave unit the user never placed.
    auto tokens = juce::StringArray::fromTokens (orderText.substring (7), " \t\r\n", {});
    for (const auto& token : tokens)
    {
        if (token.isEmpty())
            continue;

        // Optional sign, then digits; anything else ends the number. Kept in 64 bits and
        // capped so an absurdly long token cannot overflow.
        auto p = token.getCharPointer();
        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = (p.getAndAdvance() == '-');

        juce::int64 value = 0;
        while (juce::CharacterFunctions::isDigit (*p))
        {
            value = std::min<juce::int64> (value * 10 + (p.getAndAdvance() - '0'), 1000000);
        }
        if (negative)
            value = -value;

        order.push_back (juce::jlimit (0, (int) numUnitTypes - 1, (int) (value / 10) - 1));
    }
    return true;
}

void ZuMidiFX_MainEngine::setOrderString (const juce::String& orderText)
{
    std::vector<int> parsed;
    parseOrderString (orderText, parsed);

    bool beforeEcho = false;
    for (int type : parsed)
    {
        if (type == arpeggiator) { beforeEcho = true; break; }
        if (type == noteEcho)    break;
    }
    const bool containsArp = std::find (parsed.begin(), parsed.end(), (int) arpeggiator) != parsed.end();

    const juce::ScopedLock sl (orderLock);
    pendingOrder = std::move (parsed);
    pendingHasArp = containsArp;
    if (! pendingOrder.empty())
        pendingArpBeforeEcho = beforeEcho;
    // The layers are reset on the audio thread when it takes the order over.
    pendingArpReset = pendingArpReset || ! containsArp;
    orderChanged = true;
}

void ZuMidiFX_MainEngine::valueChanged (juce::Value&)
{
    setOrderString (midiFxOrder.toString());
}

void ZuMidiFX_MainEngine::takeOverPendingOrder() noexcept
{
    if (! orderChanged.load())
        return;

    const juce::ScopedTryLock sl (orderLock);
    if (! sl.isLocked())
        return;

    std::swap (activeOrder, pendingOrder);
    hasArp = pendingHasArp;
    arpBeforeEcho = pendingArpBeforeEcho;
    if (pendingArpReset)
    {
        pendingArpReset = false;
        arpEngine.resetLayers();
    }
    orderChanged = false;
}

void ZuMidiFX_MainEngine::clearBlockLists() noexcept
{
    harmNotesA.clear();
    harmNotesB.clear();
    offNotes.clear();
    harmIdsB.clear();
    harmIdsA.clear();
    genNotes.clear();
}

//==============================================================================
void ZuMidiFX_MainEngine::processBlock (juce::MidiBuffer&, juce::MidiBuffer& midiOut, NoteHandler& noteHandler,
                                        std::vector<NoteEventRecord>& noteEvents, std::vector<HeldKeyPair>& heldKeys,
                                        int midiChannel, double samplesPerBeat, int numSamples)
{
    if (numSamples <= 0)
        return;

    takeOverPendingOrder();
    const int channel = channelOrOne (midiChannel);

    if (bypassed)
    {
        if (flushRequest)
        {
            flushRequest = false;
            clearBlockLists();
            noteEchoEngine.reset();
            arpEngine.resetLayers();
            holdNotes.clear();
            harmSoundingB.clear();
            harmSoundingA.clear();

            const int last = numSamples - 1;
            for (int note = 0; note < 128; ++note)
                midiOut.addEvent (juce::MidiMessage::noteOff (channel, note), last);
        }
        return;
    }

    flushRequest = true;
    clearBlockLists();

    for (int type : activeOrder)
        units[(size_t) type]->processMidiFx (midiOut, noteHandler, noteEvents, heldKeys, genNotes, harmNotesA, harmIdsA,
                                             harmNotesB, harmIdsB, samplesPerBeat, channel, numSamples);

    voiceGeneratedNotes (midiOut, noteEvents, channel, numSamples);
}

void ZuMidiFX_MainEngine::voiceGeneratedNotes (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                                               int midiChannel, int numSamples) noexcept
{
    using namespace NoteEvent;

    if (numSamples <= 0)
        return;

    const int channel = channelOrOne (midiChannel);
    const int last = numSamples - 1;

    // An incoming note on the pitch of a sounding harmony note ends that note first and
    // starts 10 samples later, so the two never overlap on one pitch.
    for (auto& record : noteEvents)
    {
        if (! std::get<noteOn> (record))
            continue;

        auto& position = std::get<offset> (record);
        const int recordPitch = std::get<pitch> (record);
        endMatching (harmSoundingA, midiOut, channel, 0, [&] (const std::pair<int, int>& entry)
        {
            if (entry.first != recordPitch)
                return false;
            position += 10;
            return true;
        });
    }

    // Notes the arpeggiator layers generate; while both layers are off they are not voiced
    // and whatever they left sounding ends.
    if (arpEngine.anyLayerOn())
    {
        for (const auto& gen : genNotes)
        {
            if (gen.noteOn)
                continue;
            const int pos = clampToBlock (gen.position, numSamples);
            holdNotes.erase (std::remove_if (holdNotes.begin(), holdNotes.end(), [&] (const std::pair<int, int>& entry)
            {
                if (entry.second != gen.noteId)
                    return false;
                addNoteOff (midiOut, channel, entry.first, pos);
                appendIfRoom (offNotes, OffNoteRecord { entry.first, pos, entry.second });
                return true;
            }), holdNotes.end());
        }

        for (const auto& gen : genNotes)
        {
            if (! gen.noteOn || gen.velocity <= 0.0f || gen.pitch < 0)
                continue;

            const int pitch = juce::jlimit (0, 127, gen.pitch);
            const int onPos = clampToBlock (gen.position, numSamples);

            // A note that ends in the same block ends at least one sample after it started,
            // but never past the block's last sample (and never before its own note-on).
            bool endedHere = false;
            for (const auto& off : genNotes)
                endedHere = endedHere || (! off.noteOn && off.noteId == gen.noteId);

            if (! endedHere)
                appendSounding (holdNotes, pitch, gen.noteId, midiOut, channel, onPos);
            addNoteOn (midiOut, channel, pitch, gen.velocity, onPos);

            for (const auto& off : genNotes)
            {
                if (off.noteOn || off.noteId != gen.noteId)
                    continue;
                const int offPos = std::max (clampToBlock (off.position, numSamples), std::min (onPos + 1, last));
                addNoteOff (midiOut, channel, pitch, offPos);
                // Reported like every other switched-off note, so its echoes end too.
                appendIfRoom (offNotes, OffNoteRecord { pitch, offPos, gen.noteId });
            }
        }
    }
    else
    {
        for (const auto& entry : holdNotes)
        {
            addNoteOff (midiOut, channel, entry.first, last);
            appendIfRoom (offNotes, OffNoteRecord { entry.first, last, entry.second });
        }
        holdNotes.clear();
    }

    // Harmony voices of incoming notes: a pitch already sounding ends 10 samples before the
    // new note-on, which moves 10 samples later. The record keeps where its note-on went, so
    // a note-off later in this block does not come before it.
    for (auto& harm : harmNotesA)
    {
        int p = harm.position;
        harmSoundingA.erase (std::remove_if (harmSoundingA.begin(), harmSoundingA.end(), [&] (const std::pair<int, int>& entry)
        {
            if (entry.first != harm.pitch)
                return false;
            addNoteOff (midiOut, channel, entry.first, clampToBlock (p - 10, numSamples));
            p += 10;
            return true;
        }), harmSoundingA.end());

        if (harm.pitch >= 0 && p >= 0)
        {
            const int pos = clampToBlock (p, numSamples);
            const int pitch = juce::jlimit (0, 127, harm.pitch);
            appendSounding (harmSoundingA, pitch, harm.noteId, midiOut, channel, pos);
            addNoteOn (midiOut, channel, pitch, harm.velocity, pos);
            harm.position = pos;
        }
    }

    // Echoes and their harmony voices: a pitch that sounds again is taken over by the new
    // echo, which the note echo later ends by its id.
    for (const auto& harm : harmNotesB)
    {
        for (auto& entry : harmSoundingB)
            if (entry.first == harm.pitch)
                entry.second = harm.noteId;

        if (harm.position >= 0 && harm.pitch >= 0)
        {
            const int pos = clampToBlock (harm.position, numSamples);
            const int pitch = juce::jlimit (0, 127, harm.pitch);
            appendSounding (harmSoundingB, pitch, harm.noteId, midiOut, channel, pos);
            addNoteOn (midiOut, channel, pitch, harm.velocity, pos);
        }
    }
}

//==============================================================================
void ZuMidiFX_MainEngine::processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                                          EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                                          int midiChannel, int numSamples)
{
    using namespace NoteEvent;

    if (bypassed || numSamples <= 0)
        return;

    const int channel = channelOrOne (midiChannel);
    const int last = numSamples - 1;

    // The note echo is asked in every block, in the order or not, so it can end what it holds.
    const bool arpTakesPart = hasArp && arpEngine.anyLayerOn();
    if (arpBeforeEcho)
    {
        if (arpTakesPart)
            arpEngine.processNoteOff (midiOut, noteEvents, offNotes, endedNotes, heldKeys, channel, numSamples);
        noteEchoEngine.processNoteOff (midiOut, noteEvents, offNotes, endedNotes, heldKeys, channel, numSamples);
    }
    else
    {
        noteEchoEngine.processNoteOff (midiOut, noteEvents, offNotes, endedNotes, heldKeys, channel, numSamples);
        if (arpTakesPart)
            arpEngine.processNoteOff (midiOut, noteEvents, offNotes, endedNotes, heldKeys, channel, numSamples);
    }

    // Harmony voices end with their source note, at the source's note-off, but not before
    // their own note-on of this block (which a pitch collision may have moved later).
    for (const auto& record : noteEvents)
    {
        const int id = std::get<noteId> (record);
        if (std::get<noteOn> (record) || id < 0)
            continue;
        int position = clampToBlock (std::get<offset> (record), numSamples);
        for (const auto& harm : harmNotesA)
            if (harm.noteId == id && harm.pitch >= 0)
                position = std::max (position, clampToBlock (harm.position, numSamples));
        endMatching (harmSoundingA, midiOut, channel, position,
                     [id] (const std::pair<int, int>& entry) { return entry.second == id; });
    }

    // Echoes end one sample before the position their source reported.
    for (const auto& [id, position] : endedNotes)
        endMatching (harmSoundingB, midiOut, channel, clampToBlock (position - 1, numSamples),
                     [id = id] (const std::pair<int, int>& entry) { return entry.second == id; });

    // Generated notes outlive their keys only while an arpeggiator layer still holds input.
    if (! holdNotes.empty() && arpEngine.getNumHeldNotesOfActiveLayers() == 0)
        endAll (holdNotes, midiOut, channel, last);
}

void ZuMidiFX_MainEngine::processHoldNotesOff (juce::MidiBuffer& midiOut, int midiChannel, int numSamples)
{
    if (numSamples <= 0)
        return;

    const int channel = channelOrOne (midiChannel);
    endAll (holdNotes, midiOut, channel, numSamples - 1);
    endAll (harmSoundingA, midiOut, channel, numSamples - 1);
    endAll (harmSoundingB, midiOut, channel, numSamples - 1);
}

void ZuMidiFX_MainEngine::forceToOffHarmHoldNotes (juce::MidiBuffer& midiOut, int midiChannel, int numSamples)
{
    if (numSamples <= 0)
        return;

    endAll (harmSoundingA, midiOut, channelOrOne (midiChannel), numSamples - 1);
}
