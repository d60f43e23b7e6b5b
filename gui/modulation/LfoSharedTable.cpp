#include "gui/modulation/LfoSharedTable.h"

namespace
{
// Waveform index (the order of the selector) to the supplier's shape number; the LFO engine
// samples the same shapes in the same order.
constexpr std::array<int, LfoSharedTable::numWaves> shapeNumbers { 0, 2, 6, 9, 7, 10, 14, 18 };
} // namespace

LfoSharedTable::LfoSharedTable()
{
    for (int k = 0; k < numWaves; ++k)
        tables[(size_t) k].initialise (handler->getWavetableFunc (shapeNumberOf (k)), 0.0f, 1.0f, (size_t) numPoints);
}

int LfoSharedTable::shapeNumberOf (int wave) noexcept
{
    return shapeNumbers[(size_t) juce::jlimit (0, numWaves - 1, wave)];
}

float LfoSharedTable::lookup (int wave, float x) const noexcept
{
    const auto& table = tables[(size_t) juce::jlimit (0, numWaves - 1, wave)];
    return table.processSample (juce::jlimit (0.0f, 1.0f, std::isfinite (x) ? x : 0.0f));
}
