#pragma once

#include "dsp/ZuLookupTable.h"

namespace zu::zudsp
{

/** Swing remapper for a 16-step pattern. Within every cell of two steps it bends a bar
    phase 0..1 so that the first step lasts swingPoint steps of input time and the second
    2 - swingPoint; 0 and 1 stay fixed and the map is the identity at swingPoint 1.

    The bend is read from a 512-point table that is rebuilt only when the swing point
    changes; the rebuild reuses the table's storage, so it allocates nothing. The table is
    all zeros until the first updateSwingTable, which owners call before processing. */
template <typename T>
class ZuSwinger
{
public:
    ZuSwinger();

    /** Depth 0..1 maps to a swing point of 0.3 (first step short) to 1.8 (first step long);
        exactly 0.5 is straight timing. */
    void setSwingDepth (T depth) noexcept;
    /** As setSwingDepth, with the swing point spanning the given range instead. */
    void setSwingDepth (T depth, juce::Range<T> range) noexcept;
    /** Rebuilds the table when the swing point changed since the last build. */
    void updateSwingTable();
    void setSwingDepthAndUpdateTable (T depth)          { setSwingDepth (depth); updateSwingTable(); }
    void makeNewSwingTable();

    /** The exact remap of one bar phase in [0, 1]. */
    T calcSwingPosSample (T phase) const noexcept;
    /** The remap read from the table, the phase limited to [0, 1]. */
    T processSample (T phase) const noexcept;
    /** Channel 0 of the block in place from its start sample. */
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept;

    /** Boundary between the two steps of a cell, in steps from the cell start. */
    T getSwingPoint() const noexcept                    { return swingPoint; }

private:
    /** Keeps the boundary strictly inside its cell, where the remap is defined. */
    void setSwingPoint (T point) noexcept;

    int tableSize = 512;
    int numSteps = 16;
    T swingPoint = T (1);
    T lastSwingPoint = T (0);
    T cellStart = T (0);
    T cellMid = T (1);
    T cellEnd = T (2);
    ZuLookupTable<T> table;
    juce::Array<T> work;
};

extern template class ZuSwinger<float>;
extern template class ZuSwinger<double>;

} // namespace zu::zudsp
