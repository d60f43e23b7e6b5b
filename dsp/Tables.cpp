/*
 * Samples three curves into tables; dividing by 19, which is 20 - 1, makes the exponential end at
 * about 1.
 */
#include "dsp/Tables.h"
#include <cmath>

Tables::Tables()
{
    const double ln20 = std::log (20.0);

    table[fastExp20].initialise ([ln20] (float x)
    {
        return static_cast<float> ((juce::dsp::FastMathApproximations::exp (x * ln20) - 1.0) / 19.0);
    }, 0.0f, 1.0f, 256);

    table[sqrtCurve].initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 256);
    table[tangent].initialise ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 256);
}
