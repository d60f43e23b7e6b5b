/*
 * Turns stored icon data into paths that are ready to paint. load() reads the data, fitted(),
 * stretched() and fittedAndScaled() return changed copies, and fill() or stroke() paints them.
 * Unusable input becomes an empty path early on, which the painting functions then skip, so
 * callers can chain the steps without checks in between.
 */
#include "gui/lookandfeel/IconLookFrame.h"

#include <cmath>

namespace
{
// Both tests are needed: a NaN width is not less than or equal to zero, so isEmpty() alone would
// let it pass.
bool isUsable (juce::Rectangle<float> r)
{
    return r.isFinite() && ! r.isEmpty();
}
} // namespace

juce::Path IconLookFrame::load (const void* data, std::size_t size)
{
    juce::Path p;
    p.loadPathFromData (data, size);
    return p;
}

juce::Path IconLookFrame::fitted (const juce::Path& icon, juce::Rectangle<float> box)
{
    if (! isUsable (box) || icon.getBounds().isEmpty())
        return {};

    // A 200 x 100 icon in a 40 x 40 box is scaled by 0.2 on both axes to 40 x 20, with 10 pixels
    // free above and below.
    auto copy = icon;
    copy.scaleToFit (box.getX(), box.getY(), box.getWidth(), box.getHeight(), true);
    return copy;
}

juce::Path IconLookFrame::stretched (const juce::Path& icon, juce::Rectangle<float> box)
{
    // A flat wave still stretches along the axis it has; the other axis would divide by zero.
    const auto bounds = icon.getBounds();

    if (! isUsable (box) || bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return {};

    auto copy = icon;
    // Here the same 200 x 100 icon would get 0.2 across and 0.4 down, filling all of 40 x 40.
    copy.scaleToFit (box.getX(), box.getY(), box.getWidth(), box.getHeight(), false);
    return copy;
}

juce::Path IconLookFrame::fittedAndScaled (const juce::Path& icon, juce::Rectangle<float> box,
                                           float factor)
{
    if (! std::isfinite (factor) || factor <= 0.0f)
        return {};

    auto p = fitted (icon, box);
    const auto centre = box.getCentre();
    // The fitted icon is already centred in the box, so it grows evenly from there; a factor above
    // 1 may take it outside the box.
    p.applyTransform (juce::AffineTransform::scale (juce::jmin (factor, maximumScale),
                                                    juce::jmin (factor, maximumScale),
                                                    centre.x, centre.y));
    return p;
}

void IconLookFrame::fill (juce::Graphics& g, const juce::Path& p, juce::Colour colour)
{
    // Set before the check, so g carries this colour afterwards even when nothing is painted.
    g.setColour (colour);

    if (! p.isEmpty())
        g.fillPath (p);
}

void IconLookFrame::stroke (juce::Graphics& g, const juce::Path& p, float width, juce::Colour colour)
{
    g.setColour (colour);

    // Path::isEmpty() looks for lines and curves, not for extent, so a perfectly flat line is
    // still stroked.
    if (! p.isEmpty())
        g.strokePath (p, juce::PathStrokeType (width));
}

//==============================================================================
juce::Rectangle<float> IconLookFrame::insetBox (float width, float height, float inset)
{
    // 30 x 20 with an inset of 4 gives 22 x 12 at 4, 4; an inset of 12 gives a height of 0 instead
    // of -4.
    return { inset, inset, juce::jmax (0.0f, width - 2.0f * inset),
             juce::jmax (0.0f, height - 2.0f * inset) };
}

float IconLookFrame::insetFromHeight (float factor, float height)
{
    // A factor that is not finite means no inset. Negative factors are kept and make insetBox()
    // grow: -0.1 at height 40 gives -4.
    const auto f = std::isfinite (factor) ? juce::jlimit (-maximumInsetFactor, maximumInsetFactor, factor)
                                          : 0.0f;
    return f * height;
}

juce::Path IconLookFrame::connectedBody (juce::Rectangle<float> area, float cornerSize,
                                         const juce::Button& b)
{
    juce::Path p;

    if (! isUsable (area))
        return p;

    const auto left = b.isConnectedOnLeft(), right = b.isConnectedOnRight();
    const auto top = b.isConnectedOnTop(), bottom = b.isConnectedOnBottom();

    // The flags run top left, top right, bottom left, bottom right. A button joined only on its
    // left gets square left corners and round right ones.
    p.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize,
                           cornerSize, ! (left || top), ! (right || top), ! (left || bottom),
                           ! (right || bottom));
    return p;
}

juce::Path IconLookFrame::scaledAboutCentre (const juce::Path& shape, float factor)
{
    // The factor is used unchecked, unlike in fittedAndScaled(): 0 collapses the shape to a point
    // and a negative value turns it over.
    auto copy = shape;
    const auto c = shape.getBounds().getCentre();
    copy.applyTransform (juce::AffineTransform::scale (factor, factor, c.x, c.y));
    return copy;
}
