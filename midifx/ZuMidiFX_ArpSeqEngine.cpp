/*
 * Turns the held keys of one layer into a stepped sequence of generated notes. Each block first
 * updates the held notes and rebuilds the pattern when they change, then runs a clock phase over
 * its samples; a change of sixteenth fires at most one step per block. A step ends, ties or
 * shortens what is sounding and starts new notes, and a countdown at the end of the block turns
 * expired gates into note-off records. Notes leave through the generated-note list, while
 * modulation goes straight to the MIDI buffer. The working lists keep to the room reserved at
 * construction.
 */
#include "midifx/ZuMidiFX_ArpSeqEngine.h"
#include "midifx/MidiFxArpData.h"
#include "model/SynthGlobalData.h"
#include "dsp/ZuSwingCurve.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{
using namespace NoteEvent;

// Note lengths of the ten synced divisions in quarter notes (8/1 ... 1/64).
constexpr float beatLengths[10] { 32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f };

// The same divisions as the clock counts them: seconds per step at 1 BPM.
constexpr double clockDivisions[10] { 1920.0, 960.0, 480.0, 240.0, 120.0, 60.0, 30.0, 15.0, 7.5, 3.75 };

// The shuffles of "Random Once" and "Random2" restart from this seed, so they repeat.
constexpr std::mt19937::result_type shuffleSeed = 5489u;

// The clock's tempo floor; the step length uses the same one, so gates fit the steps.
constexpr float minBpm = 10.0f;

int clampNote (int note) noexcept   { return juce::jlimit (0, 127, note); }

// Refuses a record when the list is full, so push_back never reallocates. The result lets a caller
// keep a note and try again instead of losing its note-off.
template <typename List, typename Record>
bool appendIfRoom (List& list, const Record& record)
{
    if (list.size() >= list.capacity())
        return false;
    list.push_back (record);
    return true;
}

void removeTriggerRecords (NoteHandler& handler, int id)
{
    auto& list = handler.soundingNotes;
    list.erase (std::remove_if (list.begin(), list.end(), [id] (const TrigNoteData& t) { return t.noteId == id; }),
                list.end());
}

/** A new id from the note handler's counter: 1, 2, ... 16382, then 0 again. */
int takeNoteId (NoteHandler& handler) noexcept
{
    // Past 16,382 the sum reaches 16,383 and becomes 0, which keeps the id inside the range that
    // NoteHandler::isNoteId accepts and its bit sets can index.
    int id = handler.noteIdCounter + 1;
    if (id >= 16383)
        id = 0;
    handler.noteIdCounter = id;
    return id;
}
} // namespace

// The layer number is limited to 0 or 1 because it indexes the model's layers without a further
// check.
ZuMidiFX_ArpSeqEngine::ZuMidiFX_ArpSeqEngine (int layerIndex, SynthGlobalData& global, MidiFxArpData& model)
    : layer (juce::jlimit (0, 1, layerIndex)), globalData (global), arpData (model)
{
    // These sizes are the limits the rest of the code works with: appends test the capacity, so a
    // list reserved smaller would drop notes sooner.
    heldNotes.reserve (maxHeldNotes);
    latchIds.reserve (maxHeldNotes);
    pattern.reserve (maxPatternLength);
    scratch.reserve (maxPatternLength);
    chordNotes.reserve (maxHeldNotes);
    lowestNotes.reserve (MidiFxArpData::numGridNotes);
    randomBag.reserve (maxBagLength);
    playingNotes.reserve (maxPlayingNotes);
    otherPlaying.reserve (maxPlayingNotes);

    // Usable before the host prepares playback; prepare sizes it properly.
    prepare ({ 48000.0, 512, 1 });
}

void ZuMidiFX_ArpSeqEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    // Longer blocks than this are rendered in pieces, so a host that exceeds its announced
    // block size still never writes past the buffer.
    phaseBuffer.setSize (1, (int) juce::jlimit<juce::uint32> (64, 16384, spec.maximumBlockSize), false, true, false);
    // The clock is prepared for the size of the phase buffer, not for the host's figure, because
    // runClock never asks for more than one buffer at a time.
    phasor.prepare ({ spec.sampleRate, (juce::uint32) phaseBuffer.getNumSamples(), 1 });
    phasor.setBpm (bpm);
}

// The sounding notes are forgotten here without note-off records, so ending them is up to the
// caller.
void ZuMidiFX_ArpSeqEngine::reset()
{
    syncLayerOn();
    heldNotes.clear();
    randomBag.clear();
    lowestNotes.clear();
    chordNotes.clear();
    playingNotes.clear();
    otherPlaying.clear();
}

// The clock divides by the tempo, so zero, negative, infinite and not-a-number values must never
// be stored.
void ZuMidiFX_ArpSeqEngine::setBpm (double tempo) noexcept
{
    if (! (std::isfinite (tempo) && tempo > 0.0))
        return;

    bpm = (float) tempo;
    phasor.setBpm (bpm);
}

void ZuMidiFX_ArpSeqEngine::syncLayerOn() noexcept
{
    layerOn = arpData.layers[(size_t) layer].onoff;
}

//==============================================================================
void ZuMidiFX_ArpSeqEngine::buildPattern (int mode, const int* pitches, int count, std::vector<int>& out)
{
    // Fills `out` with the order in which the steps visit the held pitches. The result has n
    // entries, or up to 2n for the modes that go there and back; no pitches or a null pointer give
    // an empty pattern.
    out.clear();
    const int n = std::clamp (count, 0, maxHeldNotes);
    if (n == 0 || pitches == nullptr)
        return;

    // `pitches` must not point into `out`, which has just been emptied and is refilled from it.
    out.assign (pitches, pitches + n);
    const auto ascending = [&out] { std::sort (out.begin(), out.end()); };
    const auto descending = [&out] { std::sort (out.begin(), out.end(), std::greater<int>()); };
    // Appends the list's own entries from index `from` down to index `to`.
    const auto appendBack = [&out] (int from, int to) { for (int k = from; k >= to; --k) out.push_back (out[(size_t) k]); };

    switch (mode)
    {
        case up:        ascending(); break;
        case down:      descending(); break;
        // The turning points are not repeated: 60 64 67 becomes 60 64 67 64 and then starts again
        // at 60. Two notes already alternate, so nothing is appended for them.
        case upDown1:   ascending();  if (n > 2) appendBack (n - 2, 1); break;
        case downUp1:   descending(); if (n > 2) appendBack (n - 2, 1); break;
        // Here both ends sound twice: 60 64 67 becomes 60 64 67 67 64 60.
        case upDown2:   ascending();  appendBack (n - 1, 0); break;
        case downUp2:   descending(); appendBack (n - 1, 0); break;

        case converge:
        case diverge:
        {
            ascending();
            int sorted[maxHeldNotes];
            std::copy (out.begin(), out.end(), sorted);
            int lo = 0, hi = n - 1;
            // Takes turns from the bottom and the top: 60 62 64 65 67 becomes 60 67 62 65 64.
            // Diverge is the same list reversed, from the middle outwards.
            for (int k = 0; k < n; ++k)
                out[(size_t) k] = (k % 2 == 0) ? sorted[lo++] : sorted[hi--];
            if (mode == diverge)
                std::reverse (out.begin(), out.end());
            break;
        }

        // The step draws a random index in this mode, so the order stored here does not affect the
        // result.
        case randomPick: ascending(); break;

        case randomOnce:
        {
            std::mt19937 generator (shuffleSeed);
            // The shuffle starts from arrival order, so the same chord pressed in another order
            // can give another sequence.
            std::shuffle (out.begin(), out.end(), generator);
            break;
        }

        default: break;   // "Random2", "Play Order", "Chord" and unknown modes: arrival order
    }
}

void ZuMidiFX_ArpSeqEngine::generateArpPattern() noexcept
{
    auto& s = arpData.layers[(size_t) layer];

    // The held pitches are gathered in arrival order, which "Play Order" and "Random2" depend on,
    // so the sorting further down works on a second list.
    scratch.clear();
    for (const auto& h : heldNotes)
        scratch.push_back (h.pitch);

    const int n = (int) scratch.size();
    const int mode = s.mode;

    // Filled only while chord mode is selected. stepProcess reads this list only in that mode,
    // after rebuilding the pattern if `patternChanged` was set.
    if (mode == chord)
        chordNotes.assign (scratch.begin(), scratch.end());

    // Lowest four, ascending, sorted in the pattern's storage before the pattern is built.
    pattern.assign (scratch.begin(), scratch.end());
    std::sort (pattern.begin(), pattern.end());
    // With fewer notes held than the grid has rows the list is shorter, and the grid bits above
    // its size select nothing.
    lowestNotes.assign (pattern.begin(), pattern.begin() + std::min (n, (int) MidiFxArpData::numGridNotes));

    buildPattern (mode, scratch.data(), n, pattern);
    publishHeldDisplay();
}

void ZuMidiFX_ArpSeqEngine::publishHeldDisplay() noexcept
{
    // A refused hand-over is remembered, and the next block offers the list again before it does
    // anything else.
    displayPending = ! arpData.publishHeldDisplay (layer, lowestNotes.data(), (int) lowestNotes.size());
}

//==============================================================================
void ZuMidiFX_ArpSeqEngine::processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler,
                                           std::vector<NoteEventRecord>& noteEvents, std::vector<HeldKeyPair>& heldKeys,
                                           GenNoteList& genNotes, HarmNoteList& harmNotesA, IdList&,
                                           HarmNoteList& harmNotesB, IdList&, double, int midiChannel, int numSamples)
{
    syncLayerOn();
    if (numSamples <= 0)
        return;

    auto& s = arpData.layers[(size_t) layer];

    if (displayPending)
        publishHeldDisplay();

    if (! arpData.unitOn || ! layerOn)
    {
        switchOff (genNotes, numSamples);
        return;
    }

    wasActive = true;

    // The exchange comes first in the test, so the flag is used up even when hold was just
    // switched on. Only switching hold off drops the held notes, and that includes keys still
    // down.
    bool dropped = false;
    if (s.holdChanged.exchange (false) && ! s.hold)
        dropped = ! heldNotes.empty();
    if (arpData.transportStopped[layer] && s.hold)
        dropped = dropped || ! heldNotes.empty();
    // Cleared whether hold is on or not; otherwise an old transport stop would drop the chord as
    // soon as hold was switched on later.
    arpData.transportStopped[layer] = false;
    if (dropped)
    {
        // This happens before the block's input is read, so note-ons arriving in the same block
        // form a new chord instead of being dropped with the old one.
        heldNotes.clear();
        generateArpPattern();
    }

    handleNoteInput (noteHandler, noteEvents, heldKeys, harmNotesA, harmNotesB);

    if (heldNotes.empty())
    {
        // The value -1 marks the layer as idle: the next note taken stores its own offset as the
        // start and the sequence begins again at step 0.
        stepCounter = -1;
        s.curStep = -1;
        lastSlide = false;
        inputVelocity = 0.0f;
        for (auto& p : playingNotes)
            p.samplesLeft = 256;
        noteOffProcess1 (genNotes, numSamples);
        return;
    }

    const bool starting = stepCounter < 0;
    if (starting)
    {
        phasor.setPos (0.0f);
        // The offset came from an event record and may lie outside this block, while the step and
        // the clock both need a position inside it.
        stepOffset = juce::jlimit (0, numSamples - 1, stepOffset);
    }

    updateMasterPhaseInc();
    phasor.setSyncedState (s.host >= 1 ? 1.0f : 0.0f);
    // The host's position counts only in host mode 2 and while it is not negative. In mode 1 the
    // synced divisions set the speed, but the phase runs on from its own position.
    const bool followsHost = arpData.hostPpqPosition >= 0.0f && s.host == 2;
    if (followsHost)
        phasor.syncToHost ((double) arpData.hostPpqPosition);

    // A layer starting from idle counts its steps from the note that woke it, not from the
    // block's start, so the step after it comes one step length later whatever the host's
    // block size. On the host's grid the host's position decides instead.
    const int clockStart = starting && ! followsHost ? stepOffset : 0;

    int firstChange = -1, changedTo = 0, lastSixteenth = 0;
    runClock (numSamples, clockStart, firstChange, changedTo, lastSixteenth);

    if (starting)
    {
        // The first step fires without waiting for the clock. Storing the sixteenth in which the
        // block ends makes the next step wait until the clock leaves it.
        stepCounter = 0;
        masterStep = lastSixteenth;
        stepProcess (midiOut, noteHandler, genNotes, midiChannel, numSamples);
        s.curStep = 0;
    }
    else if (lastSixteenth != masterStep && firstChange >= 0)
    {
        // This takes the first new sixteenth, not the one the block ends in. If a block goes from
        // 3 through 4 into 5, the step for 4 fires now, and the next block still sees 5 as a
        // change.
        masterStep = changedTo;
        // After years of running the count starts over; steps only use it modulo.
        stepCounter = stepCounter == std::numeric_limits<int>::max() ? 1 : stepCounter + 1;
        stepOffset = std::min (firstChange, numSamples - 1);
        stepProcess (midiOut, noteHandler, genNotes, midiChannel, numSamples);
    }

    s.displayChanged = true;
    // The countdown runs after the step, so it works with gates the step has just extended or
    // shortened.
    noteOffProcess1 (genNotes, numSamples);
}

void ZuMidiFX_ArpSeqEngine::switchOff (GenNoteList& genNotes, int numSamples) noexcept
{
    // The 256-sample tail is set once, in the first block after the layer goes off; later blocks
    // only count it down. With blocks of 100 samples, 156 and then 56 are left, and the note-off
    // falls at sample 56 of the third block.
    if (wasActive)
    {
        wasActive = false;
        heldNotes.clear();
        for (auto& p : playingNotes)
            p.samplesLeft = 256;
        noteOffProcess1 (genNotes, numSamples);
        lastSlide = false;
        stepCounter = -1;
        inputVelocity = 0.0f;
        arpData.layers[(size_t) layer].curStep = -1;
    }
    else if (! playingNotes.empty())
    {
        noteOffProcess1 (genNotes, numSamples);
    }
}

//==============================================================================
void ZuMidiFX_ArpSeqEngine::handleNoteInput (NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                                             std::vector<HeldKeyPair>& heldKeys, HarmNoteList& harmNotesA,
                                             HarmNoteList& harmNotesB) noexcept
{
    bool changed = false;

    // With hold on, note-offs are passed over, so released keys stay in the chord until a new note
    // replaces them.
    if (! arpData.layers[(size_t) layer].hold)
        changed = handleNoteOff (noteEvents);

    // The call stands on the left of the `||` on purpose: the other way round, a note-off in the
    // block would skip the note-ons.
    changed = handleNoteOn (noteHandler, noteEvents, heldKeys, harmNotesA) || changed;

    if (changed)
        generateArpPattern();

    // Every note-on is consumed here, in range or not. Its trigger record goes with it: left
    // behind, the key's later note-off would end whatever plays that pitch, an arpeggio
    // note included.
    noteEvents.erase (std::remove_if (noteEvents.begin(), noteEvents.end(), [&] (const NoteEventRecord& r)
                      {
                          if (! std::get<noteOn> (r))
                              return false;
                          removeTriggerRecords (noteHandler, std::get<noteId> (r));
                          return true;
                      }),
                      noteEvents.end());

    // The first list has been taken in as arpeggio input; emptying both keeps the harmony from
    // also going on as notes of its own.
    harmNotesA.clear();
    harmNotesB.clear();
}

bool ZuMidiFX_ArpSeqEngine::handleNoteOff (std::vector<NoteEventRecord>& noteEvents) noexcept
{
    bool changed = false;

    for (const auto& r : noteEvents)
    {
        if (std::get<noteOn> (r))
            continue;

        // Any note-off asks for a rebuild, even one whose id is not held; the rebuild then works
        // from an unchanged list.
        changed = true;
        const int id = std::get<noteId> (r);
        // There is no early exit: every held entry carrying this id ends together.
        for (auto& h : heldNotes)
            if (h.noteId == id)
                h.released = true;
    }

    heldNotes.erase (std::remove_if (heldNotes.begin(), heldNotes.end(), [] (const ArpHeldNote& h) { return h.released; }),
                     heldNotes.end());
    return changed;
}

bool ZuMidiFX_ArpSeqEngine::handleNoteOn (NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                                          std::vector<HeldKeyPair>& heldKeys, HarmNoteList& harmNotesA) noexcept
{
    auto& s = arpData.layers[(size_t) layer];
    bool changed = false;

    if (s.rangeChanged.exchange (false))
    {
        // The two bounds may be set crossed: 72 and 48 still give keys 48 to 71.
        keyLow = std::min (s.inlow, s.inhigh);
        keyHigh = std::max (s.inlow, s.inhigh);
        // The upper bound is exclusive, which keeps split presets on their boundary; at the
        // top of the keyboard that would lock out key 127, so there it takes everything.
        if (keyHigh >= 127)
            keyHigh = 128;
    }

    const bool hold = s.hold;
    bool latch = false, first = true;
    if (hold)
    {
        // Collects the ids of the keys that are down now; held notes missing from this list are
        // the ones only the latch keeps alive.
        latchIds.clear();
        for (const auto& k : heldKeys)
            appendIfRoom (latchIds, std::get<1> (k));
        latch = true;
    }

    const auto inRange = [this] (int p) { return p >= keyLow && p < keyHigh; };
    const auto applyLatch = [&]
    {
        // The first new note after every key was released replaces the latched chord; one
        // played while keys are still down extends it.
        if (! latch)
            return;
        heldNotes.erase (std::remove_if (heldNotes.begin(), heldNotes.end(), [this] (const ArpHeldNote& h)
                         { return std::find (latchIds.begin(), latchIds.end(), h.noteId) == latchIds.end(); }),
                         heldNotes.end());
        // The clean-up runs once per block, just before the first new note, so further notes of
        // the same block only add to the chord.
        latch = false;
    };

    for (const auto& r : noteEvents)
    {
        changed = true;
        const int pitch = std::get<NoteEvent::pitch> (r);
        if (! std::get<noteOn> (r) || ! inRange (pitch))
            continue;

        const int id = std::get<noteId> (r);
        auto same = hold ? heldNotes.end()
                         : std::find_if (heldNotes.begin(), heldNotes.end(),
                                         [pitch] (const ArpHeldNote& h) { return h.noteId > 0 && h.pitch == pitch; });

        if (same != heldNotes.end())
        {
            // The held note takes the newer id. The pitch stays in the pattern once, and the older
            // press's note-off no longer finds anything to end.
            same->noteId = id;
        }
        else if (std::get<velocity> (r) > 0.0f)
        {
            // Must come before the append, or the note just added could be removed along with the
            // old chord.
            applyLatch();
            if (appendIfRoom (heldNotes, ArpHeldNote { false, false, id, pitch, std::get<key> (r) }))
            {
                // Only the first note taken while idle sets the start, so a chord spread over one
                // block begins with its earliest record.
                if (stepCounter == -1 && first)
                {
                    stepOffset = std::get<offset> (r);
                    first = false;
                }
                inputVelocity = juce::jlimit (0.0f, 1.0f, std::get<velocity> (r));
            }
        }
        // The trigger record of every taken note-on is dropped with the record itself
        // (handleNoteInput), so the note handler never sounds or ends it.
    }

    for (const auto& h : harmNotesA)
    {
        changed = true;
        if (! inRange (h.pitch))
            continue;

        // Unlike the search for played notes, this one also runs with hold on, so a harmony note
        // on a held pitch never adds a second entry.
        auto same = std::find_if (heldNotes.begin(), heldNotes.end(),
                                  [&h] (const ArpHeldNote& e) { return e.pitch == h.pitch; });
        if (same != heldNotes.end())
        {
            same->noteId = h.noteId;
        }
        else if (h.velocity > 0.0f)
        {
            removeTriggerRecords (noteHandler, h.noteId);
            applyLatch();
            // A harmony note's pitch also serves as its key. It can set the start position but
            // leaves the input velocity alone.
            if (appendIfRoom (heldNotes, ArpHeldNote { false, true, h.noteId, h.pitch, h.pitch })
                && stepCounter == -1 && first)
            {
                stepOffset = h.position;
                first = false;
            }
        }
    }

    return changed;
}

//==============================================================================
void ZuMidiFX_ArpSeqEngine::updateMasterPhaseInc() noexcept
{
    const auto& s = arpData.layers[(size_t) layer];
    double stepsPerSecond = 0.0;

    if (s.host < 1)
    {
        // 20^rate through its [4/4] Pade approximation of exp, then 0.1 ... ~20 steps/s.
        const double x = (double) juce::jlimit (0.0f, 1.0f, s.rate.load()) * std::log (20.0);
        const double p = (1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x))))
                         / (1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x))));
        // `p` grows exponentially from 1 to about 20, so the middle of the rate control is well
        // below half speed: rate 0.5 gives p of about 4.47 and roughly 3.7 steps a second.
        stepsPerSecond = 0.1 + 19.9 * (p - 1.0) / 19.0;
    }
    else
    {
        const int spd = juce::jlimit (0, 29, s.spd.load());
        // The last digit picks the division and the tens pick straight, triplet or dotted. At 120
        // BPM, 7 gives 15 / 120 = 0.125 s per step, 17 gives about 0.083 s and 27 gives 0.1875 s.
        double seconds = clockDivisions[spd % 10] / (double) phasor.getBpm();
        if (spd >= 20)
            seconds *= 1.5;
        else if (spd >= 10)
            seconds *= 0.666667;
        stepsPerSecond = 1.0 / seconds;
    }

    // One turn of the phase holds sixteen steps, so 8 steps a second need a clock of 0.5 Hz.
    phasor.setFrequencyWithoutSmooth ((float) std::abs (stepsPerSecond / 16.0));
}

void ZuMidiFX_ArpSeqEngine::processShuffle (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const float shuffle = arpData.layers[(size_t) layer].shuffle;
    // A straight setting leaves the phase as the clock wrote it and skips the table work.
    if (zu::zudsp::ZuSwingCurve::isStraight (shuffle))
        return;

    swinger.setSwingDepth (zu::zudsp::ZuSwingCurve::depthForShuffle (shuffle));
    swinger.updateSwingTable();
    swinger.processBlock (block, numSamples);
}

int ZuMidiFX_ArpSeqEngine::masterSixteenth (float phase) const noexcept
{
    // The limits keep a phase at the very end of its turn on sixteenth 15 instead of a sixteenth
    // that does not exist, and a negative phase on 0.
    return juce::jlimit (0, 15, (int) (std::max (phase, 0.0f) * stepScale));
}

// Writes the clock's phase piece by piece and reports the first sample whose sixteenth differs
// from `masterStep`, together with the sixteenth in which the block ends. `changedTo` is written
// only when such a sample is found, so callers must check `firstChange` first.
void ZuMidiFX_ArpSeqEngine::runClock (int numSamples, int clockStart, int& firstChange, int& changedTo,
                                      int& lastSixteenth) noexcept
{
    const int room = phaseBuffer.getNumSamples();
    firstChange = -1;

    for (int start = 0; start < numSamples; start += room)
    {
        const int n = std::min (room, numSamples - start);
        juce::dsp::AudioBlock<float> block (phaseBuffer);

        // Before clockStart the clock stands at its current phase.
        const int still = juce::jlimit (0, n, clockStart - start);
        if (still > 0)
            block.getSingleChannelBlock (0).getSubBlock (0, (size_t) still).fill (phasor.getCurPhasePos());
        if (still < n)
        {
            auto running = block.getSubBlock ((size_t) still);
            phasor.process (running, n - still);
        }
        processShuffle (block, n);

        const float* phase = phaseBuffer.getReadPointer (0);
        // Once the first change is found, later pieces still run to move the clock on and to
        // update the last sixteenth.
        if (firstChange < 0)
        {
            for (int i = 0; i < n; ++i)
            {
                const int m = masterSixteenth (phase[i]);
                if (m != masterStep)
                {
                    firstChange = start + i;
                    changedTo = m;
                    break;
                }
            }
        }
        lastSixteenth = masterSixteenth (phase[n - 1]);
    }
}

//==============================================================================
bool ZuMidiFX_ArpSeqEngine::otherLayerSounds (int note) const noexcept
{
    return std::any_of (otherPlaying.begin(), otherPlaying.end(), [note] (const ArpPlayingNote& p) { return p.note == note; });
}

// Returns the pitch for this step, or -1 when the pattern is empty. "Random2" deals notes from a
// bag, so the lane's pitch and octave and the octave index have no part in it.
int ZuMidiFX_ArpSeqEngine::pickPatternNote (int laneStep, int octaveIndex) noexcept
{
    const auto& s = arpData.layers[(size_t) layer];
    const int length = (int) pattern.size();
    if (length == 0)
        return -1;

    const int numOctaves = juce::jlimit (1, 4, (int) s.oct);

    if (s.mode == random2)
    {
        if (randomBag.empty())
        {
            // Each octave gets a further permutation of the previous one, from a generator
            // that restarts at the same seed, so every cycle of one pattern repeats.
            scratch.assign (pattern.begin(), pattern.end());
            std::mt19937 generator (shuffleSeed);
            for (int o = 0; o < numOctaves; ++o)
            {
                std::shuffle (scratch.begin(), scratch.end(), generator);
                // The bag holds the whole pattern once per octave: 60 and 64 over two octaves give
                // those two in some order, then 72 and 76 in some order.
                for (int note : scratch)
                    appendIfRoom (randomBag, note + 12 * o);
            }
        }
        const int note = randomBag.front();
        randomBag.erase (randomBag.begin());
        return clampNote (note);
    }

    const int base = s.mode == randomPick ? pattern[(size_t) random.nextInt (length)]
                                          : pattern[(size_t) (stepCounter % length)];

    // The shifts add up before the clamp: base 60 with lane pitch 3, lane octave -1, no shift and
    // octave index 1 gives 63.
    return clampNote (base + (int) s.pitch[laneStep] + 12 * (int) s.stepoct[laneStep] + s.ptchshift + 12 * octaveIndex);
}

void ZuMidiFX_ArpSeqEngine::startNote (NoteHandler& noteHandler, GenNoteList& genNotes, int note, float velocity,
                                       int position, int gate, bool slide) noexcept
{
    if (otherLayerSounds (note))
        return;

    // A note that cannot be tracked to its end is not started at all.
    if (playingNotes.size() >= playingNotes.capacity() || genNotes.size() >= genNotes.capacity())
        return;

    // The id is taken only after all checks, so a refused note uses none. Both lists get the same
    // id, by which the later note-off record names its note.
    const int id = takeNoteId (noteHandler);
    genNotes.push_back ({ note, velocity, position, id, true });
    playingNotes.push_back ({ note, gate, id, slide });
}

void ZuMidiFX_ArpSeqEngine::sendModulation (juce::MidiBuffer& midiOut, int laneStep, int midiChannel, int position) noexcept
{
    const auto& s = arpData.layers[(size_t) layer];
    // The conversion cuts off the fraction: a lane value of 0.5 gives 63.
    const int value = juce::jlimit (0, 127, (int) (s.stepmod[laneStep] * 127.0f));
    const int channel = (midiChannel >= 1 && midiChannel <= 16) ? midiChannel : 1;

    // The layers use different messages, so their modulation lanes do not overwrite each other.
    if (layer == 0)
        midiOut.addEvent (juce::MidiMessage::channelPressureChange (channel, value), position);
    else
        midiOut.addEvent (juce::MidiMessage::controllerEvent (channel, 1, value), position);
}

void ZuMidiFX_ArpSeqEngine::stepProcess (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, GenNoteList& genNotes,
                                         int midiChannel, int numSamples) noexcept
{
    auto& s = arpData.layers[(size_t) layer];

    // The rebuild must come before the pattern is measured or read below, or this step would still
    // play the old one.
    if (s.patternChanged.exchange (false))
        generateArpPattern();

    // A size of at least 1 keeps the remainder below from dividing by zero, and the upper limit
    // keeps `i` inside the lanes.
    const int size = juce::jlimit (1, MidiFxArpData::numSteps, s.size.load());
    const int i = stepCounter % size;
    const float gateFactor = s.stepgate[i];
    const bool slide = s.stepslide[i];
    const int octShift = (int) s.stepoct[i];
    const float laneVelocity = s.stepvel[i];
    const float probability = s.stepprob[i];
    const int modSwitch = layer == 0 ? globalData.settings_modsrc1 : globalData.settings_modsrc2;
    const bool chordMode = s.mode == chord;

    // Velocity: velin 1 scales the lane by the last input velocity, 0 ignores it.
    float velocity = laneVelocity;
    // With velin 0.5, an input velocity of 0.6 and a lane value of 1, the result is (-0.4 * 0.5 +
    // 1) * 1 = 0.8.
    if (s.velin > 0.0001f)
        velocity = juce::jlimit (0.0f, 1.0f, ((inputVelocity - 1.0f) * s.velin + 1.0f) * laneVelocity);

    // A probability below 1 takes the place of the step's on/off switch: at 0.25 the step sounds
    // about one time in four even when switched off, and at 0 it never sounds.
    const bool sounds = probability < 1.0f ? probability > random.nextFloat() : s.steponoff[i].load();

    // Octave index: per pass through the pattern in mode 1, per pass through the lanes in mode 2.
    const int numOctaves = juce::jlimit (1, 4, (int) s.oct);
    const int length = (int) pattern.size();
    int octaveIndex = 0;
    // With three notes in the pattern and two octaves, steps 0 to 2 play in octave 0, steps 3 to 5
    // in octave 1, and step 6 is back in octave 0.
    if (stepCounter > 0)
        octaveIndex = s.arpmode == 0 ? (length > 0 ? (stepCounter / length) % numOctaves : 0)
                                     : (stepCounter / size) % numOctaves;

    // The note is picked even if the step stays silent, so the random modes move on with the steps
    // and not with the notes heard.
    const int note = pickPatternNote (i, octaveIndex);

    // Step length from the synced speed and the tempo, also when the clock runs free.
    const int spd = juce::jlimit (0, 29, s.spd.load());
    const float tempo = std::max (bpm, minBpm);
    // For speed 7 at 120 BPM and 48 kHz this gives 60 * 0.25 / 120 * 48000 = 6,000 samples.
    float exactLength = 60.0f * beatLengths[spd % 10] / tempo * (float) processSpec.sampleRate;
    if (spd >= 20)
        exactLength *= 1.5f;
    else if (spd >= 10)
        exactLength *= 2.0f / 3.0f;
    // The cap keeps the conversion to int in range, with space for the 30 percent a slide adds.
    exactLength = std::min (exactLength, 1.0e9f);
    stepLength = (int) exactLength;

    // A slide reaches past the next step, 7,800 samples for a step of 6,000, so that step still
    // finds the note sounding and can tie it. Other gates stop at 99.5 percent, 5,970 samples,
    // which leaves a short gap.
    int gate = slide ? stepLength + (int) ((float) stepLength * 0.3f)
                     : (int) (exactLength * std::min (s.gate * gateFactor, 0.995f));

    const auto chordShortening = [&]
    {
        // Only the first sounding note is compared with the new gate; if it has longer to go, all
        // of them are cut to half the gate.
        if (chordMode && ! playingNotes.empty() && playingNotes.front().samplesLeft > gate)
            for (auto& p : playingNotes)
                p.samplesLeft = (int) ((float) gate * 0.5f);
    };

    if (! sounds || gate <= 0)
    {
        // The extension is for steps silenced by chance or by their switch; a step with a gate of
        // zero does not prolong a slide.
        if (! sounds && lastSlide)
            for (auto& p : playingNotes)
                p.samplesLeft += stepLength;   // slid notes carry on through the silent step
        chordShortening();
        s.curStep = i;
        lastSlide = slide;
        return;
    }

    // End or extend what is sounding.
    const int stepStart = stepOffset;
    for (size_t k = 0; k < playingNotes.size();)
    {
        auto& p = playingNotes[k];
        if (p.slide)
        {
            // In chord mode slid notes are left alone here; the chord branch below decides which
            // of them are tied.
            if (! chordMode)
            {
                if (p.note == note)
                {
                    p.samplesLeft = gate;   // a tie: one continuous note, no new note-on
                    p.slide = slide;
                    // A gate of -1 skips the whole starting part below, so the tied note gets no
                    // second note-on.
                    gate = -1;
                }
                else
                {
                    // A slid note of another pitch rings on under the new one for 30 percent of
                    // the gate: 2,340 samples for a gate of 7,800.
                    p.samplesLeft = (int) ((float) gate * 0.3f);
                }
            }
            ++k;
            continue;
        }

        // The note-off is placed ten samples ahead of the step, or at the block's start, so a
        // repeated pitch is released before it starts again.
        const int position = std::max (stepOffset - 10, 0);
        if (! appendIfRoom (genNotes, GenNoteRecord { p.note, 0.0f, position, p.noteId, false }))
        {
            p.samplesLeft = 0;   // ends through the countdown once the list has room
            ++k;
            continue;
        }
        if (modSwitch == 1)
            sendModulation (midiOut, i, midiChannel, std::max (position - 5, 0));
        playingNotes.erase (playingNotes.begin() + (std::ptrdiff_t) k);
    }
    stepOffset = std::min (stepOffset + 5, numSamples - 1);

    if (gate > 0)
    {
        // The lane's semitone shift is not included: the chord branch adds it itself, and grid
        // notes play without it.
        const int pitchOffset = 12 * octShift + s.ptchshift + 12 * octaveIndex;

        if (s.arpmode == 1)
        {
            chordShortening();
            // Bit k selects the k-th lowest held note, counted from 0: a word of 5 plays the
            // lowest and the third lowest.
            const auto word = s.grid[i].load();
            for (size_t k = 0; k < lowestNotes.size(); ++k)
                if ((word & (1u << k)) != 0)
                    startNote (noteHandler, genNotes, clampNote (lowestNotes[k] + pitchOffset), velocity, stepOffset, gate, slide);
        }
        else if (chordMode)
        {
            chordShortening();
            for (int c : chordNotes)
            {
                const int n = clampNote (c + (int) s.pitch[i] + pitchOffset);
                auto tied = std::find_if (playingNotes.begin(), playingNotes.end(),
                                          [n] (const ArpPlayingNote& p) { return p.note == n && p.slide; });
                if (tied != playingNotes.end())
                {
                    // A chord note that is already sliding on this pitch only gets a new gate, so
                    // it goes on without a fresh attack.
                    tied->samplesLeft = gate;
                    tied->slide = slide;
                }
                else
                {
                    startNote (noteHandler, genNotes, n, velocity, stepOffset, gate, slide);
                }
            }
        }
        else if (note >= 0)
        {
            startNote (noteHandler, genNotes, note, velocity, stepStart, gate, slide);
        }

        if (modSwitch == 1)
            sendModulation (midiOut, i, midiChannel, stepOffset);
    }

    s.curStep = i;
    lastSlide = slide;
}

void ZuMidiFX_ArpSeqEngine::noteOffProcess1 (GenNoteList& genNotes, int numSamples) noexcept
{
    for (size_t k = 0; k < playingNotes.size();)
    {
        auto& p = playingNotes[k];
        const int old = p.samplesLeft;
        p.samplesLeft = old - numSamples;

        if (p.samplesLeft > 0)
        {
            ++k;
            continue;
        }

        // A note with 100 samples left in a block of 512 ends at sample 100; with exactly 512 left
        // it ends at 511, the last position. A negative count belongs to a note whose record found
        // no room earlier, so it ends at once.
        const int position = old < 0 ? 0 : std::min (old, numSamples - 1);
        if (appendIfRoom (genNotes, GenNoteRecord { p.note, 0.0f, position, p.noteId, false }))
            playingNotes.erase (playingNotes.begin() + (std::ptrdiff_t) k);
        else
            ++k;   // tried again next block
    }
}

void ZuMidiFX_ArpSeqEngine::processNoteOff (juce::MidiBuffer&, std::vector<NoteEventRecord>&, OffNoteList&,
                                            EndedNoteList&, std::vector<HeldKeyPair>&, int, int)
{
    // Nothing to release: the ended-note list holds the note echo's own ids, which never
    // name an input note (held notes end by their ids at note input), and emptying it or the
    // note events would keep the chain from ending echoes and harmony notes.
}
