/*
 * Bends a rising phase so that every second step of a grid lands early or late. The setters only
 * store the swing point; updateSwingTable must run afterwards to rebuild the lookup table that
 * processSample and processBlock read.
 */
#include "dsp/ZuSwinger.h"
#include "dsp/BlockLoops.h"
#include <cmath>

namespace zu::zudsp
{

template <typename T>
ZuSwinger<T>::ZuSwinger()
{
    table.initialise (tableSize);
    work.insertMultiple (0, T (0), tableSize);
}

template <typename T>
void ZuSwinger<T>::setSwingPoint (T point) noexcept
{
    // A boundary on or beyond the cell's ends would divide by zero or fold the map.
    constexpr T margin = T (0.01);

    // Not-a-number would pass through jlimit and, never equal to itself, force a table rebuild on
    // every update.
    if (std::isnan (point))
        point = cellMid;

    swingPoint = juce::jlimit (cellStart + margin, cellEnd - margin, point);
}

template <typename T>
void ZuSwinger<T>::setSwingDepth (T depth) noexcept
{
    // The formula would give 1.05 for a depth of 0.5, so the straight grid is set explicitly.
    if (depth == T (0.5))
        swingPoint = T (1);
    else
        setSwingPoint (T (0.3) + T (1.5) * depth);
}

template <typename T>
void ZuSwinger<T>::setSwingDepth (T depth, juce::Range<T> range) noexcept
{
    if (depth == T (0.5))
        swingPoint = T (1);
    else
        setSwingPoint (range.getStart() + (range.getEnd() - range.getStart()) * depth);
}

template <typename T>
void ZuSwinger<T>::updateSwingTable()
{
    if (swingPoint == lastSwingPoint)
        return;

    lastSwingPoint = swingPoint;
    makeNewSwingTable();
}

template <typename T>
void ZuSwinger<T>::makeNewSwingTable()
{
    // Dividing by tableSize - 1 puts the last entry exactly at phase 1.
    const T step = T (1) / static_cast<T> (tableSize - 1);

    for (int i = 0; i < tableSize; ++i)
    {
        const T value = calcSwingPosSample (static_cast<T> (i) * step);

        if (i < work.size())
            work.setUnchecked (i, value);
        else
            work.add (value);
    }

    table.setTableFromArray (work);
}

template <typename T>
T ZuSwinger<T>::calcSwingPosSample (T phase) const noexcept
{
    const T half = static_cast<T> (numSteps / 2);
    const T pos = half * phase;
    const T f = std::fmod (pos, T (1));
    const T whole = pos - f;
    const T u = T (2) * f;

    // u is the position within a pair of steps, 0 to 2. Two straight segments meet at the swing
    // point, which maps to cellMid: with depth 0.8 the point is 1.5, so the output reaches the
    // middle of the pair only at u = 1.5 and the off-step comes late.
    const T v = swingPoint > u
                  ? cellStart + (u - cellStart) * (cellMid - cellStart) / (swingPoint - cellStart)
                  : cellMid + (u - swingPoint) * (cellEnd - cellMid) / (cellEnd - swingPoint);

    return (T (2) * whole + v) / static_cast<T> (numSteps);
}

template <typename T>
T ZuSwinger<T>::processSample (T phase) const noexcept
{
    return table.get (phase);
}

template <typename T>
void ZuSwinger<T>::processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
{
    // A negative count would turn into a huge size_t, so it is raised to 0 first.
    processInPlace (block, 1, static_cast<size_t> (std::max (numSamples, 0)),
                    [this] (T x, int) noexcept { return processSample (x); });
}

template class ZuSwinger<float>;
template class ZuSwinger<double>;

} // namespace zu::zudsp
