/*
 * Supplies the geometry for text buttons: inset rectangles, a caption area and a body whose
 * corners depend on the neighbouring buttons. halfPixelBody yields a rectangle that suits
 * connectedBody, which cleans its corner size through safeCorner before building the path.
 */
#include "gui/lookandfeel/TextButtonShapes.h"

#include <cmath>

juce::Rectangle<float> TextButtonShapes::inset (juce::Rectangle<float> r, float dx, float dy)
{
    // The origin moves by the full inset even when the size is held at 0.
    return { r.getX() + dx, r.getY() + dy, juce::jmax (0.0f, r.getWidth() - 2.0f * dx),
             juce::jmax (0.0f, r.getHeight() - 2.0f * dy) };
}

int TextButtonShapes::heightInset (int height, float factor)
{
    // The cast drops the fraction: height 25 with factor 0.1 gives 2, so an 80 x 25 button has a
    // 76 x 21 caption area.
    return (int) (factor * (float) height);
}

juce::Rectangle<int> TextButtonShapes::captionArea (int w, int h, float factor)
{
    // reduced() keeps the size at zero or above.
    return juce::Rectangle<int> (w, h).reduced (heightInset (h, factor));
}

juce::Rectangle<float> TextButtonShapes::halfPixelBody (int w, int h)
{
    return inset (juce::Rectangle<int> (w, h).toFloat(), 0.5f, 0.5f);
}

float TextButtonShapes::safeCorner (float cornerSize)
{
    // The finite test must come first, as jmax alone would let infinity through.
    return std::isfinite (cornerSize) ? juce::jmax (0.0f, cornerSize) : 0.0f;
}

juce::Path TextButtonShapes::connectedBody (juce::Rectangle<float> body, float cornerSize,
                                            int connectedEdges)
{
    const auto left = (connectedEdges & juce::Button::ConnectedOnLeft) != 0;
    const auto right = (connectedEdges & juce::Button::ConnectedOnRight) != 0;
    const auto top = (connectedEdges & juce::Button::ConnectedOnTop) != 0;
    const auto bottom = (connectedEdges & juce::Button::ConnectedOnBottom) != 0;
    const auto corner = safeCorner (cornerSize);

    // The framework limits the corners to half the body's width and height.
    juce::Path path;
    // A corner is rounded only if neither edge meeting there is connected. ConnectedOnLeft alone
    // squares both left corners and leaves the right ones round.
    path.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), corner,
                              corner, ! (left || top), ! (right || top), ! (left || bottom),
                              ! (right || bottom));
    return path;
}

void TextButtonShapes::drawSideLines (juce::Graphics& g, juce::Rectangle<float> frame, float thickness)
{
    g.drawLine ({ frame.getTopLeft(), frame.getBottomLeft() }, thickness);
    g.drawLine ({ frame.getTopRight(), frame.getBottomRight() }, thickness);
}
