#include "gui/fx/ModFxLayout.h"

namespace ModFxLayout
{
namespace
{
constexpr float rowInset = 0.05f, rowGapShare = 0.05f, columnGapShare = 0.25f;
}

juce::Rectangle<int> inner (juce::Rectangle<int> body, float fx, float fy)
{
    const int W = body.getWidth(), H = body.getHeight();
    const int mx = juce::jlimit (2, 10, (int) (fx * (float) W));
    const int my = juce::jlimit (2, 10, (int) (fy * (float) H));
    const int spare = W - 2 * mx > 0 ? 1 : 0;
    return { body.getX() + mx + spare, body.getY() + my, juce::jmax (W - 2 * mx, 0) - spare, juce::jmax (H - 2 * my, 0) };
}

juce::Rectangle<int> controlArea (juce::Rectangle<int> r, float share)
{
    const int kh = juce::jmin ((int) (share * (float) r.getHeight()), r.getHeight());
    return { r.getX(), r.getBottom() - kh, r.getWidth(), kh };
}

juce::Path controlCard (juce::Rectangle<int> a)
{
    juce::Path p;
    p.addRoundedRectangle ((float) (a.getX() + 1), (float) (a.getY() + 1), (float) juce::jmax (a.getWidth() - 2, 0),
                           (float) juce::jmax (a.getHeight() - 2, 0), 2.0f);
    return p;
}

juce::Rectangle<int> lessGap (juce::Rectangle<int> band, float gapShare)
{
    const int h = band.getHeight();
    return band.withHeight (h - juce::jmin (h, juce::jmax ((int) (gapShare * (float) h), 1)));
}

Grid grid (juce::Rectangle<int> area, int columns, float widthShare)
{
    Grid g;
    const int kh = area.getHeight(), Wi = area.getWidth(), top = area.getY();
    const int a = (int) (rowInset * (float) kh);
    const int rows = juce::jmax (kh - 2 * a, 0);
    const int r1 = juce::jmin ((int) (0.5f * (float) rows), rows), r2 = rows - r1;
    const int e = juce::jmax ((int) (rowGapShare * (float) r2), 1);
    g.boxH = r2 - juce::jmin (r2, e);
    g.boxW = juce::jmax ((int) (widthShare * (float) Wi), 0);
    const int spare = Wi - columns * g.boxW;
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
