#pragma once

#include <juce_dsp/juce_dsp.h>

/** Reads two modulation slots at one moment and returns their sum, limited to +-0.999999.

    A slot is a source index (0 none, 1..7 a constant in `sourceRow`, 8..23 a signal in
    channel index - 8 of `modBlock`) and a depth already shaped by the destination's depth
    curve. A constant source contributes depth x value. A signal source is read at
    `sampleIndex` (limited to the last of `numSamples` samples); a negative `sampleIndex`
    takes the signal's largest value over the whole block instead, which is how per-block
    parameters (envelope times, glide) follow an audio-rate source.

    Sources outside 0..23 and missing channels contribute 0. Audio thread; no allocation. */
template <typename T>
T getModSig (juce::dsp::AudioBlock<T>& modBlock, juce::dsp::AudioBlock<T>& sourceRow,
             int src1, T dep1, int src2, T dep2, int numSamples, int sampleIndex) noexcept;

/** The sample-by-sample form: adds one slot's source, times `depth`, to every sample of
    channel 0 of `target` (a constant source as a constant, a signal source sample by sample
    over the shorter of the two lengths). Sources of 0 or below, above 23, or a depth of 0
    add nothing. */
template <typename T>
void addModSig (juce::dsp::AudioBlock<T>& target, juce::dsp::AudioBlock<T>& sourceRow,
                juce::dsp::AudioBlock<T>& modBlock, int src, T depth) noexcept;
