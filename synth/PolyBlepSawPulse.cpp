#include "synth/PolyBlepSawPulse.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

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

void PolyBlepSawPulse::processBlock (const float* phases, const float* incs, float mix, const float* widths,
                                     float* out, int n, float maxInc) noexcept
{
    // The state lives in a local copy through the loop, so it stays in registers rather than
    // being reloaded after every output store.
    auto local = *this;
    const auto scalar = [&local, phases, incs, mix, widths, out, maxInc] (int i) noexcept
    {
        const float inc = std::clamp (incs[i], 0.0f, maxInc);
        local.processSample (phases[i], inc, mix, widths[i], out + i);
    };

    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f), two = _mm_set1_ps (2.0f);
    const __m128 limit = _mm_set1_ps (maxInc);
    const __m128 rest = _mm_set1_ps (1.0f - mix);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        // A sample without an edge: below the width while low, past its increment while high
        // (exactly where processSample leaves its edge loop at once; a NaN never qualifies).
        const __m128 p = _mm_loadu_ps (phases + i);
        const __m128 quiet = local.pulseState == 0
                               ? _mm_cmplt_ps (p, _mm_loadu_ps (widths + i))
                               : _mm_cmpgt_ps (p, _mm_min_ps (limit, _mm_max_ps (zero, _mm_loadu_ps (incs + i))));

        if (_mm_movemask_ps (quiet) != 0xf)
        {
            for (int k = 0; k < 4; ++k)
                scalar (i + k);
            continue;
        }

        // Each sample emits the carry of the one before it and leaves its own: 0 plus the
        // pulse's level times mix plus the phase times 1 - mix, as processSample sums them.
        const __m128 carry = _mm_add_ps (zero, _mm_add_ps (_mm_set1_ps (mix * (float) local.pulseState),
                                                           _mm_mul_ps (rest, p)));
        const __m128 emitted = _mm_move_ss (_mm_shuffle_ps (carry, carry, _MM_SHUFFLE (2, 1, 0, 0)),
                                            _mm_set_ss (local.sawCarry));
        _mm_storeu_ps (out + i, _mm_sub_ps (_mm_mul_ps (two, emitted), one));
        local.sawCarry = _mm_cvtss_f32 (_mm_shuffle_ps (carry, carry, _MM_SHUFFLE (3, 3, 3, 3)));
        local.prevWidth = widths[i + 3];
    }

    for (; i < n; ++i)
        scalar (i);

    *this = local;
}
