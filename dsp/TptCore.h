#pragma once

namespace zu::zudsp
{

/** The two-integrator state-variable core (trapezoidal integration) that the low-pass and
    the shelf are built on, for two channels. Each filter computes its own g and k and mixes
    its own output from the band and low outputs a step returns. No allocation. */
template <typename T>
struct TptCore
{
    struct Outputs
    {
        T band, low;
    };

    /** g: prewarped corner tangent; k: damping, 1 / q. */
    void setCoefficients (T g, T k) noexcept
    {
        a1 = T (1) / ((k + g) * g + T (1));
        a2 = a1 * g;
        a3 = g * a2;
    }

    /** Both channels' integrator states to 0. */
    void reset() noexcept                               { ic1eq[0] = ic1eq[1] = ic2eq[0] = ic2eq[1] = T (0); }

    /** Advances channel 0 or 1 by one input sample. */
    Outputs step (T x, int channel) noexcept
    {
        const T diff = x - ic2eq[channel];
        const T band = a1 * ic1eq[channel] + a2 * diff;
        const T low = ic2eq[channel] + a2 * ic1eq[channel] + a3 * diff;
        ic1eq[channel] = T (2) * band - ic1eq[channel];
        ic2eq[channel] = T (2) * low - ic2eq[channel];
        return { band, low };
    }

    T ic1eq[2] = { T (0), T (0) };
    T ic2eq[2] = { T (0), T (0) };
    T a1 = T (0), a2 = T (0), a3 = T (0);
};

} // namespace zu::zudsp
