// A long random session against one processor: random MIDI on every channel and random
// automation of every parameter, with the invariants checked all the way through. Every
// sample is finite and within the output clip; after each round the keys and pedals are
// released and, with the audio-effect rack bypassed (its feedback paths may hold a tail at or
// above unity) and the arpeggiators' hold off, the output must fall silent within the longest
// release; and the state saved at the end of each round restores to the same document.
#pragma once

#include "plugin/PluginProcessor.h"
#include "synth/ZuADSR_base.h"

#include <chrono>
#include <utility>
#include <vector>

class SoakSession
{
public:
    struct Figures
    {
        int rounds = 0;                 // rounds played, each closed by the decay and state checks
        juce::int64 blocks = 0;         // blocks rendered
        double audioSeconds = 0.0;      // audio rendered, seconds
        juce::int64 noteOns = 0;        // note-on messages sent
        juce::int64 otherMidi = 0;      // other MIDI messages sent
        juce::int64 automationMoves = 0;// parameter changes sent
        double longestDecay = 0.0;      // longest time from release to silence, seconds of audio
    };

    /** With `releaseKeys`, every key still down gets its own note-off before the all-notes-off
        of a release check, so the check no longer depends on all-notes-off alone. */
    SoakSession (juce::int64 seed, double sampleRate, bool releaseKeys);

    /** Plays rounds until `wallSeconds` of wall-clock time have passed (at least one round).
        Returns an empty text when every check passed, else what went wrong. */
    juce::String run (double wallSeconds);

    const Figures& getFigures() const noexcept   { return figures; }

    /** Keeps the automation from setting parameter `id` to the plain value `value` (a move
        that would is dropped), to soak around a fault that is known and not yet mended.
        Returns false for an ID the catalogue does not hold. */
    bool avoid (const juce::String& id, float value);

    /** The state chunk at the failing moment, for replay with vantor-state-fuzz or a host. */
    juce::MemoryBlock failureChunk;

private:
    juce::String playRound();
    juce::String renderBlock (juce::MidiBuffer& midi, int numSamples);
    juce::String checkDecay();
    juce::String checkRoundTrip();
    void addRandomMidi (juce::MidiBuffer& midi, int numSamples);
    void automate (int count);
    int randomBlockSize();

    static constexpr size_t maxHeldKeys = 256;        // keys the soak holds down at most
    static constexpr int maxBlockSize = 512;          // samples, as prepared; some host blocks are larger
    static constexpr float outputLimit = 30.0f;       // the block path clips its output to ±30
    static constexpr float silence = 1.0e-4f;         // -80 dBFS
    static constexpr double silentStretch = 0.2;      // seconds below `silence` that count as silent
    // Seconds of audio a release may take: the longest envelope stage, twice over for the curve
    // and the effects of the MIDI rack (echoes) that may still be sounding.
    static constexpr double longestRelease = 2.0 * ZuADSR_base::maxTimeSeconds;

    const bool releaseKeysFirst;
    VantorAudioProcessor processor;
    juce::Random random;
    double sampleRate;
    juce::AudioBuffer<float> audio;
    Figures figures;
    juce::String where;                               // round and block, for failure messages
    std::vector<std::pair<juce::String, float>> avoided;   // (parameter ID, plain value) never set
    std::vector<std::pair<int, int>> heldKeys;        // (channel, key) of notes sent on and not yet off
};
