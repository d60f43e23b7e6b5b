/*
 * Computes a follower's per-sample coefficient by spreading a log ratio over the time constant's
 * samples.
 */
#include "dsp/EnvDetectorForLimiter.h"
#include <cmath>

EnvDetectorForLimiter::EnvDetectorForLimiter (float timeConstantSeconds, float sampleRateHz) noexcept
    : sampleRate (sampleRateHz > 0.0f ? sampleRateHz : 44100.0f),
      timeConstant (timeConstantSeconds)
{
    // A derived setCoef override does not run during base construction, so a subclass with another
    // ratio must apply it in its own constructor.
    setCoefForLogRatio (-1.0f);
}

void EnvDetectorForLimiter::setCoef() noexcept
{
    setCoefForLogRatio (-1.0f);
}

void EnvDetectorForLimiter::setCoefForLogRatio (float logRatio) noexcept
{
    const float samples = timeConstant * sampleRate;
    // For example, 0.01 s at 44100 Hz is 441 samples, and exp(-1 / 441) is about 0.9977.
    coef = samples > 0.0f ? std::exp (logRatio / samples) : 0.0f;
}
