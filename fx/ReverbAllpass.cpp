/*
 * Sizes and zeroes the ring that processSample walks with one shared read and write position.
 */
#include "fx/ReverbAllpass.h"
#include <algorithm>

// buffer can be sized from length because length is declared, and so initialised, before it.
ReverbAllpass::ReverbAllpass (int nominalLength, float gain)
    : nominal (std::max (1, nominalLength)), g (gain), buffer ((size_t) length, 0.0f)
{
}

void ReverbAllpass::prepare (float newSampleRate)
{
    sampleRate = std::max (newSampleRate, 1.0f);
    delayTime = (float) nominal / sampleRate;
    length = std::max (1, (int) (delayTime * sampleRate));
    buffer.assign ((size_t) length, 0.0f);
    pos = 0;
}

void ReverbAllpass::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
}
