#pragma once

#include <juce_dsp/juce_dsp.h>

namespace zu::zudsp
{

/** A table of N points plus one guard point, read at a normalised position 0..1 with
    optional linear interpolation. The guard makes the right-hand neighbour of the last
    point valid, so a position of exactly 1 needs no special case.

    Resizing (initialise, and setTableFromArray with an array of another length) allocates;
    refilling a table of unchanged size does not. Reads never allocate. */
template <typename T>
class ZuLookupTable
{
public:
    ZuLookupTable()                                     { points.add (T (0)); }

    /** Sizes the table to n points plus the guard (new points 0), then refreshes the guard. */
    void initialise (int n);
    /** Guard point = copy of the last point. */
    void prepare() noexcept;
    /** Writes one point; the guard is left as it is. */
    void setTableValues (int index, T value) noexcept;
    /** Copies the N values of an array of the initialised length and appends a guard equal
        to the first value (for curves that repeat). */
    void setTableFromArray (const juce::Array<T>& values);

    void setInterp (bool shouldInterpolate) noexcept    { interp = shouldInterpolate; }
    bool getIterpState() const noexcept                 { return interp; }

    /** Read at a position in [0, 1]; the position is not checked. */
    T getUnchecked (T position) const noexcept
    {
        const T pos = position * indexScale;
        const int i = static_cast<int> (pos);
        const T a = points.getUnchecked (i);
        const T b = points.getUnchecked (i + 1);
        return interp ? a + (pos - static_cast<T> (i)) * (b - a) : a;
    }
    T operator[] (T position) const noexcept            { return getUnchecked (position); }
    /** Read with the position limited to [0, 1] (not-a-number reads as 0); 0 before initialise. */
    T get (T position) const noexcept;

    /** Channel 0 of the block in place from its start sample, every value an unchecked read. */
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept;

    /** N, the number of points without the guard. */
    int getNumPoints() const noexcept                   { return points.size() - 1; }
    int getGuardIndex() const noexcept                  { return points.size() - 1; }
    bool isInitialised() const noexcept                 { return points.size() > 1; }
    static int getRequiredBufferSize (int n) noexcept   { return n + 1; }

private:
    bool interp = true;
    juce::Array<T> points;
    T indexScale = T (0);
};

extern template class ZuLookupTable<float>;
extern template class ZuLookupTable<double>;

} // namespace zu::zudsp
