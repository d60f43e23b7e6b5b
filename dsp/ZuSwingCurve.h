#pragma once

#include <cmath>

namespace zu::zudsp
{

/** The one shuffle law of the product: how a shuffle amount becomes the swing depth that
    ZuSwinger takes (swing point 0.3 + 1.5 x depth, depth 0.5 straight). Every unit that
    swings a step grid goes through it, so the arpeggiator and the step sequencers swing alike.

    The curve over a shuffle x in -1..1 is
        g(x) = 0.2 + 0.3 (x + 1)^2.5   for x < 0   (0.2 at -1: the off-step starts early)
        g(x) = 0.5 + 0.3 x^2.5         for x >= 0  (0.8 at +1: the off-step starts late)
    and a shuffle of exactly 0 bypasses the swinger altogether (straight grid). The curve is
    continuous and rising, flat near 0 and steep towards the ends, so small shuffle amounts
    give fine control. Stateless and allocation-free. */
struct ZuSwingCurve
{
    /** Swing depth 0.2..0.8 for a shuffle of -1..1 (limited to that range; not-a-number
        reads as 0). */
    static float depthForShuffle (float shuffle) noexcept
    {
        const float x = limitShuffle (shuffle);

        if (x < 0.0f)
            return 0.2f + 0.3f * (float) std::pow ((double) x + 1.0, 2.5);

        return 0.5f + 0.3f * (float) std::pow ((double) x, 2.5);
    }

    /** True when the shuffle leaves the grid straight and the swinger is to be bypassed. */
    static bool isStraight (float shuffle) noexcept     { return limitShuffle (shuffle) == 0.0f; }

    /** A 0..1 shuffle control whose middle (0.5) is straight, as the shuffle of the law. */
    static float shuffleFromUnitControl (float control) noexcept { return 2.0f * control - 1.0f; }

    /** The swing point ZuSwinger derives from the depth of this shuffle, in steps from the
        start of a pair; 1 when the grid stays straight. */
    static float swingPointForShuffle (float shuffle) noexcept
    {
        return isStraight (shuffle) ? 1.0f : 0.3f + 1.5f * depthForShuffle (shuffle);
    }

private:
    static float limitShuffle (float x) noexcept
    {
        if (std::isnan (x))
            return 0.0f;
        return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    }
};

} // namespace zu::zudsp
