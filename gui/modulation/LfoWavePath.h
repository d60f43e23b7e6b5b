#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The eight icons of the LFO waveform selector, in the order of the LFO's waveform
    choices: hump, triangle, rising ramp, S-curve, zig-zag, square, three steps, four steps.
    Each is an open polyline in a 100 x 100 box (y downwards), built once and meant to be
    fitted into a button and stroked. */
class LfoWavePath
{
public:
    static constexpr int numWaves = 8;

    LfoWavePath();

    /** A copy of icon `index`; callers pass 0 to 7, anything else gives an empty path. */
    juce::Path getWavePath (int index) const;

private:
    std::array<juce::Path, numWaves> waves;
};
