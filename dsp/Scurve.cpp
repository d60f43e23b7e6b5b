/*
 * Samples the depth curves into lookup tables at construction, so a later read interpolates
 * between stored points instead of computing powers.
 */
#include "dsp/Scurve.h"
#include <cmath>

namespace
{
/** x^4.5 as x^4 times the square root, in single precision. */
float pow45 (float x)
{
    const float x2 = x * x;
    return x2 * x2 * std::sqrt (x);
}
} // namespace

Scurve::Scurve()
{
    // The weights 3 and -2 sum to 1, which pins each curve to 1 at full depth. Here depth 0.5
    // gives 3 x 0.203 - 2 x 0.102, about 0.41.
    curves[0].initialise ([] (float x) { return 3.0f * std::pow (x, 2.3f) - 2.0f * std::pow (x, 3.3f); }, 0.0f, 1.0f, 128);
    curves[1].initialise ([] (float x) { return 3.0f * std::pow (x, 3.1f) - 2.0f * pow45 (x); }, 0.0f, 1.0f, 128);
    curves[2].initialise ([] (float x) { return 3.0f * std::pow (x, 3.8f) - 2.0f * pow45 (x); }, 0.0f, 1.0f, 128);
    curves[3].initialise ([] (float x) { return 3.0f * std::pow (x, 1.6f) - 2.0f * std::pow (x, 2.4f); }, 0.0f, 1.0f, 128);
    curves[4].initialise ([] (float x) { return 3.0f * std::pow (x, 3.2f) - 2.0f * std::pow (x, 4.8f); }, 0.0f, 1.0f, 128);

    curveDouble.initialise ([] (double x)
    {
        const auto xf = static_cast<float> (x);
        return 3.0 * static_cast<double> (std::pow (xf, 2.3f)) - 2.0 * static_cast<double> (std::pow (xf, 3.3f));
    }, 0.0, 1.0, 128);
}

float Scurve::calcModDepSwitch (float depth, int type) const noexcept
{
    // The range check must come before the cast, which would turn a negative type into a huge
    // index.
    if (type >= 0 && type < numFloatCurves)
        return signedRead (curves[(size_t) type], depth);

    return depth;
}
