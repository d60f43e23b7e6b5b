#pragma once

#include "synth/zuWavetableHandler.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

/** The eight LFO waveforms as 128-point lookup tables over one cycle, sampled from the same
    shape functions and at the same points as the LFO engine's tables, so the editor's curve is
    the shape the engine plays. One instance per process, shared by every LFO display. */
class LfoSharedTable
{
public:
    static constexpr int numWaves = 8;
    static constexpr int numPoints = 128;

    LfoSharedTable();

    /** The value 0..1 of waveform `wave` (0..7, clamped) at cycle position x, clamped to 0..1. */
    float lookup (int wave, float x) const noexcept;

    /** The shape number the wavetable supplier knows each LFO waveform index by. */
    static int shapeNumberOf (int wave) noexcept;

private:
    juce::SharedResourcePointer<zuWavetableHandler> handler;
    std::array<juce::dsp::LookupTableTransform<float>, numWaves> tables;

    JUCE_DECLARE_NON_COPYABLE (LfoSharedTable)
};
