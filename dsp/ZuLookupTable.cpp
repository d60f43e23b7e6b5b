/*
 * Fills a table of points plus a guard and reads it at positions from 0 to 1. Block reads skip the
 * range check that get makes, so their input has to be in range already.
 */
#include "dsp/ZuLookupTable.h"
#include "dsp/BlockLoops.h"

namespace zu::zudsp
{

template <typename T>
void ZuLookupTable<T>::initialise (int n)
{
    n = std::max (n, 1);
    points.resize (getRequiredBufferSize (n));
    // With 5 points the scale is 4: position 0.6 gives 2.4, which blends points 2 and 3 by 0.4,
    // and position 1 lands on the last point.
    indexScale = static_cast<T> (n - 1);
    prepare();
}

template <typename T>
void ZuLookupTable<T>::prepare() noexcept
{
    const int guard = getGuardIndex();

    if (guard > 0)
        points.setUnchecked (guard, points.getUnchecked (guard - 1));
}

template <typename T>
void ZuLookupTable<T>::setTableValues (int index, T value) noexcept
{
    if (juce::isPositiveAndBelow (index, points.size()))
        points.setUnchecked (index, value);
}

template <typename T>
void ZuLookupTable<T>::setTableFromArray (const juce::Array<T>& values)
{
    if (values.isEmpty())
        return;

    if (&values == &points)
    {
        points.add (points.getFirst());
        return;
    }

    // Element-wise, so a table refilled at its own size keeps its storage.
    const int n = values.size();
    points.resize (n + 1);

    for (int i = 0; i < n; ++i)
        points.setUnchecked (i, values.getUnchecked (i));

    points.setUnchecked (n, values.getUnchecked (0));
}

template <typename T>
T ZuLookupTable<T>::get (T position) const noexcept
{
    if (! isInitialised())
        return T (0);

    // Negated so that not-a-number takes this branch and never reaches the integer conversion.
    if (! (position > T (0)))
        position = T (0);
    else if (position > T (1))
        position = T (1);

    return getUnchecked (position);
}

template <typename T>
void ZuLookupTable<T>::processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
{
    // A negative count becomes 0 first, since converting it to size_t would give a huge length.
    processInPlace (block, 1, static_cast<size_t> (std::max (numSamples, 0)),
                    [this] (T x, int) noexcept { return getUnchecked (x); });
}

template class ZuLookupTable<float>;
template class ZuLookupTable<double>;

} // namespace zu::zudsp
