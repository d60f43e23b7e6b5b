/*
 * Maps a shape number to a callable that computes one cycle of that waveform from its phase. The
 * shapes are free functions without shared state, so a returned callable does not depend on the
 * handler's lifetime.
 */
#include "synth/zuWavetableHandler.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

float bell (float x)
{
    // Two cosines: flat at the ends of the cycle, round at its peak in the middle.
    const double s = 0.04 * std::cos (2.0 * twoPi * x) - 0.5 * std::cos (twoPi * x);
    // The sum runs from -0.46 at x = 0 to 0.54 at x = 0.5, so adding 0.46 gives 0..1; the limits
    // catch rounding.
    return s < -0.46 ? 0.0f : (float) std::min (1.0, s + 0.46);
}

float triangle (float x)
{
    return x <= 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
}

float sRamp (float x)
{
    // 2^1.8 makes both halves meet at 0.5.
    constexpr double k = 3.482202253184496;
    return x < 0.5f ? (float) (k * std::pow ((double) x, 2.8))
                    : (float) (1.0 - k * std::pow (1.0 - (double) x, 2.8));
}

float zigzag (float x)
{
    // The pieces meet at 0.65 and 0.35: up to 0.65, back to 0.35, then up to 1.
    if (x < 0.35f)
        return 1.85714f * x;
    if (x < 0.65f)
        return 1.0f - x;
    return 1.85714f * x - 0.85714f;
}

float softSquare (float x)
{
    // The half-cycle shift puts the low half first. The plateaus stop just short of the limits: x
    // = 0.25 gives about 0.003, x = 0.75 about 0.997.
    const double a = std::atan (100.0 * std::sin (twoPi * ((double) x + 0.5)));
    return a < -1.5707958 ? 0.0f : (float) std::min (1.0, a * 0.31831 + 0.5);
}

float threeSteps (float x)
{
    return x <= 0.333333f ? 0.0f : (x <= 0.666666f ? 0.5f : 1.0f);
}

float fourSteps (float x)
{
    if (x <= 0.25f)
        return 0.0f;
    if (x <= 0.5f)
        return 0.333333f;
    return x <= 0.75f ? 0.666666f : 1.0f;
}
} // namespace

std::function<float (float)> zuWavetableHandler::getWavetableFunc (int shapeNumber) const
{
    switch (shapeNumber)
    {
        case 0:  return bell;
        case 2:  return triangle;
        case 6:  return [] (float x) { return x; };
        case 7:  return zigzag;
        case 9:  return sRamp;
        case 10: return softSquare;
        case 14: return threeSteps;
        case 18: return fourSteps;
        default: return [] (float) { return 0.0f; };
    }
}
