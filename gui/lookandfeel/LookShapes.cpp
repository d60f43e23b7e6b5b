/*
 * Builds small paths for knob and slider looks and draws some of them straight into a graphics
 * context. The path builders check their numbers first and return an empty path when one is
 * unusable. strokeArc relies on that: it takes its path from arc and stops when nothing came back.
 * No state is kept between calls.
 */
#include "gui/lookandfeel/LookShapes.h"

#include <cmath>

namespace
{
bool isFiniteNumber (double v) { return std::isfinite (v); }
} // namespace

juce::Path LookShapes::arc (float cx, float cy, float radius, double from, double to)
{
    juce::Path p;

    if (isFiniteNumber (cx) && isFiniteNumber (cy) && isFiniteNumber (radius) && isFiniteNumber (from) && isFiniteNumber (to) && radius > 0.0f)
        p.addCentredArc (cx, cy, radius, radius, 0.0f, (float) from, (float) to, true);

    return p;
}

void LookShapes::strokeArc (juce::Graphics& g, float cx, float cy, float radius, double from,
                            double to, const juce::PathStrokeType& stroke, juce::Colour colour)
{
    const auto thickness = stroke.getStrokeThickness();

    if (from == to || ! isFiniteNumber (thickness) || thickness <= 0.0f)
        return;

    const auto path = arc (cx, cy, radius, from, to);

    if (path.isEmpty())
        return;

    // The stroke is turned into a closed outline first, so the arc is drawn as an ordinary fill.
    juce::Path outline;
    stroke.createStrokedPath (outline, path);
    g.setColour (colour);
    g.fillPath (outline);
}

juce::Path LookShapes::turnedRectangle (juce::Rectangle<float> aboutOrigin, float angle, float cx,
                                        float cy)
{
    juce::Path p;

    if (usable (aboutOrigin) && isFiniteNumber (angle) && isFiniteNumber (cx) && isFiniteNumber (cy))
    {
        p.addRectangle (aboutOrigin);
        // Rotation must come before translation, so that the shape turns about its own origin.
        // With a quarter turn and centre (50, 50), the point (0, -10) goes to (10, 0) and then to
        // (60, 50).
        p.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));
    }

    return p;
}

juce::Path LookShapes::hangingThumb (float x, float tipY, float halfWidth, float shoulderY)
{
    juce::Path p;

    if (! (isFiniteNumber (x) && isFiniteNumber (tipY) && isFiniteNumber (halfWidth) && isFiniteNumber (shoulderY)))
        return p;

    p.startNewSubPath (x, tipY);
    p.lineTo (x - halfWidth, shoulderY);
    p.lineTo (x - halfWidth, 1.0f);
    p.lineTo (x + halfWidth, 1.0f);
    p.lineTo (x + halfWidth, shoulderY);
    p.closeSubPath();
    return p;
}

void LookShapes::strokeFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> area,
                               bool keepProportions, float thickness, juce::Colour colour)
{
    if (! usable (area) || ! isFiniteNumber (thickness) || thickness <= 0.0f || path.isEmpty())
        return;

    auto fitted = path;
    // Scaling comes before stroking, so thickness stays in target pixels whatever the path's
    // original size.
    fitted.scaleToFit (area.getX(), area.getY(), area.getWidth(), area.getHeight(), keepProportions);
    g.setColour (colour);
    g.strokePath (fitted, juce::PathStrokeType (thickness));
}

void LookShapes::edgeLines (juce::Graphics& g, float w, float h, float thickness, juce::Colour colour)
{
    if (! (isFiniteNumber (w) && isFiniteNumber (h)) || w <= 0.0f || h <= 0.0f)
        return;

    g.setColour (colour);
    // Both lines are centred on the edge, so a thickness of 2 puts only 1 pixel inside the widget.
    g.drawLine (0.0f, 0.0f, 0.0f, h, thickness);
    g.drawLine (w, 0.0f, w, h, thickness);
}
