/*
 * Draws the fixed backdrop of a response display into an image. render works in physical pixels:
 * it fills a card inset by one logical pixel, gathers the grid lines into one path per group, and
 * fills the darker groups first so that the brighter lines lie on top. displayScale gives callers
 * a scale factor to pass in.
 */
#include "gui/fx/RackFxResponseGrid.h"

#include <cmath>

namespace RackFxResponseGrid
{
namespace
{
constexpr juce::uint32 cardColour = 0xff161616, levelColour = 0xff3a3a3a, minorColour = 0xff3c3c3c,
                       majorColour = 0xff454545;
constexpr std::array<float, 23> minorHz { 30, 40, 50, 60, 70, 80, 90, 200, 300, 400, 500, 600, 700, 800, 900,
                                          2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000 };
// Fractions of the card width from the same formula as the minor lines: 100 Hz gives log10 (4) /
// log10 (796) = 0.602 / 2.901, about 0.2075.
constexpr std::array<float, 3> decades { 0.20755371f, 0.55226839f, 0.89698088f };    // 100 Hz, 1 kHz, 10 kHz
// Eighths of the card height; 4 is absent because the middle is drawn separately as the zero line.
constexpr std::array<int, 6> levelLines { 1, 2, 3, 5, 6, 7 };
}

float displayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;
    return 1.0f;
}

juce::Image render (int width, int height, float s, juce::Colour background, Style style)
{
    const float w = (float) width * s, h = (float) height * s;
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    juce::Graphics g (image);
    const float Wi = juce::jmax (0.0f, w - 2.0f * s), Hi = juce::jmax (0.0f, h - 2.0f * s);
    g.fillAll (background);
    g.setColour (juce::Colour (cardColour));
    g.fillRoundedRectangle (s, s, Wi, Hi, style.innerCorner);

    auto fillLines = [&g] (const juce::Path& p, juce::uint32 colour)
    {
        g.setColour (juce::Colour (colour));
        g.fillPath (p);
    };
    auto hLine = [&] (juce::Path& p, float y, float t) { p.addLineSegment ({ s, y, s + Wi, y }, t); };
    auto vLine = [&] (juce::Path& p, float x, float t) { p.addLineSegment ({ x, s, x, s + Hi }, t); };

    juce::Path levels, minors, majors, zero;
    for (int i : levelLines)
        hLine (levels, (float) i * Hi / 8.0f, 0.4f * s);
    // The axis spans a ratio of 796 from 25 Hz, so 30 Hz falls at 0.079 / 2.901, about 0.027 of
    // the width.
    const float logSpan = std::log10 (796.0f);
    for (float f : minorHz)
        vLine (minors, Wi * std::log10 (f / 25.0f) / logSpan, 0.3f * s);
    for (float d : decades)
        vLine (majors, Wi * d, 0.6f * s);
    if (style.bottomLine)
        hLine (majors, s + Hi, 0.3f * s);
    hLine (zero, s + Hi / 2.0f, 0.65f * s);
    fillLines (levels, levelColour);
    fillLines (minors, minorColour);
    fillLines (majors, majorColour);
    fillLines (zero, majorColour);

    if (style.outline)
    {
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (s, s, Wi, Hi, style.innerCorner, 0.5f);
    }
    return image;
}
}
