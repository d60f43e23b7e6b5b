/*
 * Sizes and silences the delay ring; a call with an unchanged length keeps the buffer but still
 * zeroes it.
 */
#include "fx/FxRingLine.h"
#include <algorithm>

void FxRingLine::setLength (int newLength)
{
    newLength = std::max (2, newLength);
    if (newLength != length || buffer.size() != (size_t) newLength)
    {
        buffer.assign ((size_t) newLength, 0.0f);
        length = newLength;
    }
    clear();
}

void FxRingLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePos = 0;
}
