/*
 * Splits a shifter panel's content into whole-pixel positions from top to bottom. The inner height
 * is cut into a header part and a lower part, and the lower part, after a gap and a small trim, is
 * divided into two rows. Sizes are capped so that a tiny panel gives zero rather than negative
 * ones.
 */
#include "gui/fx/RackFxShifterLayout.h"
#include "gui/fx/RackFxBodyLayout.h"

namespace
{
constexpr float padXShare = 0.031f, padYShare = 0.022f, lowerShare = 0.7f, gapShare = 0.027f, shrinkShare = 0.007f,
                rowMarginShare = 0.055f, bandShare = 0.5f, boxGapShare = 0.05f;
}

RackFxShifterLayout RackFxShifterLayout::make (juce::Rectangle<int> content)
{
    RackFxShifterLayout l;
    l.inner = RackFxBodyLayout::inner (content, padXShare, padYShare);
    const int x0 = l.inner.getX(), Wi = l.inner.getWidth(), y0 = l.inner.getY(), Hi = l.inner.getHeight();

    const int lower = juce::jmin (Hi, (int) (lowerShare * (float) Hi)), upper = Hi - lower;
    l.headerImage = juce::Rectangle<int> (x0 + juce::jmin (Wi, 1), y0, Wi - juce::jmin (Wi, 1),
                                          upper - juce::jmin (upper, 1)).toFloat();

    // With Hi 200: lower 140, upper 60, g 3 and A 137, so the control box starts at y0 + 64 and is
    // 135 high.
    const int g = juce::jmin (lower, (int) (gapShare * (float) lower));
    const int T = y0 + upper + g;
    const int A = (lower - g) - juce::jmin (lower - g, (int) (shrinkShare * (float) (lower - g)));
    l.controlBox = { x0 + 1, T + 1, juce::jmax (Wi - 2, 0), juce::jmax (A - 2, 0) };

    // With A 137 as above: m 7, R 123, S 61, F 62 and e 3, so the boxes are 59 high, with rows at
    // y0 + 70 and y0 + 135.
    const int m = (int) (rowMarginShare * (float) A);
    const int R = juce::jmax (A - 2 * m, 0);
    const int S = juce::jmin (R, (int) (bandShare * (float) R)), F = R - S;
    const int e = juce::jmax ((int) (boxGapShare * (float) F), 1);
    l.boxHeight = F - juce::jmin (F, e);
    l.firstRowY = T + m;
    const int bandTop = T + m + F + juce::jmin (S, e), bandHeight = S - juce::jmin (S, e);
    l.secondRowY = bandTop + bandHeight / 2 - l.boxHeight / 2;
    return l;
}
