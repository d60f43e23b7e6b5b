#pragma once

#include <array>

/** A first-order DC blocker, y[n] = x[n] - x[n-1] + coef * y[n-1], for a voice's stereo pair.
    Each channel's recursion is a serial chain of a multiply and an add per sample; running
    left and right (and, through processSideBySide, a second voice's pair) in the lanes of
    one SSE register walks those chains together instead of one after another. Every lane does
    the scalar arithmetic in the scalar order, so the output is bit for bit the per-channel
    loop's. States that decay below a tiny level are flushed to 0 at the end of each block. */
class StereoDcBlocker
{
public:
    static constexpr float defaultCoef = 0.996f;
    static constexpr float tinyState = 1.0e-15f;

    void reset() noexcept;

    /** Filters both channels in place. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Filters two voices' stereo pairs in place, all four channels in one pass. */
    static void processSideBySide (StereoDcBlocker& a, float* aLeft, float* aRight,
                                   StereoDcBlocker& b, float* bLeft, float* bRight, int numSamples) noexcept;

    std::array<float, 2> x1 {}, y1 {};
    std::array<float, 2> coef { defaultCoef, defaultCoef };
};
