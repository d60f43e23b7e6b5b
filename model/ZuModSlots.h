#pragma once

namespace vantor
{
/** A modulation slot is in use when it names a source (1..23) and has a non-zero depth. */
constexpr bool slotInUse (int source, float depth) noexcept
{
    return source > 0 && depth != 0.0f;
}

/** Which of two slots contribute: bit 0 slot 1, bit 1 slot 2 (0..3). */
constexpr int modStateOf (int source1, float depth1, int source2, float depth2) noexcept
{
    return (slotInUse (source1, depth1) ? 1 : 0) + (slotInUse (source2, depth2) ? 2 : 0);
}
} // namespace vantor
