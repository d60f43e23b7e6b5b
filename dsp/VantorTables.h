#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

/** Process-wide set of nineteen precomputed curves, so the audio path never calls pow, exp
    or sin per sample. Built once by the first juce::SharedResourcePointer holder and
    read-only afterwards, so it is read from any thread without locks.

    Read with the transform's clamping read, table[i] (x), or, where the caller keeps the
    input in range, processSampleUnchecked. */
class VantorTables
{
public:
    /** Table indices, in declaration order. x is the table input. */
    enum Curve
    {
        sqrtCurve = 0,        ///< 0..1: sqrt x (also the equal-power pan curve)
        fastExp20,            ///< 0..1: (e(x ln 20) - 1) / 19 with the fast Pade exponential
        pow165,               ///< 0..1: x^1.65
        signedSmoothstep,     ///< -1..1: sign(x) (3x^2 - 2|x|^3)
        exp300,               ///< 0..1: (300^x - 1) / 299; modulation rates
        signedCutoffCurve,    ///< -1..1: sign(x) (3|x|^1.55 - 2|x|^2.3257); filter envelope amount
        masterVolume,         ///< 0..1: silence at 0, -60..0 dB below 0.5, 0..+12 dB above
        exp64Times3p5,        ///< 0..1: 3.5 (64^x - 1) / 63
        sine,                 ///< 0..1: sin (2 pi x)
        delayTimeCurve,       ///< 0..1: 0.33 x^0.3333 + 0.67 up to 0.5, then 1 + 0.33333 x^3 (jumps at 0.5)
        pow112,               ///< 0..1: x^1.12
        pow15Floored,         ///< 0..1: 0 at 0, else max (x^1.5, 0.011)
        linearThenRise2,      ///< 0..1: x to 0.5, then a smoothstep up to 2 at 1
        linearThenRise3,      ///< 0..1: as above, up to 3
        linearThenRise4,      ///< 0..1: as above, up to 4
        linearThenRise5,      ///< 0..1: as above, up to 5
        smoothstep,           ///< 0..1: x^2 (3 - 2x)
        exp300Rate,           ///< 0..1: 0.01 + 19.99 (300^x - 1) / 299, 0.01 .. 20
        exp100,               ///< 0..1: (100^x - 1) / 99
        numTables
    };

    VantorTables();

    std::array<juce::dsp::LookupTableTransform<float>, numTables> table;

private:
    JUCE_DECLARE_NON_COPYABLE (VantorTables)
};
