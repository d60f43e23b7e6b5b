/*
 * Splits an effect's body into a picture band and a control area, then finds places for two rows
 * of boxes. body() comes first: meterBand() divides the band it leaves on top, and grid() takes a
 * rectangle such as its controls. Each cut gives the remainder to the neighbour, so adjoining
 * bands meet without a seam.
 */
#include "gui/fx/ModFxLayout.h"
#include "gui/fx/RackFxBodyLayout.h"

namespace ModFxLayout
{
namespace
{
constexpr float rowInset = 0.05f, rowGapShare = 0.05f, columnGapShare = 0.25f;

juce::Rectangle<int> controlArea (juce::Rectangle<int> r, float share)
{
    const int kh = juce::jmin ((int) (share * (float) r.getHeight()), r.getHeight());
    return { r.getX(), r.getBottom() - kh, r.getWidth(), kh };
}
}

Body body (juce::Rectangle<int> unitArea, float fx, float fy, float controlShare, juce::Path& card)
{
    const auto in = RackFxBodyLayout::inner (unitArea, fx, fy);
    const auto controls = controlArea (in, controlShare);
    RackFxBodyLayout::addControlBox (card, controls);
    return { in, controls };
}

MeterBand meterBand (const Body& b, float meterShare, float meterInset, float pictureGapShare)
{
    const auto& in = b.inner;
    const int band = b.above().getHeight();
    // A band of 100 with meterShare 0.25 and meterInset 0.125 gives strip 25 and inset 3: the
    // meter starts 78 down and is 19 high.
    const int strip = juce::jmin ((int) (meterShare * (float) band), band), inset = (int) (meterInset * (float) strip);
    return { { in.getX() + 1, in.getY() + band - strip + inset, juce::jmax (in.getWidth() - 2, 0),
               juce::jmax (strip - 2 * inset, 0) },
             lessGap (in.withHeight (band - strip), pictureGapShare) };
}

juce::Rectangle<int> lessGap (juce::Rectangle<int> band, float gapShare)
{
    const int h = band.getHeight();
    return band.withHeight (h - juce::jmin (h, juce::jmax ((int) (gapShare * (float) h), 1)));
}

Grid grid (juce::Rectangle<int> area, int columns, float widthShare)
{
    Grid g;
    g.columns = columns;
    const int kh = area.getHeight(), Wi = area.getWidth(), top = area.getY();
    const int a = (int) (rowInset * (float) kh);
    const int rows = juce::jmax (kh - 2 * a, 0);
    // With kh 100, a is 5 and rows 90, so r1 and r2 are 45, e is 2 and boxH 43; the lower boxes
    // start at 52 and end at 95, as far from the edge as the upper ones.
    const int r1 = juce::jmin ((int) (0.5f * (float) rows), rows), r2 = rows - r1;
    const int e = juce::jmax ((int) (rowGapShare * (float) r2), 1);
    g.boxH = r2 - juce::jmin (r2, e);
    g.boxW = juce::jmax ((int) (widthShare * (float) Wi), 0);
    const int spare = Wi - columns * g.boxW;
    // With Wi 200, three columns and boxW 50, spare is 50 and gap 12, so the columns start at 13,
    // 75 and 137.
    const int gap = (int) (columnGapShare * (float) spare);
    const int c0 = area.getX() + (int) (0.5f * (float) (spare - (columns - 1) * gap));
    for (int c = 0; c < columns && c < 3; ++c)
        g.columnX[(size_t) c] = c0 + c * (g.boxW + gap);
    g.upperY = top + a;
    const int lowerGap = juce::jmin (e, r1);
    g.lowerY = top + a + r2 + lowerGap + (r1 - lowerGap) / 2 - g.boxH / 2;
    return g;
}
}
