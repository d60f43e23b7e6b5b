#include "synth/PolyBlepSawPulse.h"

#include <algorithm>
#include <cmath>

void PolyBlepSawPulse::processSample2 (float& slavePhase, const float& inc, const float& masterPhase,
                                       const float& masterInc, const float& mix, const float& width,
                                       float* out) noexcept
{
    float savedSaw = sawCarry;
    float savedPulse = pulseCarry;
    sawCarry = pulseCarry = 0.0f;

    const float q = slavePhase + inc;

    // The master wrapped during this sample: t is the part of the sample since its wrap.
    const bool reset = masterPhase < masterInc && masterInc > 0.0f;
    const float t = reset ? std::clamp (masterPhase / masterInc, 0.0f, 1.0f) : 0.0f;

    float ps = 0.0f;
    if (reset)
    {
        ps = slavePhase + inc * (1.0f - t);
        if (ps >= 1.0f)
            ps -= 1.0f;
    }

    // Slave edges earlier than the reset instant (all of them without a reset).
    const auto beforeReset = [&] (float d) noexcept { return ! reset || d > t; };
    bool wrappedHere = false;

    if (q >= 1.0f)
    {
        const float d = edgeFraction (q - 1.0f, inc);

        if (beforeReset (d))
        {
            addStep (-1.0f, d, savedSaw, sawCarry);
            if (pulseState != 0)
                addStep (-1.0f, d, savedPulse, pulseCarry);
            pulseState = 0;
            wrappedHere = true;
        }
    }

    const float qWrapped = q >= 0.0f && q < 8388608.0f ? q - (float) (int) q : q - std::floor (q);

    if (pulseState == 0 && qWrapped >= width && (! reset || q < 1.0f || wrappedHere))
    {
        const float d = edgeFraction (qWrapped - width, inc - width + prevWidth);

        if (beforeReset (d))
        {
            addStep (1.0f, d, savedPulse, pulseCarry);
            pulseState = 1;
        }
    }

    if (reset)
    {
        addStep (-ps, t, savedSaw, sawCarry);
        if (ps >= width)
            addStep (-1.0f, t, savedPulse, pulseCarry);

        slavePhase = t * inc;
        pulseState = 0;
    }
    else
    {
        slavePhase = std::isfinite (qWrapped) ? qWrapped : 0.0f;
    }

    sawCarry += slavePhase;
    pulseCarry += slavePhase >= width ? 1.0f : 0.0f;
    prevWidth = width;

    *out = (1.0f - mix) * (2.0f * savedSaw - 1.0f) + mix * (2.0f * savedPulse - 1.0f);
}
