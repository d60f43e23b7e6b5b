/*
 * Computes integer rectangles for a modulation slot box in three arrangements: slots below the
 * value, slots in a column on the right, or two slots alone. No state is kept, and sizes are
 * clamped so that small boxes do not produce negative ones.
 */
#include "gui/modulation/ModSlotBoxLayout.h"

#include <algorithm>

namespace
{
constexpr float labelBand = 0.265f, valueBand = 0.6f, toggleWidth = 1.5f;
constexpr float sideLabelBand = 0.36f, sideInset = 0.15f;
constexpr float pairMargin = 0.05f;
}

// At 100 x 100 with the toggle, the label band is 26, the toggle 37 wide at x = 63 and the value
// box 41 high at y = 27. The slots are 29 square at y = 70, with x = 14 and x = 57.
ModSlotBoxLayout ModSlotBoxLayout::stacked (int w, int h, bool withCurveToggle)
{
    ModSlotBoxLayout l;
    const int band = std::min (h, (int) (labelBand * h));
    const int captionH = std::max (0, band - 1);
    l.caption = { 0, 0, w, captionH };
    if (withCurveToggle)
    {
        const int t = std::min (w, (int) (toggleWidth * captionH));
        l.curveToggle = { w - t, 0, t, captionH + 1 };
        l.caption.setWidth (w - t);
    }
    const int rest = h - band;
    const int v = std::min (rest, (int) (valueBand * rest));
    l.valueBox = { 0, band + 1, w, std::max (0, v - 3) };
    const int s = std::max (0, rest - v - 1);
    const int gap = (w - 2 * s) / 3;
    // A box narrower than two slots gets a negative margin: the slots overlap rather than shrink.
    const int m = (int) (0.5f * (float) (w - 2 * s - gap));
    l.slot1 = { m, band + v, s, s };
    l.slot2 = { m + s + gap, band + v, s, s };
    return l;
}

ModSlotBoxLayout ModSlotBoxLayout::side (int w, int h, float fraction)
{
    ModSlotBoxLayout l;
    const int c = std::min (w, (int) (fraction * w));
    const int p = std::min (c, (int) (sideInset * c));
    const int a = w - c;
    const int band = std::min (h, (int) (sideLabelBand * h));
    l.caption = { 0, 0, a, std::max (0, band - 1) };
    l.valueBox = { 0, band + 1, std::max (0, a), std::max (0, h - band - 4) };
    const int s = std::max (0, c - p);
    // Free height is split in thirds. It turns negative when two slots exceed the height, and they
    // then overlap.
    const int f = h - 2 * s;
    const int g = f / 3;
    const int m = (int) (0.5f * (float) (f - g));
    l.slot1 = { w - c + p, m, c - p, s };
    l.slot2 = { w - c + p, 2 * m + s, c - p, s };
    return l;
}

// Fills in the two slots and nothing else. At 100 x 50 the margin is 2, giving 46 x 46 slots at x
// = 2 and x = 52.
ModSlotBoxLayout ModSlotBoxLayout::pair (int w, int h)
{
    ModSlotBoxLayout l;
    const int shorter = std::min (w, h);
    const int m = (int) (pairMargin * shorter);
    const int q = w / 2;
    l.slot1 = { m, m, std::max (0, q - 2 * m), std::max (0, shorter - 2 * m) };
    l.slot2 = { q + m, m, std::max (0, q - 2 * m), std::max (0, shorter - 2 * m) };
    return l;
}
