/*
 * Draws the envelope grid as a single filled path, rebuilt whenever the size changes. gridArea
 * works out the rectangle, resized fills it with thick and thin lines, and a composite buffered as
 * an image shows the result.
 */
#include "gui/modulation/MenvBg.h"

namespace
{
constexpr float marginFactor = 0.05f, topGapFactor = 0.08f;
constexpr float thickLine = 1.0f, thinLine = 0.5f;
} // namespace

MenvBg::MenvBg()
{
    grid.setFill (juce::Colour (gridColour));
    addAndMakeVisible (composite);
    composite.setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

MenvBg::~MenvBg()
{
    // The composite deletes its children; the grid is ours.
    composite.removeAllChildren();
}

// The margin comes from the height on both axes. Bounds of 400 x 200 at the origin give a margin
// of 10 and a top gap of 14.4, so the area is 380 x 165.6 at (10, 24.4).
juce::Rectangle<float> MenvBg::gridArea (juce::Rectangle<float> b)
{
    const float c = marginFactor * b.getHeight();
    const float inner = juce::jmax (0.0f, b.getHeight() - 2.0f * c);
    const float top = juce::jmin (topGapFactor * inner, inner);
    const float width = juce::jmax (0.0f, b.getWidth() - 2.0f * c);
    return { b.getX() + c, b.getY() + c + top, width, inner - top };
}

void MenvBg::resized()
{
    const auto a = gridArea (getLocalBounds().toFloat());
    const float L = a.getX(), V = a.getWidth(), g = a.getY(), G = a.getHeight();

    juce::Path path;
    auto horizontal = [&] (float y, float t) { path.addLineSegment ({ L, y, L + V, y }, t); };
    auto vertical = [&] (float x, float t) { path.addLineSegment ({ x, g, x, g + G }, t); };

    for (float f : { 0.0f, 0.5f, 1.0f })
        horizontal (g + G * f, thickLine);
    for (int j = 0; j <= 4; ++j)
        vertical (L + V * (float) j / 4.0f, thickLine);
    // Every fourth sixteenth is skipped because a thick quarter line is already there.
    for (int k = 1; k < 16; ++k)
        if (k % 4 != 0)
            vertical (L + V * (float) k / 16.0f, thinLine);
    for (int k : { 1, 2, 3, 5, 6, 7 })
        horizontal (g + G * (float) k / 8.0f, thinLine);

    gridPath = path;
    composite.setBounds (getLocalBounds());
    // This detaches the grid without deleting it, so the member can be added again below.
    composite.removeAllChildren();
    grid.setPath (path);
    composite.addAndMakeVisible (grid);
}
