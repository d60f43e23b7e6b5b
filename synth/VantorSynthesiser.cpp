/*
 * Drives a polyphonic synthesiser on top of juce::Synthesiser, from note events to the mastered
 * output block. Note events edit two held lists, playingStack and keyStack, which together with
 * voiceMode (0 poly, 1 mono, 2 legato) decide which voices are released, stolen or carried on.
 * Notes and controllers also write into a shared row of modulation sources, reached through
 * sourceEntry. renderVoices then runs the shared modulation units, the voices, the effect rack and
 * the master stage in that order, and last updates the display data. lastVoiceIndex ties the parts
 * together: findFreeVoice sets it, legato reuses that voice, and trackVoice drops it once the
 * voice has ended.
 */
#include "synth/VantorSynthesiser.h"
#include "synth/VantorVoice.h"

#include "model/SynthGlobalData.h"
#include "model/OscData.h"
#include "model/FilterData.h"
#include "model/LfoData.h"
#include "model/StepSeqData.h"
#include "model/SahData.h"
#include "model/MacroData.h"
#include "fx/ZuRackFx_MainEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
    // noteOnSerial runs up to 2147483646 and then returns to 0, so adding 1 to it can never
    // overflow an int.
    constexpr int serialModulus = 2147483647;
    // Full controller travel stays just below 1: 127 gives 0.9921875, and 64 gives exactly 0.5.
    constexpr float controllerScale = 0.0078125f;           // 1 / 128
    constexpr float polyPressureScale = 0.007874f;          // about 1 / 127
    constexpr float pitchWheelScale = 0.00012207f;          // about 1 / 8192
    constexpr int forcedSourceAge = 255;                    // samples after which note sources refresh
    constexpr int envDisplayFirst = 13;                     // srcDisplayValues entries of ENV1..ENV4
    constexpr int numEnvDisplays = 4;
}

VantorSynthesiser::VantorSynthesiser (SynthGlobalData& g, FxChainData& chain, OscData& o, FilterData& f,
                                      LfoData& l, StepSeqData& s, SahData& sh, MacroData& m,
                                      ZuRackFx_MainEngine& rack)
    : globalData (g), oscData (o), filterData (f), lfoData (l), stepSeqData (s), sahData (sh),
      macroData (m), fxRack (rack),
      lfo1 (l, g, 0, 0), lfo2 (l, g, 1, 0),
      seq1 (s, g, 0, 0), seq2 (s, g, 1, 0), seq3 (s, g, 2, 0),
      menv1 (s, g, 0, 0), menv2 (s, g, 1, 0), menv3 (s, g, 2, 0),
      sah (sh, g, 0, 0),
      macroEngine (m, 0, 0)
{
    juce::ignoreUnused (chain);     // the chain order belongs to the effect rack

    // A first note-on right after start-up must take its own velocity and key, so the
    // shared sources start as if the last forced refresh were long ago.
    noteSourceAge = forcedSourceAge + 1;

    playingStack.reserve (heldListCapacity);
    keyStack.reserve (heldListCapacity);
    sustainedNotes.reserve (heldListCapacity);
    // Filled on the audio thread with one entry per released voice, so up to 32 candidates fit
    // without allocating.
    stealCandidates.reserve (32);

    for (auto& r : volumeRamps)
        r.setCurrentAndTargetValue (0.0f);
    // The boost gain starts at 0, and applyMaster clears the output at that gain. It moves on only
    // when boostChanged is raised, so the flag must be raised once before anything is heard.
    for (auto& r : boostRamps)
        r.setCurrentAndTargetValue (0.0f);

    // Raw pointers to members, used to prepare the engines in one loop. The order differs from the
    // unit numbers 0 to 5 in engineMono, so do not index this list by unit. macroEngine is not in
    // it.
    modEngines = { &lfo1, &lfo2, &sah, &seq1, &seq2, &seq3, &menv1, &menv2, &menv3 };
}

VantorSynthesiser::~VantorSynthesiser()
{
    // Drops only the pointers; the engines are members and end with the object.
    modEngines.clear();
}

//==============================================================================
void VantorSynthesiser::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    for (auto* engine : modEngines)
        engine->prepare (spec);

    // The float 0.03f is slightly below 0.03, so the floor lands one step short: at 48000 Hz the
    // product is 1439.99997 and the ramp gets 1439 steps.
    const auto rampSteps = (int) std::floor ((double) 0.03f * spec.sampleRate);
    for (auto& r : volumeRamps)
        r.reset (rampSteps);
    for (auto& r : boostRamps)
        r.reset (rampSteps);

    limiter.prepare (spec);
    limiter.setAtkSec (0.002f);
    limiter.setRelSec (0.1f);
    limiter.setThreshDB (-0.4f);

    // Keys held before a new prepare must not count as held afterwards, or the next legato note
    // would look for an earlier voice to carry on.
    playingStack.clear();
    keyStack.clear();

    const auto smootherSteps = (int) std::floor (0.0001 * spec.sampleRate);
    modWheelSmoother.reset (smootherSteps);
    pressureSmoother.reset (smootherSteps);
}

void VantorSynthesiser::setSharedBlocks (juce::dsp::AudioBlock<float> globalMod, juce::dsp::AudioBlock<float> sourceRow,
                                         juce::dsp::AudioBlock<float> voiceModCopyBlock) noexcept
{
    // AudioBlock is only a view, so the memory behind all three must outlive their use here.
    // globalMod holds units 0 to 5 in channels 0 to 5 and the macros in channels 6 to 9; sourceRow
    // uses channel 0 alone, one sample per source.
    globalModBlock = globalMod;
    noteSourceRow = sourceRow;
    voiceModCopy = voiceModCopyBlock;
}

void VantorSynthesiser::reset()
{
    const juce::ScopedLock sl (lock);

    for (auto* v : voices)
    {
        auto* voice = static_cast<VantorVoice*> (v);

        // A voice whose key is down needs stopVoice as well as the fade; one already in its
        // release only has the rest of its tail shortened.
        if (voice->isKeyDown())
            quickReleaseVoice (*voice);
        else if (voice->isVoiceActive() && ! voice->isSostenutoPedalDown() && ! voice->isSustainPedalDown())
            voice->quickRelease();
    }

    keyStack.clear();
    playingStack.clear();
    legatoActive = false;
    // Both smoothers jump to their targets, so no half-finished ramp carries over the reset.
    modWheelSmoother.setCurrentAndTargetValue (modWheelSmoother.getTargetValue());
    pressureSmoother.setCurrentAndTargetValue (pressureSmoother.getTargetValue());
    sustainedNotes.clear();
}

void VantorSynthesiser::setVoiceMode (int mode)
{
    // Sets the mode here and in the voices present now. updateModMonoState reads
    // globalData.synth_voicemode instead, so the two values have to be kept in step.
    voiceMode = mode;

    for (auto* v : voices)
        static_cast<VantorVoice*> (v)->voiceMode = mode;
}

VantorVoice* VantorSynthesiser::getVantorVoice (int index) const noexcept
{
    // The cast is unchecked, so the pool may hold nothing but VantorVoice objects. An index
    // outside the pool gives nullptr.
    return static_cast<VantorVoice*> (voices[index]);
}

//==============================================================================
// Held lists

void VantorSynthesiser::processPlayingStackNoteList (std::vector<int>& list, int note)
{
    // Removes every copy of the note, and does nothing if there is none. Copies do occur: when
    // legato returns to a key that is still held, noteOn appends it to playingStack a second time.
    list.erase (std::remove (list.begin(), list.end(), note), list.end());
}

void VantorSynthesiser::appendBounded (std::vector<int>& list, int note)
{
    // The lists never grow past their reserved room: a flood of note-ons or pedal messages
    // without their releases drops the oldest entry instead of allocating on the audio thread.
    if (list.size() >= (size_t) heldListCapacity)
        list.erase (list.begin());

    list.push_back (note);
}

bool VantorSynthesiser::contains (const std::vector<int>& list, int note)
{
    return std::find (list.begin(), list.end(), note) != list.end();
}

float& VantorSynthesiser::sourceEntry (int index) noexcept
{
    // Without a row, or beyond its end, reads and writes share one dummy value, so callers need no
    // check. The entries are 0 pitch bend, 1 mod wheel, 2 channel pressure, 3 velocity, 4 key, 5
    // alternating sign and 6 random.
    if (noteSourceRow.getNumChannels() == 0 || (int) noteSourceRow.getNumSamples() <= index)
        return dummySource;

    return noteSourceRow.getChannelPointer (0)[index];
}

//==============================================================================
// Notes

void VantorSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // The lock is re-entrant, so noteOff can call in here while holding it, and the nested calls
    // below can take it again.
    const juce::ScopedLock sl (lock);

    // Kept for noteOff, which replays a key that is still held at this velocity.
    lastVelocity = velocity;
    // Only the first sound is used. With none added, no voice starts, but the lists and note
    // sources still take the note.
    auto* sound = sounds.getFirst().get();

    // Retrigger pass: the same key again releases (poly), hands over (mono) or, in legato,
    // voices left over from another note are released.
    if (sound != nullptr && sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
    {
        for (int i = 0; i < searchBound(); ++i)
        {
            auto* voice = getVantorVoice (i);
            const int playing = voice->getCurrentlyPlayingNote();

            if (voiceMode == 0)
            {
                // A voice held by the sustain pedal is left sounding, so repeating a key with the
                // pedal down layers a further voice. One that is already fading needs no second
                // release.
                if (playing == midiNoteNumber && ! voice->isSustainPedalDown() && ! voice->isQuickReleasing()
                    && voice->isPlayingChannel (midiChannel))
                {
                    stopVoice (voice, 1.0f, true);
                    processPlayingStackNoteList (playingStack, midiNoteNumber);
                    processPlayingStackNoteList (keyStack, midiNoteNumber);
                }
            }
            else if (voiceMode == 1)
            {
                if (playing == midiNoteNumber && voice->isPlayingChannel (midiChannel))
                {
                    quickReleaseVoice (*voice);
                    processPlayingStackNoteList (playingStack, midiNoteNumber);
                    processPlayingStackNoteList (keyStack, midiNoteNumber);
                }
            }
            else if (playing != -1 && playing != lastNote)
            {
                stopVoice (voice, 1.0f, true);
                processPlayingStackNoteList (playingStack, midiNoteNumber);
                processPlayingStackNoteList (keyStack, midiNoteNumber);
            }
        }
    }

    // Must be worked out before the new note is appended, so that a filled list means an earlier
    // note is still held. In legato with 60 held, pressing 64 finds {60} and carries on; the first
    // note of a phrase finds an empty list.
    legatoActive = ! playingStack.empty() && voiceMode == 2;
    if (! legatoActive)
        lastVoiceIndex = -1;

    // Also comes before the append: the mono branch releases the notes in playingStack and would
    // otherwise meet the new one there.
    checkAndStopOverVoice (midiChannel);

    appendBounded (playingStack, midiNoteNumber);
    if (sustainOn)
        appendBounded (sustainedNotes, midiNoteNumber);

    // keyStack serves only mono and legato. It holds each key once in the order pressed, so back()
    // is the newest key still held, the one noteOff returns to.
    if (voiceMode > 0 && ! contains (keyStack, midiNoteNumber))
    {
        appendBounded (keyStack, midiNoteNumber);
        if (sustainOn)
            appendBounded (sustainedNotes, midiNoteNumber);
    }

    // The sources are written before any engine or voice starts, so whatever those read from the
    // row already belongs to this note.
    writeNoteSources (midiNoteNumber, velocity);

    // Reached with a valid index only in a continuing legato phrase; otherwise the index is -1
    // here and findFreeVoice publishes the new one.
    if (lastVoiceIndex >= 0)
        globalData.currentVoiceIndex = lastVoiceIndex;

    startGlobalEngines();

    if (sound != nullptr)
    {
        VantorVoice* target = nullptr;

        if (voiceMode == 2 && lastVoiceIndex != -1 && legatoActive)
        {
            auto* legatoVoice = getVantorVoice (lastVoiceIndex);
            // lastNote is still the previous note at this point. If voice 3 plays 60 and 64 is
            // pressed, voice 3 matches 60 and takes over 64; after a mismatch the note gets a free
            // voice instead.
            if (legatoVoice != nullptr && legatoVoice->currentNote == lastNote)
                target = legatoVoice;
        }

        if (target == nullptr)
            target = static_cast<VantorVoice*> (findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled()));

        // With no idle voice the note stays silent, although the lists and sources already contain
        // it.
        if (target != nullptr)
            startVoice (target, sound, midiChannel, midiNoteNumber, velocity);
    }

    // Updated only now, because the retrigger pass and the legato match above compare against the
    // previous note.
    lastNote = midiNoteNumber;
    noteOnSerial = (noteOnSerial + 1) % serialModulus;
}

void VantorSynthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    {
        // The lists go first, so no remembered key is left for a later note-off to bring back. The
        // base class takes the lock again for the voices.
        const juce::ScopedLock sl (lock);
        keyStack.clear();
        playingStack.clear();
        legatoActive = false;
    }
    juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);
}

void VantorSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    // The note leaves both lists before any decision below, so what remains in them is what is
    // still held.
    processPlayingStackNoteList (playingStack, midiNoteNumber);
    processPlayingStackNoteList (keyStack, midiNoteNumber);

    legatoActive = ! keyStack.empty() && voiceMode == 2;

    bool firstVoiceReleased = false;

    for (auto* v : voices)
    {
        auto* voice = static_cast<VantorVoice*> (v);

        if (voice->getCurrentlyPlayingNote() == midiNoteNumber && voice->isPlayingChannel (midiChannel))
        {
            // The key counts as up even when a pedal keeps the voice sounding; the framework's
            // pedal handling relies on that to stop the voice when the pedal rises.
            voice->setKeyDown (false);

            if (! voice->isSustainPedalDown() && ! voice->isSostenutoPedalDown())
            {
                processPlayingStackNoteList (playingStack, midiNoteNumber);
                processPlayingStackNoteList (keyStack, midiNoteNumber);
                stopVoice (voice, velocity, allowTailOff);
            }
        }
        else if (voiceMode != 0 && playingStack.empty() && ! firstVoiceReleased)
        {
            // In mono and legato the last key up also releases the pool's first voice. A
            // repeated release of it changes nothing, so it happens once per note-off.
            firstVoiceReleased = true;
            // Voice 0 exists here, since the loop runs only over a pool that is not empty.
            auto* first = getVantorVoice (0);
            first->setKeyDown (false);

            if (! first->isSustainPedalDown() && ! first->isSostenutoPedalDown())
                stopVoice (first, velocity, allowTailOff);
        }
    }

    if (voiceMode == 1)
    {
        // Mono fallback. Hold 60, then 64: keyStack is {60, 64} but playingStack only {64}, as the
        // limit pass took 60 out. Releasing 64 empties playingStack and 60 is played again, unless
        // settings_monomode is nonzero, which forgets the held keys. Releasing 60 instead leaves
        // 64 alone.
        if (! keyStack.empty() && playingStack.empty())
        {
            if (globalData.settings_monomode != 0)
                keyStack.clear();
            else
                noteOn (midiChannel, keyStack.back(), lastVelocity);
        }
    }
    else if (voiceMode == 2)
    {
        // Legato keeps all held notes in both lists. With 60 and 64 held and 64 sounding,
        // releasing 64 leaves 60 at the back, which differs from the voice's note, so 60 is played
        // again. Releasing 60 leaves 64 at the back, which matches, and nothing changes.
        if (! keyStack.empty() && ! playingStack.empty())
        {
            if (lastVoiceIndex < 0)
            {
                // No tracked voice is left to carry the phrase on, so the next key starts a new
                // one.
                keyStack.clear();
                playingStack.clear();
            }
            else if (auto* legatoVoice = getVantorVoice (lastVoiceIndex);
                     legatoVoice != nullptr && keyStack.back() != legatoVoice->getCurrentlyPlayingNote())
            {
                noteOn (midiChannel, keyStack.back(), lastVelocity);
            }
        }
        else if (keyStack.empty() != playingStack.empty())
        {
            // Exactly one list is empty, so they no longer describe the same held keys. Clearing
            // both keeps the next note from being taken for a continuation.
            keyStack.clear();
            playingStack.clear();
        }
    }

    if (keyStack.empty() && playingStack.empty())
        polyAftertouchActive = false;

    ZuMod_MpeEngine* envelopes[3] = { &menv1, &menv2, &menv3 };
    // Elements 3 to 5 of engineMono belong to the three sequencer or envelope slots. A shared
    // envelope is stopped on every note-off, even while other keys are held.
    for (int n = 0; n < 3; ++n)
        if (engineMono[(size_t) (3 + n)] && globalData.stepseqmenv_mode[n] == 1)
            envelopes[n]->stopNote (0);
}

juce::SynthesiserVoice* VantorSynthesiser::findFreeVoice (juce::SynthesiserSound* soundToPlay, int, int, bool) const
{
    const juce::ScopedLock sl (lock);

    // getUnchecked does no range check, so searchBound() must not exceed the pool size.
    for (int i = 0; i < searchBound(); ++i)
    {
        auto* voice = voices.getUnchecked (i);

        // Takes idle voices only and ignores the stealing argument; room is made beforehand by
        // checkAndStopOverVoice. A fading voice still counts as active here though not in
        // getActiveVoiceNumber, so the search has to reach past limit() for a note to find a voice
        // during a fade.
        if (! voice->isVoiceActive() && voice->canPlaySound (soundToPlay))
        {
            // The allocation is the one place that learns which voice plays the newest note.
            auto& self = const_cast<VantorSynthesiser&> (*this);
            self.lastVoiceIndex = i;
            self.globalData.currentVoiceIndex = i;
            return voice;
        }
    }

    return nullptr;
}

//==============================================================================
// Voice limit and stealing

void VantorSynthesiser::quickReleaseVoice (VantorVoice& voice)
{
    // The release is asked for with a tail: without one the voice would be told to end at once,
    // leaving nothing for quickRelease to fade.
    stopVoice (&voice, 0.0f, true);
    voice.quickRelease();
}

int VantorSynthesiser::getActiveVoiceNumber() const
{
    int count = 0;

    // Fading voices are left out, as they are already on their way to idle: ten active voices of
    // which two are fading count as eight.
    for (auto* v : voices)
        if (v->isVoiceActive() && ! static_cast<const VantorVoice*> (v)->isQuickReleasing())
            ++count;

    return count;
}

void VantorSynthesiser::checkAndStopOverVoice (int midiChannel)
{
    const juce::ScopedLock sl (lock);

    if (voiceMode == 0)
    {
        stopOverVoicesPoly();
    }
    else if (voiceMode == 1)
    {
        // Each cycle fades the voice of the highest listed note and removes that note, so the list
        // shrinks until it is empty or a note has no voice on this channel. keyStack is left
        // alone, which lets noteOff return to those keys.
        for (int cycle = 0; cycle < 33 && ! playingStack.empty(); ++cycle)
        {
            const int highest = *std::max_element (playingStack.begin(), playingStack.end());
            VantorVoice* holder = nullptr;

            for (auto* v : voices)
            {
                if (v->getCurrentlyPlayingNote() == highest && v->isPlayingChannel (midiChannel))
                {
                    holder = static_cast<VantorVoice*> (v);
                    break;
                }
            }

            // Every later cycle would look for the same note again.
            if (holder == nullptr)
                break;

            quickReleaseVoice (*holder);
            processPlayingStackNoteList (playingStack, highest);
        }

        // Tails of earlier notes are shortened too, so they do not sound on under the new mono
        // note.
        for (auto* v : voices)
            if (v->isPlayingChannel (midiChannel) && v->isPlayingButReleased())
                static_cast<VantorVoice*> (v)->quickRelease();
    }
    else if (! legatoActive)
    {
        for (auto* v : voices)
            if (v->isPlayingChannel (midiChannel))
                static_cast<VantorVoice*> (v)->quickRelease();
    }
}

void VantorSynthesiser::stopOverVoicesPoly()
{
    const int active = getActiveVoiceNumber();

    // Being exactly at the limit already calls for action, since the new note is about to need a
    // place.
    if (active < limit())
        return;

    const int excess = active - limit();

    // One cycle more than the excess, to leave room for the new note. With a limit of 8 and 10
    // sounding, excess is 2, and three cycles that free one voice each leave 7.
    for (int cycle = 0; cycle <= excess; ++cycle)
    {
        // Rebuilt for each cycle, because the voice freed in the previous one is now fading and
        // must not be picked again.
        stealCandidates.clear();

        if (! sustainOn)
        {
            if (! freeReleasedVoice())
                freeFallbackVoice();
        }
        else if (! freeSustainedVoices (excess))
        {
            freeFallbackVoice();
        }
    }
}

bool VantorSynthesiser::freeReleasedVoice()
{
    for (int i = 0; i < searchBound(); ++i)
    {
        auto* voice = getVantorVoice (i);

        // Counts as released only when neither the key nor a pedal holds the voice.
        if (voice->isPlayingButReleased() && ! voice->isQuickReleasing())
            stealCandidates.push_back ({ voice->getCurrentlyPlayingNote(), i, voice->serial });
    }

    if (stealCandidates.empty())
        return false;

    // Highest note first; among equal notes the oldest first.
    std::sort (stealCandidates.begin(), stealCandidates.end(), [] (const StealCandidate& a, const StealCandidate& b)
    {
        if (a.note != b.note)
            return a.note > b.note;

        return a.serial < b.serial;
    });

    // The oldest of the highest note that several released voices play, else the highest.
    auto victim = stealCandidates.front();

    // Sorted candidates 72, 67 (serial 2), 67 (serial 9), 60 make the 67 with serial 2 the victim,
    // as the first note found twice. Without that pair it would be 72.
    for (size_t k = 1; k < stealCandidates.size(); ++k)
    {
        if (stealCandidates[k].note == stealCandidates[k - 1].note)
        {
            victim = stealCandidates[k - 1];
            break;
        }
    }

    auto* voice = getVantorVoice (victim.index);
    quickReleaseVoice (*voice);
    processPlayingStackNoteList (playingStack, victim.note);
    return true;
}

void VantorSynthesiser::freeFallbackVoice()
{
    // The first active voice, but one that is already fading frees nothing: taking it again
    // would let the sounding voices pass the limit and leave the new note without a voice.
    VantorVoice* victim = nullptr;

    for (int i = 0; i < searchBound() && victim == nullptr; ++i)
        if (auto* voice = getVantorVoice (i); voice->isVoiceActive() && ! voice->isQuickReleasing())
            victim = voice;

    for (int i = 0; i < searchBound() && victim == nullptr; ++i)
        if (auto* voice = getVantorVoice (i); voice->isVoiceActive())
            victim = voice;

    if (victim == nullptr)
        return;

    // Read before the release, because a voice that ends its note no longer reports which one it
    // played.
    const int note = victim->getCurrentlyPlayingNote();
    victim->setSustainPedalDown (false);
    quickReleaseVoice (*victim);
    processPlayingStackNoteList (playingStack, note);
}

bool VantorSynthesiser::freeSustainedVoices (int excess)
{
    // Stage 1: voices the pedal holds although their notes were pressed after it went down.
    bool freedEnough = false;

    for (int pass = 0; pass <= excess; ++pass)
    {
        for (int i = 0; i < searchBound(); ++i)
        {
            auto* voice = getVantorVoice (i);

            if (voice->isVoiceActive() && voice->isSustainPedalDown() && ! contains (sustainedNotes, voice->currentNote))
            {
                const int note = voice->getCurrentlyPlayingNote();
                // A fading voice stays active for a while, so clearing this flag is what keeps the
                // next pass from choosing the same voice again.
                voice->setSustainPedalDown (false);
                quickReleaseVoice (*voice);
                processPlayingStackNoteList (playingStack, note);

                // Strictly below the limit, so that the note about to start still fits.
                if (getActiveVoiceNumber() < limit())
                {
                    freedEnough = true;
                    break;
                }
            }
        }
    }

    if (freedEnough)
        return true;

    // With no sustained note on record there is nothing to retire, and the caller turns to
    // freeFallbackVoice.
    if (sustainedNotes.empty())
        return false;

    // Stage 2: retire the oldest sustained note.
    const int oldest = sustainedNotes.front();
    // Removed whether or not a voice still plays it, so a further cycle of the caller moves on to
    // the next oldest.
    sustainedNotes.erase (sustainedNotes.begin());

    for (int pass = 0; pass <= excess; ++pass)
    {
        for (int i = 0; i < searchBound(); ++i)
        {
            auto* voice = getVantorVoice (i);

            if (voice->isVoiceActive() && (voice->getCurrentlyPlayingNote() == oldest || ! voice->isSustainPedalDown()))
            {
                const int note = voice->getCurrentlyPlayingNote();
                voice->setSustainPedalDown (false);
                quickReleaseVoice (*voice);
                processPlayingStackNoteList (playingStack, note);
                break;
            }
        }

        if (getActiveVoiceNumber() < limit())
            break;
    }

    return true;
}

void VantorSynthesiser::checkAndMakeOffActiveVoices()
{
    const juce::ScopedLock sl (lock);

    // Like a note-off: the key is released first, so the next block does not stop the
    // voice again and restart its release.
    for (auto* v : voices)
    {
        // Voices held by the sustain pedal are skipped and keep their key state. The others get a
        // normal release with a tail, not the quick fade of reset().
        if (v->isKeyDown() && ! v->isSustainPedalDown())
        {
            v->setKeyDown (false);
            stopVoice (v, 0.0f, true);
        }
    }
}

//==============================================================================
// Controllers and note sources

void VantorSynthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    // Only controllers 1 and 64 have an effect here; others are dropped and do not reach the
    // voices.
    if (controllerNumber == 1)
    {
        modWheelSmoother.setTargetValue ((float) controllerValue * controllerScale);
        // The value is also kept outside the row, so renderVoices can write it back when
        // settings_modsrc2 is 1.
        lastModWheel = modWheelSmoother.getNextValue();
        sourceEntry (1) = lastModWheel;
    }
    else if (controllerNumber == 64)
    {
        // Down above 63, as the framework's pedal state has it, so the two never disagree
        // and a half-pedal value cannot latch notes that nothing releases.
        const bool down = controllerValue > 63;
        sustainOn = down;

        // The framework tracks pedals for channels 1 to 16 only. On pedal up, this call is what
        // stops the voices whose keys are already released. A channel of 0 or below skips it but
        // addresses all voices in the loop below.
        if (midiChannel >= 1 && midiChannel <= 16)
            handleSustainPedal (midiChannel, down);

        const juce::ScopedLock sl (lock);

        for (auto* v : voices)
            if (midiChannel <= 0 || v->isPlayingChannel (midiChannel))
                v->controllerMoved (controllerNumber, controllerValue);

        if (sustainOn)
        {
            for (auto* v : voices)
            {
                if (v->isVoiceActive())
                {
                    // The framework marks only voices whose key is down; here every active voice
                    // is marked, whatever its key or channel. The notes are listed in pool order,
                    // and freeSustainedVoices treats the front of the list as the oldest.
                    v->setSustainPedalDown (true);
                    appendBounded (sustainedNotes, v->getCurrentlyPlayingNote());
                }
            }
        }
        else
        {
            sustainedNotes.clear();
        }
    }
}

void VantorSynthesiser::handlePitchWheel (int, int wheelValue)
{
    // The centre 8192 gives exactly 0, the lowest value 0 gives about -1, and the highest, 16383,
    // about 0.9999.
    const float bend = (float) (wheelValue - 8192) * pitchWheelScale;
    sourceEntry (0) = bend;
    globalData.pitchBend = bend;
}

void VantorSynthesiser::handleChannelPressure (int, int channelPressureValue)
{
    pressureSmoother.setTargetValue ((float) channelPressureValue * controllerScale);
    lastChannelPressure = pressureSmoother.getNextValue();
    sourceEntry (2) = lastChannelPressure;
}

void VantorSynthesiser::handleAftertouch (int, int midiNoteNumber, int aftertouchValue)
{
    for (int i = 0; i < searchBound(); ++i)
    {
        auto* voice = getVantorVoice (i);

        // Only the first active voice playing the note receives the pressure; the search stops
        // there.
        if (voice->isVoiceActive() && voice->getCurrentlyPlayingNote() == midiNoteNumber)
        {
            const float value = (float) aftertouchValue * polyPressureScale;

            // A negative target marks a voice that has had no pressure yet. Its ramp must start
            // from 0, not from that marker.
            if (voice->polyPressureSmoother.getTargetValue() < 0.0f)
                voice->polyPressureSmoother.setCurrentAndTargetValue (0.0f);

            voice->polyPressureSmoother.setTargetValue (value);
            voice->polyPressureValue = value;
            polyAftertouchActive = true;
            return;
        }
    }
}

void VantorSynthesiser::clearModWheelSrcVal() noexcept
{
    // Clears the row entry but not lastModWheel, so with settings_modsrc2 at 1 the next block
    // writes the old value back.
    sourceEntry (1) = 0.0f;
}

void VantorSynthesiser::clearChannelPressureSrcVal() noexcept
{
    sourceEntry (2) = 0.0f;
}

void VantorSynthesiser::writeNoteSources (int note, float velocity)
{
    noteRandom.setSeedRandomly();

    // Lets the notes of a chord share their sources. After a pause the first note writes all four;
    // a second one 100 samples later writes only the sources whose settings_modsrcmpstate entry is
    // nonzero. Exactly 255 samples is still too soon, 256 is enough.
    const bool forced = noteSourceAge > forcedSourceAge;
    const auto& perVoice = globalData.settings_modsrcmpstate;

    if (perVoice[3] != 0 || forced)
        sourceEntry (3) = velocity;

    // Centred on key 64: note 64 gives 0, note 0 gives -1 and note 127 gives 0.984375.
    if (perVoice[4] != 0 || forced)
        sourceEntry (4) = (float) (note - 64) * 0.015625f;

    if (perVoice[5] != 0 || forced)
    {
        // The sign flips only when the source is actually written, so notes sharing a chord's
        // value do not disturb the alternation.
        alternateValue = -alternateValue;
        sourceEntry (5) = alternateValue;
    }

    if (perVoice[6] != 0 || forced)
        sourceEntry (6) = 2.0f * (noteRandom.nextFloat() - 0.5f);

    // Only a forced refresh restarts the age, so a run of close notes still gets a new one once
    // more than 255 samples have been rendered.
    if (forced)
        noteSourceAge = 0;
}

//==============================================================================
// Global modulation units

void VantorSynthesiser::updateModMonoState()
{
    // In mono and legato every unit is shared; in poly a unit is shared only if its own trigger
    // setting is above 0.
    const bool shared = globalData.synth_voicemode > 0;

    engineMono[0] = lfoData.lfoUnits[0].lfoN_trig > 0 || shared;
    engineMono[1] = lfoData.lfoUnits[1].lfoN_trig > 0 || shared;
    engineMono[2] = sahData.sah_trig > 0 || shared;

    for (size_t n = 0; n < 3; ++n)
        engineMono[3 + n] = stepSeqData.seqUnits[n].stepseqmenvN_trig > 0 || shared;

    // Published for code outside this class; engineMonoFlags needs at least as many elements as
    // engineMono.
    for (size_t k = 0; k < engineMono.size(); ++k)
        globalData.engineMonoFlags[k] = engineMono[k];
}

void VantorSynthesiser::startGlobalEngines()
{
    Vantor_ModEngineBase* units[6] = { &lfo1, &lfo2, &sah, nullptr, nullptr, nullptr };
    Vantor_StepSeqEngine* seqs[3] = { &seq1, &seq2, &seq3 };
    ZuMod_MpeEngine* envs[3] = { &menv1, &menv2, &menv3 };

    // Slots 3 to 5 each hold either a sequencer or an envelope, chosen by stepseqmenv_mode.
    // renderGlobalUnits makes the same choice, so the unit started here is the one that gets
    // rendered.
    for (int n = 0; n < 3; ++n)
        units[3 + n] = globalData.stepseqmenv_mode[n] != 0 ? static_cast<Vantor_ModEngineBase*> (envs[n])
                                                           : static_cast<Vantor_ModEngineBase*> (seqs[n]);

    for (size_t u = 0; u < 6; ++u)
        if (engineMono[u])
            units[u]->startNote (-1);
}

void VantorSynthesiser::renderGlobalUnits (int numSamples)
{
    // Six unit channels and four macro channels are needed. Before setSharedBlocks has supplied
    // them, no shared modulation is rendered.
    if (globalModBlock.getNumChannels() < 10)
        return;

    const auto n = (size_t) juce::jmin (numSamples, (int) globalModBlock.getNumSamples());
    Vantor_StepSeqEngine* seqs[3] = { &seq1, &seq2, &seq3 };
    ZuMod_MpeEngine* envs[3] = { &menv1, &menv2, &menv3 };

    for (const int unit : globalEngineOrder)
    {
        // The channel of a unit that is not shared is left untouched and keeps its earlier
        // content.
        if (! engineMono[(size_t) unit])
            continue;

        auto block = globalModBlock.getSingleChannelBlock ((size_t) unit).getSubBlock (0, n);

        if (unit == 0)
            lfo1.processBlock (block, 0.0f, true, 0, false, (int) n);
        else if (unit == 1)
            lfo2.processBlock (block, 0.0f, true, 0, false, (int) n);
        else if (unit == 2)
            sah.processBlock (block, noteSourceRow, globalModBlock, 0.0f, true, 0, false, (int) n);
        else
        {
            const int k = unit - 3;
            if (globalData.stepseqmenv_mode[k] != 0)
                envs[k]->processBlock (block, 0.0f, true, -1, false, (int) n);
            else
                seqs[k]->processBlock (block, 0.0f, true, -1, false, (int) n);
        }
    }

    auto macros = globalModBlock.getSubsetChannelBlock (6, 4).getSubBlock (0, n);
    macroEngine.processBlock (macros);
}

//==============================================================================
// Block render

void VantorSynthesiser::renderVoicesSideBySide (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // The arrays below have fixed sizes and a chunk must fit each voice's prepared block size. If
    // either limit is exceeded, the voices render one after another instead.
    bool fits = voicesSideBySide && voices.size() <= poolSize;
    for (auto* v : voices)
        fits = fits && numSamples <= (int) static_cast<VantorVoice*> (v)->spec.maximumBlockSize;

    if (! fits)
    {
        for (auto* v : voices)
            v->renderNextBlock (output, startSample, numSamples);
        return;
    }

    // Every voice renders up to its oscillators' phases (PD, 2OSC + SUB), whose lanes then
    // advance side by side, four in one register; every voice renders on up to its filters, the
    // filters of all run side by side, and then each voice finishes and adds its output in
    // pool order, as it would alone.
    std::array<VantorVoice*, poolSize> filtering {};
    std::array<Vantor_Synth_FilterHandler::Job, poolSize> jobs {};
    std::array<ZuOscPhasor::PhaseLane, poolSize * VantorVoice::maxPhaseLanes> lanes {};
    int count = 0, numLanes = 0;

    for (auto* v : voices)
    {
        auto* voice = static_cast<VantorVoice*> (v);
        int voiceLanes = 0;
        // Lanes of a voice that returns false are not counted, so the next voice writes over them,
        // and the voice takes no part in the stages below.
        if (voice->beginChunkToPhases (numSamples, lanes.data() + numLanes, voiceLanes))
        {
            filtering[(size_t) count++] = voice;
            numLanes += voiceLanes;
        }
    }

    // All lanes must be collected by now and advanced before completeChunk, which continues from
    // the phases.
    ZuOscPhasor::accumulateLanes (lanes.data(), numLanes);

    for (int k = 0; k < count; ++k)
    {
        filtering[(size_t) k]->completeChunk();
        jobs[(size_t) k] = filtering[(size_t) k]->filterJob();
    }

    Vantor_Synth_FilterHandler::processVoices (jobs.data(), count);

    // Pairs only: with five voices the calls cover 0 with 1 and 2 with 3, and the last voice goes
    // without one.
    for (int k = 0; k + 1 < count; k += 2)
        VantorVoice::blockDcSideBySide (*filtering[(size_t) k], *filtering[(size_t) k + 1]);

    for (int k = 0; k < count; ++k)
        filtering[(size_t) k]->finishChunk (output, startSample);
}

void VantorSynthesiser::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // Adds the block length but stops at INT_MAX, so a long silence cannot wrap the age to a
    // negative number and block the forced refresh. A negative length counts as 0.
    noteSourceAge = numSamples > INT_MAX - noteSourceAge ? INT_MAX : noteSourceAge + juce::jmax (0, numSamples);

    if (numSamples <= 0)
        return;

    // Must come before renderGlobalUnits, which reads these flags. A note-on uses the flags left
    // by the latest call.
    updateModMonoState();
    // No return lies between this call and endDisplayHandOff, so each trace claimed here is handed
    // over in the same call.
    beginDisplayHandOff();

    // Taking and clearing the flag in one step lets each raise be handled once, without losing one
    // that arrives meanwhile.
    if (globalData.presetLoaded.exchange (false))
    {

        for (auto* v : voices)
            static_cast<VantorVoice*> (v)->filterHandler.newPresetLoaded();
    }

    // An exponential curve, as e to the power 5.545 is 256: a setting of 0 gives 0.01 Hz, 0.5
    // gives (16 - 1) / 255 * 19.99 + 0.01, about 1.19 Hz, and 1 gives 20 Hz.
    globalData.vibRateHz = (float) ((std::exp ((double) globalData.synth_vib_rate.value * 5.545177444479562) - 1.0)
                                    * 0.00392156862745098 * 19.99 + 0.01);

    if (globalData.settings_modsrc1 == 1)
        sourceEntry (2) = lastChannelPressure;
    if (globalData.settings_modsrc2 == 1)
        sourceEntry (1) = lastModWheel;
    // Read after the two lines above, so it includes a pressure value that was just written back.
    globalData.pressureValue = sourceEntry (2);

    // Voice 0 stands for the whole pool. The change flag is raised only when the figure really
    // differs.
    if (auto* first = getVantorVoice (0))
    {
        const int latency = first->getLatencySamples();
        if (latency != globalData.latencySamples)
        {
            globalData.latencySamples = latency;
            globalData.latencyChanged = true;
        }
    }

    // Shared modulation is rendered ahead of the voices, so a voice reading globalModBlock finds
    // this block's values.
    renderGlobalUnits (numSamples);

    renderVoicesSideBySide (output, startSample, numSamples);

    copyVoiceModulation();

    juce::dsp::AudioBlock<float> outBlock (output);
    auto section = outBlock.getSubBlock ((size_t) startSample, (size_t) numSamples);
    fxRack.process (juce::dsp::ProcessContextReplacing<float> (section));

    applyMaster (output, startSample, numSamples);
    writeSourceDisplay();
    trackVoice();

    if (playingStack.empty())
    {
        refreshIdleDisplays();
        polyAftertouchActive = false;
    }

    endDisplayHandOff();
}

void VantorSynthesiser::copyVoiceModulation()
{
    // displayVoiceIndex keeps its value when tracking ends, so the display goes on showing the
    // last voice instead of going blank.
    if (lastVoiceIndex >= 0)
        displayVoiceIndex = lastVoiceIndex;

    if (displayVoiceIndex < 0 || voiceModCopy.getNumChannels() == 0)
        return;

    auto* voice = getVantorVoice (juce::jlimit (0, voices.size() - 1, juce::jmin (displayVoiceIndex, voiceCount - 1)));
    if (voice == nullptr)
        return;

    // The two blocks may differ in size, so only the part common to both is copied.
    const auto& source = voice->getModBlock();
    const auto channels = juce::jmin (source.getNumChannels(), voiceModCopy.getNumChannels());
    const auto samples = juce::jmin (source.getNumSamples(), voiceModCopy.getNumSamples());

    for (size_t c = 0; c < channels; ++c)
        juce::FloatVectorOperations::copy (voiceModCopy.getChannelPointer (c), source.getChannelPointer (c), (int) samples);
}

void VantorSynthesiser::applyRamp (juce::SmoothedValue<float>& ramp, float* samples, int numSamples) noexcept
{
    // Multiplies sample by sample only while the gain is moving. A settled gain takes the short
    // way: 0 clears, 1 leaves the samples alone.
    if (ramp.isSmoothing())
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] *= ramp.getNextValue();
        return;
    }

    const float gain = ramp.getTargetValue();

    if (gain == 0.0f)
        juce::FloatVectorOperations::clear (samples, numSamples);
    else if (gain != 1.0f)
        juce::FloatVectorOperations::multiply (samples, gain, numSamples);
}

void VantorSynthesiser::applyMaster (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    const int channels = juce::jmin (2, output.getNumChannels());
    const float volume = tables->table[VantorTables::masterVolume] (globalData.synth_mastervol);

    for (int c = 0; c < channels; ++c)
    {
        // Each channel has its own ramp, since applyRamp advances it. One ramp for both channels
        // would give the second a later part of the fade.
        volumeRamps[(size_t) c].setTargetValue (volume);
        applyRamp (volumeRamps[(size_t) c], output.getWritePointer (c, startSample), numSamples);
    }

    if (globalData.boostChanged.exchange (false))
    {

        // Both ramps are set even for a mono output, so they never hold different targets.
        for (auto& r : boostRamps)
            r.setTargetValue (globalData.synth_masterboost ? boostGain : 1.0f);
    }

    for (int c = 0; c < channels; ++c)
        applyRamp (boostRamps[(size_t) c], output.getWritePointer (c, startSample), numSamples);

    if (globalData.synth_masterlim)
    {
        // The limiter runs last, after volume and boost, so it acts on the level that leaves the
        // synthesiser.
        juce::dsp::AudioBlock<float> block (output);
        auto section = block.getSubBlock ((size_t) startSample, (size_t) numSamples);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (section));
    }
    else
    {
        // Cleared while switched off, so that it does not start with a state from old audio when
        // switched on again.
        limiter.reset();
    }
}

void VantorSynthesiser::writeSourceDisplay()
{
    for (int k = 0; k < 7; ++k)
        globalData.srcDisplayValues[(size_t) k] = sourceEntry (k);

    if (polyAftertouchActive && displayVoiceIndex >= 0)
    {
        const int index = juce::jlimit (0, voices.size() - 1, juce::jmin (displayVoiceIndex, voiceCount - 1));

        // Key pressure replaces the channel pressure in display entry 2, but only if the shown
        // voice has received some; a negative value means none yet.
        if (auto* voice = getVantorVoice (index); voice != nullptr && voice->polyPressureValue >= 0.0f)
            globalData.srcDisplayValues[2] = voice->polyPressureValue;
    }
}

void VantorSynthesiser::trackVoice()
{
    if (lastVoiceIndex != -1)
    {
        envDisplayValid = true;

        // Checked after rendering, so a voice that ended within this block is dropped now. The
        // search below then runs in the next block.
        if (auto* voice = getVantorVoice (lastVoiceIndex); voice == nullptr || ! voice->isVoiceActive())
        {
            lastVoiceIndex = -1;
            noteOnSerial = 0;
        }

        return;
    }

    // Searches from the top, so the active voice with the highest pool index becomes the tracked
    // one. With none active the index stays -1, and that is published.
    for (int i = voices.size(); --i >= 0;)
    {
        if (voices.getUnchecked (i)->isVoiceActive())
        {
            lastVoiceIndex = i;
            break;
        }
    }

    globalData.currentVoiceIndex = lastVoiceIndex;

    // The flag limits this to the first block after tracking was lost; without it, the envelopes
    // would be reset in every idle block. Entries 13 to 16 are set to zero.
    if (envDisplayValid)
    {
        for (int k = 0; k < numEnvDisplays; ++k)
            globalData.srcDisplayValues[(size_t) (envDisplayFirst + k)] = 0.0f;

        envDisplayValid = false;

        // The shared envelopes follow the tracked voice; with it gone they start over.
        menv1.reset();
        menv2.reset();
        menv3.reset();
    }
}

void VantorSynthesiser::refreshIdleDisplays()
{
    // With no note in playingStack the displays take their values straight from the parameters, so
    // they still follow the controls.
    filterData.runIdleDisplayUpdate();

    for (size_t r = 0; r < 2; ++r)
    {
        auto& unit = oscData.oscUnits[r];
        unit.pdDispYRange = unit.synth_pdoscN_yrange.value;
        unit.pdDispY = unit.synth_pdosc_yN.value;   // plain Y, as the voices hand it over
        unit.pdDispX = unit.synth_pdosc_xN.value;
    }

    // Raised last, when all new values are in place.
    oscData.pdDispChanged = true;
}

void VantorSynthesiser::beginDisplayHandOff()
{
    // Each LFO's trace is handed over by its own flag: a trace still marked ready belongs to
    // the editor, which may be reading it, however the other unit stands.
    for (size_t n = 0; n < lfoTraceClaimed.size(); ++n)
    {
        // Acquire pairs with the release store in endDisplayHandOff and with the editor lowering
        // the flag, so the trace is cleared only after the editor is done with it.
        lfoTraceClaimed[n] = ! lfoData.lfoUnits[n].traceReady.load (std::memory_order_acquire);

        if (lfoTraceClaimed[n])
        {
            lfoData.lfoUnits[n].phaseTrace.clear();
            // One recording flag serves both units, so it is set as soon as either trace is
            // claimed.
            lfoData.traceRecording = true;
        }
    }

    if (! stepSeqData.traceReady)
    {
        for (size_t n = 0; n < 3; ++n)
        {
            stepSeqData.seqUnits[n].stepTrace.clear();
            stepSeqData.seqUnits[n].envTrace.clear();
        }

        stepSeqData.traceRecording = true;
    }

    if (! oscData.vecTraceReady)
    {
        oscData.vecXyTrace.clear();
        oscData.vecTraceRecording = true;
    }
}

void VantorSynthesiser::endDisplayHandOff()
{
    // Recording ends before any trace is marked ready, so nothing is added to one that the editor
    // may already read.
    lfoData.traceRecording = false;

    // Only a trace cleared at the start of this block holds one whole block's phases.
    for (size_t n = 0; n < lfoTraceClaimed.size(); ++n)
        if (std::exchange (lfoTraceClaimed[n], false))
            lfoData.lfoUnits[n].traceReady.store (true, std::memory_order_release);

    stepSeqData.traceReady = true;
    stepSeqData.traceRecording = false;

    // Raised only for a block that recorded: raised again over an editor that took the trace
    // down meanwhile, it would keep the engine from ever recording a newer one.
    if (oscData.vecTraceRecording.exchange (false))
        oscData.vecTraceReady = true;
}
