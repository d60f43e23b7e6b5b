/*
 * Feeds random MIDI, automation and block sizes to one plug-in processor for a given wall time and
 * stops at the first problem. Each round renders random input, then checks that the sound dies
 * away, then that the saved state restores to the same document. Problems travel up as strings,
 * empty meaning none, and run() puts the place in front and keeps the processor's state. The
 * choices come from one seeded generator, so adding or removing a draw changes what follows for a
 * given seed.
 */
#include "tools/vantor-soak/SoakSession.h"
#include "tools/vantor-fuzz/StateDocumentDiff.h"

#include <algorithm>
#include <cmath>

SoakSession::SoakSession (juce::int64 seed, double rate, bool releaseKeys)
    : releaseKeysFirst (releaseKeys), random (seed), sampleRate (rate)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    processor.prepareToPlay (sampleRate, maxBlockSize);
    // randomBlockSize() goes up to 4 * maxBlockSize - 1, so with this much reserved, renderBlock()
    // can resize the buffer without allocating.
    audio.setSize (2, 4 * maxBlockSize);
    heldKeys.reserve (maxHeldKeys);

    // A host restores the session's chunk right after loading the plug-in; so does the soak,
    // with the instance's own state.
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// Plays at least one round, even for a time of 0, and looks at the clock between rounds, so it can
// overrun by up to a round. It has to be called on the message thread, because it runs the
// dispatch loop.
juce::String SoakSession::run (double wallSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [start] { return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(); };

    do
    {
        // The message thread's timers (tweak mark, undo, order hand-overs) get their turn
        // between rounds, as they would in a host.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        if (auto problem = playRound(); problem.isNotEmpty())
        {
            processor.getStateInformation (failureChunk);
            return where + ": " + problem;
        }
        ++figures.rounds;
    }
    while (elapsed() < wallSeconds);

    return {};
}

juce::String SoakSession::playRound()
{
    // Between one and four seconds: at 48000 Hz, from 48000 up to just under 192000 samples. The
    // last block may run past that.
    const auto roundSamples = (juce::int64) ((1.0 + 3.0 * random.nextDouble()) * sampleRate);
    juce::MidiBuffer midi;
    int block = 0;

    for (juce::int64 done = 0; done < roundSamples; ++block)
    {
        where = "round " + juce::String (figures.rounds + 1) + ", block " + juce::String (block);
        const int numSamples = randomBlockSize();

        if (random.nextInt (4) == 0)
            automate (1 + random.nextInt (8));
        addRandomMidi (midi, numSamples);

        if (auto problem = renderBlock (midi, numSamples); problem.isNotEmpty())
            return problem;
        done += numSamples;
    }

    where = "round " + juce::String (figures.rounds + 1) + ", release";
    if (auto problem = checkDecay(); problem.isNotEmpty())
        return problem;

    where = "round " + juce::String (figures.rounds + 1) + ", state";
    return checkRoundTrip();
}

// Clears the MIDI buffer after processing, so that events are played once and nothing the
// processor left there is fed back. checkDecay() relies on this: it passes the same buffer for
// each block, and its note-offs go out with the first.
juce::String SoakSession::renderBlock (juce::MidiBuffer& midi, int numSamples)
{
    audio.setSize (2, numSamples, false, false, true);
    processor.processBlock (audio, midi);
    midi.clear();

    ++figures.blocks;
    figures.audioSeconds += numSamples / sampleRate;

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* x = audio.getReadPointer (ch);
        // NaN compares false with any limit, so the level test alone would let it through.
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (x[i]) || std::abs (x[i]) > outputLimit)
                return "output sample " + juce::String (i) + " of channel " + juce::String (ch) + " is " + juce::String (x[i]);
    }
    return {};
}

// Ends all notes, then renders until the output has been quiet for silentStretch seconds or
// longestRelease seconds have gone by. It overrides three parameters for the test and notes their
// values first, so that they can be put back.
juce::String SoakSession::checkDecay()
{
    // Tails that need not end are taken out of the test: the audio-effect rack (feedback at
    // or above unity, frozen reverbs) and the arpeggiators' hold. Both come back afterwards.
    static const char* const heldBack[] = { "byp_audiofx", "fx_arpunit1_hold", "fx_arpunit2_hold" };
    static const float decayValues[] = { 1.0f, 0.0f, 0.0f };
    float before[3];
    for (int k = 0; k < 3; ++k)
    {
        const int index = processor.profile.getParamIndexFromString (heldBack[k]);
        processor.getValueFromValueTree (before[k], index);
        processor.setValueToValueTree (index, decayValues[k]);
    }

    juce::MidiBuffer midi;
    // When this is off, raising the pedal and sending all notes off must end the notes without
    // individual note-offs.
    if (releaseKeysFirst)
        for (const auto& [channel, key] : heldKeys)
            midi.addEvent (juce::MidiMessage::noteOff (channel, key), 0);
    for (int ch = 1; ch <= 16; ++ch)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 64, 0), 0);
        midi.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
    }
    heldKeys.clear();

    const auto limit = (juce::int64) (longestRelease * sampleRate);
    const auto needed = (juce::int64) (silentStretch * sampleRate);
    juce::int64 rendered = 0, silentRun = 0;
    float lastPeak = 0.0f;

    while (rendered < limit && silentRun < needed)
    {
        if (auto problem = renderBlock (midi, maxBlockSize); problem.isNotEmpty())
            return problem;

        lastPeak = audio.getMagnitude (0, maxBlockSize);
        // The quiet has to be unbroken: one block at or above the threshold sets the count back to
        // 0, so a late echo after a pause is still noticed.
        silentRun = lastPeak < silence ? silentRun + maxBlockSize : 0;
        rendered += maxBlockSize;
    }

    // Put back before the verdict, so that if the decay fails, the state run() saves holds the
    // round's own values. Nothing is rendered in between, so the voice report below still
    // describes the end of the loop.
    for (int k = 0; k < 3; ++k)
        processor.setValueToValueTree (processor.profile.getParamIndexFromString (heldBack[k]), before[k]);

    if (silentRun < needed)
    {
        int activeVoices = 0;
        juce::String voices;
        for (int v = 0; v < processor.synth.getNumVoices(); ++v)
            if (auto* voice = processor.synth.getVoice (v); voice->isVoiceActive())
            {
                ++activeVoices;
                voices << " [voice " << v << ": key " << voice->getCurrentlyPlayingNote()
                       << (voice->isKeyDown() ? ", key down" : "") << (voice->isSustainPedalDown() ? ", sustained" : "")
                       << (voice->isSostenutoPedalDown() ? ", sostenuto" : "")
                       << (voice->isPlayingButReleased() ? ", released" : "") << "]";
            }

        return "still sounding " + juce::String (longestRelease) + " s after all notes off with the pedal up: peak "
               + juce::String (juce::Decibels::gainToDecibels (lastPeak), 1) + " dBFS, " + juce::String (activeVoices)
               + " voices active, note echo pending " + juce::String ((int) processor.midiFxEngine.noteEchoHasPending())
               + ", arpeggiator holding " + juce::String ((int) processor.midiFxEngine.arpHoldsNotes()) + voices;
    }

    // The closing silence is not part of the decay: 96000 samples rendered with 24000 silent at
    // 48000 Hz give 1.5 s.
    figures.longestDecay = juce::jmax (figures.longestDecay, (double) (rendered - silentRun) / sampleRate);
    return {};
}

juce::String SoakSession::checkRoundTrip()
{
    if (auto d = vantorfuzz::roundTripDifference (processor); d.isNotEmpty())
        return "the saved state does not restore to the same document: " + d;
    return {};
}

// Most calls add 0 to 2 events, and one in ten adds a burst of 8 to 31. Of 20 equal draws, 7 are
// note-ons and 4 are note-offs, so keys pile up and heldKeys needs its cap. Positions lie within
// the block.
void SoakSession::addRandomMidi (juce::MidiBuffer& midi, int numSamples)
{
    const int count = random.nextInt (10) == 0 ? 8 + random.nextInt (24) : random.nextInt (3);

    for (int n = 0; n < count; ++n)
    {
        const int at = random.nextInt (numSamples);
        const int channel = random.nextInt (4) == 0 ? 1 + random.nextInt (16) : 1;
        const auto value7 = [this] { return random.nextInt (8) == 0 ? (random.nextBool() ? 0 : 127) : random.nextInt (128); };

        juce::MidiMessage m;
        switch (random.nextInt (20))
        {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6:
            {
                const int key = random.nextInt (10) == 0 ? random.nextInt (128) : 24 + random.nextInt (84);
                // Velocity starts at 1, because a note-on with velocity 0 means note-off; case 18
                // sends that form on purpose.
                m = juce::MidiMessage::noteOn (channel, key, (juce::uint8) (1 + random.nextInt (127)));
                // The note-off enters the buffer ahead of the new note at the same sample, so if
                // both are the same key, it does not cut the new note short.
                if (heldKeys.size() == maxHeldKeys)
                {
                    // Beyond what any player holds: the oldest key goes up first.
                    midi.addEvent (juce::MidiMessage::noteOff (heldKeys.front().first, heldKeys.front().second), at);
                    heldKeys.erase (heldKeys.begin());
                }
                heldKeys.push_back ({ channel, key });
                ++figures.noteOns;
                midi.addEvent (m, at);
                // The note is already added and counted, so it skips the shared ending, which
                // would add it again as other MIDI.
                continue;
            }
            case 7: case 8: case 9: case 10:
                if (! heldKeys.empty())
                {
                    const auto k = (size_t) random.nextInt ((int) heldKeys.size());
                    m = juce::MidiMessage::noteOff (heldKeys[k].first, heldKeys[k].second);
                    heldKeys.erase (heldKeys.begin() + (std::ptrdiff_t) k);
                }
                else
                {
                    m = juce::MidiMessage::noteOff (channel, random.nextInt (128));   // an off without an on
                }
                break;
            case 11: m = juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0); break;
            case 12: m = juce::MidiMessage::controllerEvent (channel, 1, value7()); break;
            // Stops at controller 119, since 120 to 127 are the channel-mode messages, which the
            // default case sends far less often.
            case 13: m = juce::MidiMessage::controllerEvent (channel, random.nextInt (120), value7()); break;
            case 14: m = juce::MidiMessage::pitchWheel (channel, random.nextInt (4) == 0 ? (random.nextBool() ? 0 : 16383) : random.nextInt (16384)); break;
            case 15: m = juce::MidiMessage::channelPressureChange (channel, value7()); break;
            case 16: m = juce::MidiMessage::aftertouchChange (channel, random.nextInt (128), value7()); break;
            case 17: m = juce::MidiMessage::programChange (channel, random.nextInt (128)); break;
            case 18: m = juce::MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) 0); break;   // an off as velocity 0
            default:
                // The channel-mode messages, rarely: all sound off, reset controllers, all notes off, modes.
                if (random.nextInt (4) != 0)
                    continue;
                m = juce::MidiMessage::controllerEvent (channel, 120 + random.nextInt (8), random.nextInt (2) * 127);
                break;
        }
        ++figures.otherMidi;
        midi.addEvent (m, at);
    }
}

// Makes up to count random parameter moves, with one value in eight at an end of the range. A move
// to an avoided value is skipped, neither replaced nor counted. The cast below requires each
// parameter to be a RangedAudioParameter.
void SoakSession::automate (int count)
{
    const auto& params = processor.getParameters();
    for (int n = 0; n < count; ++n)
    {
        const int index = random.nextInt (params.size());
        const float value = random.nextInt (8) == 0 ? (random.nextBool() ? 0.0f : 1.0f) : random.nextFloat();

        auto* p = static_cast<juce::RangedAudioParameter*> (params[index]);
        const float plain = p->convertFrom0to1 (value);
        // Avoided values are in the parameter's own units, not 0 to 1, and have to match exactly.
        if (std::any_of (avoided.begin(), avoided.end(), [&] (const auto& a) { return a.first == p->paramID && a.second == plain; }))
            continue;

        p->setValueNotifyingHost (value);
        ++figures.automationMoves;
    }
}

// Bars automation from setting one parameter to one value. It returns false for an unknown id, so
// the caller can notice a misspelt one, and it affects just the moves made after the call.
bool SoakSession::avoid (const juce::String& id, float value)
{
    if (processor.profile.getParamIndexFromString (id) < 0)
        return false;
    avoided.push_back ({ id, value });
    return true;
}

// One block in 16 has 1 to 8 samples, one has maxBlockSize + 1 to 4 * maxBlockSize - 1, and the
// rest have 32 to maxBlockSize.
int SoakSession::randomBlockSize()
{
    switch (random.nextInt (16))
    {
        case 0:  return 1 + random.nextInt (8);                                      // tiny blocks
        case 1:  return maxBlockSize + 1 + random.nextInt (3 * maxBlockSize - 1);   // above the prepared size
        default: return 32 + random.nextInt (maxBlockSize - 31);
    }
}
