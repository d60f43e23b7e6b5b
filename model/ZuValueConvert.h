#pragma once

#include <cmath>
#include <limits>

namespace vantor
{
/** A switch parameter is on above half way (0.5 itself is off). */
constexpr bool toSwitch (float value) noexcept
{
    return value > 0.5f;
}

/** A whole-number parameter: truncated toward zero. Values beyond the int range saturate and
    NaN gives 0, so the conversion is defined for every float a caller might pass. */
constexpr int toWhole (float value) noexcept
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int> (value);
}

/** A modulation slot's source: 0 none, 1..23 a source. Anything else a caller might store
    is clamped, so engines can index their source rows with it directly. */
constexpr int toModSource (float value) noexcept
{
    const int source = toWhole (value);
    return source < 0 ? 0 : (source > 23 ? 23 : source);
}

/** Parameter values reach the models as plain floats; a non-finite one is never stored, so the
    engines reading the fields on the audio thread never see NaN or infinity. */
inline bool isStorable (float value) noexcept
{
    return std::isfinite (value);
}
} // namespace vantor
