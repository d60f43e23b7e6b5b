/*
 * Converts between pad pixels and the 0..1 factors of a mixing position, and builds the paths
 * drawn on the pad. layOut must run first, since the conversions and discs use the radius and area
 * it stores.
 */
#include "gui/vector/VecPadGeometry.h"

void VecPadGeometry::layOut (juce::Rectangle<int> b, float radiusShare)
{
    // A width of 200 with a share of 0.064 gives r = 12 and an area 176 wide, from 12 to 188.
    radius = juce::jmax (2, (int) (radiusShare * (float) b.getWidth()));
    const int r = radius;
    area = juce::Rectangle<int> (b.getX() + r, b.getY() + r, juce::jmax (0, b.getWidth() - 2 * r),
                                 juce::jmax (0, b.getHeight() - 2 * r)).toFloat();

    const float x = (float) b.getX(), y = (float) b.getY(), w = (float) b.getWidth(), h = (float) b.getHeight();
    crossPath.clear();
    crossPath.addLineSegment ({ x, y + h / 2, x + w, y + h / 2 }, crossThickness);
    crossPath.addLineSegment ({ x + w / 2, y, x + w / 2, y + h }, crossThickness);
    crossPath.addRectangle (area);
}

juce::Point<float> VecPadGeometry::factorAt (juce::Point<float> c) const noexcept
{
    const float r = (float) radius;
    const float fx = (c.x - r) / juce::jmax (area.getWidth(), minAreaSize);
    // Pixels grow downwards but factors upwards, hence the flip; centreFor mirrors it.
    const float fy = 1.0f - (c.y - r) / juce::jmax (area.getHeight(), minAreaSize);
    return { juce::jlimit (0.0f, 1.0f, fx), juce::jlimit (0.0f, 1.0f, fy) };
}

juce::Point<int> VecPadGeometry::centreFor (juce::Point<float> f) const noexcept
{
    const float r = (float) radius;
    // Truncation loses up to a pixel: with r = 12 and width 176, x = 0.3 lands on 64, which
    // factorAt reads back as about 0.295.
    return { (int) (f.x * area.getWidth() + r), (int) ((1.0f - f.y) * area.getHeight() + r) };
}

juce::Rectangle<int> VecPadGeometry::handleBounds (juce::Point<float> f) const noexcept
{
    return juce::Rectangle<int> (2 * radius, 2 * radius).withCentre (centreFor (f));
}

juce::Path VecPadGeometry::discs (const std::vector<std::pair<float, float>>& positions) const
{
    juce::Path p;
    const float r = (float) radius, d = r;
    for (auto [x, y] : positions)
    {
        // Clamping would let a NaN through into the path, so such positions are dropped.
        if (! std::isfinite (x) || ! std::isfinite (y))
            continue;
        const float cx = r + juce::jlimit (0.0f, 1.0f, x) * area.getWidth();
        const float cy = r + (1.0f - juce::jlimit (0.0f, 1.0f, y)) * area.getHeight();
        p.addEllipse (cx - d / 2, cy - d / 2, d, d);
    }
    return p;
}

juce::Path VecPadGeometry::outline (const juce::Path& path, float width)
{
    juce::Path out;
    juce::PathStrokeType (width).createStrokedPath (out, path);
    return out;
}
