/*
 * Turns a cutoff in Hz into the coefficient that both channels share.
 */
#include "fx/FxOnePole.h"
#include <algorithm>
#include <cmath>

double FxOnePole::padeTan (double x) noexcept
{
    const double x2 = x * x;
    return x * (((x2 - 378.0) * x2 + 17325.0) * x2 - 135135.0)
             / (((28.0 * x2 - 3150.0) * x2 + 62370.0) * x2 - 135135.0);
}

void FxOnePole::setCutoff (float hz, float sampleRate, bool usePade) noexcept
{
    const float rate = std::max (sampleRate, 1000.0f);
    // At 22050 Hz the cap is 9922.5 Hz, which holds w to about 0.45 pi, short of the tangent's
    // pole at pi / 2.
    cutoffHz = std::clamp (hz, 1.0f, 0.45f * rate);
    const double w = 3.14159265358979 * (double) cutoffHz / (double) rate;
    const double g = usePade ? padeTan (w) : std::tan (w);
    coef = (float) (g / (1.0 + g));
}
