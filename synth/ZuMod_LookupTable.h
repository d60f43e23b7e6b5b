#pragma once

#include <juce_dsp/juce_dsp.h>

/** The envelope shape of a multi-point envelope: N points read at a phase 0..1 with linear
    interpolation, followed by one guard point so the neighbour of the last point is valid.

    initialise sizes the storage (message thread or prepare). setTableFromArray with the
    initialised number of points refills that storage in place and allocates nothing, so the
    audio thread may take a new shape with it. */
template <typename T>
class ZuMod_LookupTable
{
public:
    ZuMod_LookupTable()                                 { tablePoints.add (T (0)); }

    /** n points (kept where they exist, new ones 0) plus the guard; allocates when n changes. */
    void initialise (int n)
    {
        n = juce::jmax (1, n);
        tablePoints.resize (n + 1);
        indexScale = static_cast<T> (n - 1);
        prepare();
    }

    /** Guard point = the point before it. */
    void prepare() noexcept
    {
        const int size = tablePoints.size();
        if (size >= 2)
            tablePoints.setUnchecked (size - 1, tablePoints.getUnchecked (size - 2));
    }

    /** Copies numValues points and sets the guard to the first of them (a shape that repeats
        continues smoothly into its start). With the initialised number of points nothing is
        allocated; another count resizes the table (not on the audio thread) and leaves the
        read scale as it is. Does nothing for a count below 1. */
    void setTableFromArray (const T* values, int numValues)
    {
        if (values == nullptr || numValues < 1)
            return;

        if (tablePoints.size() != numValues + 1)
            tablePoints.resize (numValues + 1);

        auto* p = tablePoints.getRawDataPointer();
        std::copy (values, values + numValues, p);
        p[numValues] = values[0];
    }

    /** Interpolated read at pos = indexScale x x; the caller keeps x within [0, 1]. */
    T getUnchecked (T x) const noexcept
    {
        const T pos = indexScale * x;
        const int i = static_cast<int> (pos);
        const T a = tablePoints.getUnchecked (i);
        const T b = tablePoints.getUnchecked (i + 1);
        return a + (b - a) * (pos - static_cast<T> (i));
    }

    /** Channel 0 of `out` = the table read at channel 0 of `in`, n samples (limited to both
        blocks); phases outside [0, 1] (or not a number) are limited first. */
    void processBlock (juce::dsp::AudioBlock<T>& out, const juce::dsp::AudioBlock<T>& in, int n) const noexcept
    {
        n = juce::jmin (n, (int) out.getNumSamples(), (int) in.getNumSamples());
        auto* y = out.getChannelPointer (0);
        const auto* x = in.getChannelPointer (0);

        for (int i = 0; i < n; ++i)
        {
            const T v = x[i];
            y[i] = getUnchecked (v >= T (0) ? (v <= T (1) ? v : T (1)) : T (0));
        }
    }

    int getNumPoints() const noexcept                   { return tablePoints.size() - 1; }

private:
    juce::Array<T> tablePoints;     // the points, then the guard
    T indexScale = T (0);           // turns a phase 0..1 into a point position
};
