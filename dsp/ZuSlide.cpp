/*
 * Runs a one-pole lag per channel, picking the rise or fall coefficient afresh for each sample and
 * carrying the output across blocks in state.
 */
#include "dsp/ZuSlide.h"
#include "dsp/BlockLoops.h"

namespace zu::zudsp
{

template <typename T>
void ZuSlide<T>::processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
{
    forEachChannel (block, 2, [&] (T* data, int c) noexcept
    {
        T y = state[c];

        for (int i = 0; i < numSamples; ++i)
        {
            const T x = data[i];
            y += (x - y) * (x > y ? slideUpCoef : slideDownCoef);
            data[i] = y;
        }

        state[c] = y;
    });

    // Keeps a decaying tail from lingering as ever smaller, eventually denormal, values.
    for (auto& s : state)
        if (s >= T (-1e-8) && s <= T (1e-8))
            s = T (0);
}

template class ZuSlide<float>;
template class ZuSlide<double>;

} // namespace zu::zudsp
