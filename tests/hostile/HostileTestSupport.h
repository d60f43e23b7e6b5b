// Shared pieces of the hostile-host suite: a processor rig that renders under a host's
// conditions, and the invariants every scenario ends with.
#pragma once

#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace hostile
{
/** Longer runs on request (VANTOR_HOSTILE_LONG=1): more seeds, more blocks. */
inline bool longRun()
{
    const char* v = std::getenv ("VANTOR_HOSTILE_LONG");
    return v != nullptr && *v != 0 && *v != '0';
}

/** The scale factor of a scenario's length: 1 normally, 10 on a long run. */
inline int lengthFactor() { return longRun() ? 10 : 1; }

/** Threads of this process right now. */
inline int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator ("/proc/self/task"))
        ++n;
    return n;
}

/** The output after the processor's final clip: anything at or below this is "bounded".
    The clip turns a sample that is not finite into silence, so a fault upstream shows as
    silence or at this bound; finiteness is still checked separately. */
constexpr float clipBound = 30.0f;

/** The output limiter's ceiling is -0.4 dB; a little room for its look-ahead settling. */
constexpr float limiterBound = 1.0f;

/** Below this peak (-80 dB) a block counts as silence. */
constexpr float silenceLevel = 1.0e-4f;

inline ::testing::AssertionResult finiteAndBounded (const juce::AudioBuffer<float>& b, int numSamples, float bound)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
    {
        const float* x = b.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            if (! std::isfinite (x[i]))
                return ::testing::AssertionFailure() << "sample " << i << " of channel " << c << " is not finite";
            if (std::abs (x[i]) > bound)
                return ::testing::AssertionFailure() << "sample " << i << " of channel " << c << " is " << x[i]
                                                     << ", above " << bound;
        }
    }
    return ::testing::AssertionSuccess();
}

inline float peakOf (const juce::AudioBuffer<float>& b, int numSamples)
{
    float peak = 0.0f;
    for (int c = 0; c < b.getNumChannels(); ++c)
        peak = juce::jmax (peak, b.getMagnitude (c, 0, numSamples));
    return peak;
}

/** One processor as a host drives it: prepared at a rate and block size, fed blocks of MIDI,
    every block checked as it comes out. */
struct Rig
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;
    double rate = 48000.0;
    int maxBlock = 512;
    float bound = clipBound;       // the invariant bound of the scenario
    float peak = 0.0f;             // loudest sample so far
    juce::AudioBuffer<float> buffer { 2, 8192 };

    void prepare (double newRate, int newMaxBlock)
    {
        rate = newRate;
        maxBlock = newMaxBlock;
        p.setRateAndBufferSizeDetails (rate, maxBlock);
        p.prepareToPlay (rate, maxBlock);
        if (buffer.getNumSamples() < maxBlock)
            buffer.setSize (2, maxBlock);
    }

    int index (const char* id) const { return p.profile.getParamIndexFromString (id); }

    void set (const char* id, float value) { p.setValueToValueTree (index (id), value); }

    /** One host block of `numSamples` (which may exceed the prepared size). */
    ::testing::AssertionResult block (int numSamples, juce::MidiBuffer& midi)
    {
        if (buffer.getNumSamples() < numSamples)
            buffer.setSize (2, numSamples);

        // Hosts hand in dirty buffers; the plug-in must not pass garbage through.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, numSamples);

        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, numSamples);
        p.processBlock (view, midi);
        peak = juce::jmax (peak, peakOf (view, numSamples));
        return finiteAndBounded (view, numSamples, bound);
    }

    ::testing::AssertionResult block (int numSamples)
    {
        juce::MidiBuffer none;
        return block (numSamples, none);
    }

    /** Renders `seconds` of audio in prepared-size blocks; returns the peak of the last
        `tailSeconds` of it. */
    float renderFor (double seconds, double tailSeconds = 0.1)
    {
        const int total = (int) std::ceil (seconds * rate);
        const int tailStart = total - (int) std::ceil (tailSeconds * rate);
        float tailPeak = 0.0f;
        for (int done = 0; done < total; done += maxBlock)
        {
            const int n = juce::jmin (maxBlock, total - done);
            const auto ok = block (n);
            EXPECT_TRUE (ok);
            if (! ok)
                return std::numeric_limits<float>::infinity();
            if (done + n > tailStart)
                tailPeak = juce::jmax (tailPeak, peakOf (buffer, n));
        }
        return tailPeak;
    }

    /** What a host sends when the transport stops: sustain up, all notes off and all sound
        off on every channel. */
    void releaseEverything()
    {
        juce::MidiBuffer midi;
        for (int ch = 1; ch <= 16; ++ch)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, 64, 0), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, 66, 0), 0);
            midi.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
        }
        EXPECT_TRUE (block (juce::jmin (maxBlock, 64), midi));
    }

    /** Takes away everything that may hold sound on purpose (feedback effects, latches and
        holds, long releases), so that decay is owed. */
    void makeDecayOwed()
    {
        set ("byp_audiofx", 1.0f);
        set ("byp_midifx", 1.0f);
        for (const juce::String env : { "synth_ampenv_rel", "synth_modenv1_rel", "synth_modenv2_rel", "synth_modenv3_rel" })
        {
            // The release time, and no modulation that could stretch it.
            p.setValueToValueTree (p.profile.getParamIndexFromString (env), 0.2f);
            p.setValueToValueTree (p.profile.getParamIndexFromString (env + "_moddep1"), 0.0f);
            p.setValueToValueTree (p.profile.getParamIndexFromString (env + "_moddep2"), 0.0f);
        }
    }
};

/** The rig's output falls to silence within `seconds` once every note is released. */
inline ::testing::AssertionResult decaysToSilence (Rig& rig, double seconds = 3.0)
{
    rig.releaseEverything();
    const float tail = rig.renderFor (seconds);
    if (tail < silenceLevel)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still sounding at peak " << tail << " after " << seconds
                                         << " s (a stuck note or a runaway tail); "
                                         << rig.p.synth.getActiveVoiceNumber() << " voices active";
}

/** The text of a shape table whose 1,024 entries all hold `value`. */
inline juce::String shapeTableText (float value)
{
    juce::MemoryBlock block (1024 * sizeof (float));
    auto* f = static_cast<float*> (block.getData());
    std::fill (f, f + 1024, value);
    return block.toBase64Encoding();
}

/** The document as single-line text. A fresh instance's shape tables hold zeros, and a
    restore raises every entry to the table floor (1e-8), so an untouched table comes back as
    the floor table: the two count as one here (inaudible, and by design). */
inline juce::String documentText (VantorAudioProcessor& p)
{
    static const juce::String zeroTable = shapeTableText (0.0f), floorTable = shapeTableText (1.0e-8f);
    return p.getXmlStateForSaveingPreset().toString (juce::XmlElement::TextFormat().singleLine())
            .replace (zeroTable, floorTable);
}

/** Two document texts hold the same document (the order of a tree's attributes may differ:
    it carries no meaning); a difference is shown where it starts, not in full. */
inline ::testing::AssertionResult sameDocument (const juce::String& actual, const juce::String& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();

    const auto a = juce::parseXML (actual), e = juce::parseXML (expected);
    if (a != nullptr && e != nullptr && a->isEquivalentTo (e.get(), true))
        return ::testing::AssertionSuccess();

    int at = 0;
    while (at < actual.length() && at < expected.length() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << "the documents differ from character " << at << ":\n  actual:   "
                                         << actual.substring (juce::jmax (0, at - 60), at + 60) << "\n  expected: "
                                         << expected.substring (juce::jmax (0, at - 60), at + 60);
}

/** The chunk saved now restores, in a fresh instance, to the same document. */
inline ::testing::AssertionResult chunkRoundTrips (VantorAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    const auto before = documentText (p);

    VantorAudioProcessor fresh;
    fresh.setStateInformation (chunk.getData(), (int) chunk.getSize());
    return sameDocument (documentText (fresh), before);
}
} // namespace hostile
