#pragma once

#include <functional>

/** Supplier of the closed-form waveform shapes the modulation units sample into their lookup
    tables. It holds no state: one shared instance serves every engine, and each shape is a
    pure function of the phase x in [0, 1) returning a value in 0..1.

    Shape numbers: 0 bell, 2 triangle, 6 rising ramp, 7 zigzag, 9 S-shaped ramp,
    10 soft square, 14 three steps, 18 four steps. Any other number gives a constant 0. */
class zuWavetableHandler
{
public:
    zuWavetableHandler() = default;

    /** The shape with the given number, for building tables (not for the audio thread). */
    std::function<float (float)> getWavetableFunc (int shapeNumber) const;
};
