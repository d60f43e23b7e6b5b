/*
 * Paints both options of a toggle in one background pass. choices splits the button into two
 * areas, the toggle state decides which gets the on colours, and each area then gets a caption or
 * a glyph fitted through glyphBox. Fills come first, then captions, outline and hover lines, so
 * that later layers stay visible. The glyph paths are built once in the constructor and only read
 * while painting.
 */
#include "gui/lookandfeel/ZuCLAF_ChoiseButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultOutline = "0xff202020";
constexpr auto defaultChoice = "----";
constexpr float sideMarginFactor = 0.03f;
constexpr float hoverThickness = 1.5f;

void strokeGlyph (juce::Graphics& g, const juce::Path& glyph, juce::Rectangle<float> box, float lineWidth)
{
    // An empty or non-finite box has no usable scale to fit the glyph to.
    if (box.isEmpty() || ! box.isFinite())
        return;

    // A line wider than the box would only smear it; nothing finite goes beyond that.
    const auto width = juce::jlimit (0.0f, juce::jmin (box.getWidth(), box.getHeight()), lineWidth);
    // The transform acts on the path before it is stroked, so the line width stays in button
    // pixels however far the glyph is scaled.
    g.strokePath (glyph, juce::PathStrokeType (width), glyph.getTransformToScaleToFit (box, true));
}
} // namespace

ZuCLAF_ChoiseButton::ZuCLAF_ChoiseButton()
{
    // Y grows downwards, so the peak is at y = 0. Without closeSubPath the stroke draws no base
    // line.
    trianglePath.startNewSubPath (0.0f, 100.0f);
    trianglePath.lineTo (50.0f, 0.0f);
    trianglePath.lineTo (100.0f, 100.0f);

    squarePath.startNewSubPath (0.0f, 50.0f);
    squarePath.lineTo (0.0f, 0.0f);
    squarePath.lineTo (50.0f, 0.0f);
    squarePath.lineTo (50.0f, 100.0f);
    squarePath.lineTo (100.0f, 100.0f);
    squarePath.lineTo (100.0f, 50.0f);
}

ZuCLAF_ChoiseButton::Choices ZuCLAF_ChoiseButton::choices (int w, int h)
{
    // A 104 x 24 button gives a 102 x 22 frame and a 100 x 20 inner area. The first part is 51
    // wide with a margin of 1.53, so the choices are 47.94 and 45.94 wide and both 18 high. If the
    // frame is narrower than 4 pixels, the first part takes the whole inner width and the second
    // choice has none.
    const auto frame = TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), 1.0f, 1.0f);
    const auto inner = TextButtonShapes::inset (frame, 1.0f, 1.0f);

    // Half of the frame's width, not of the inner area's, so the right part comes out narrower.
    const auto firstWidth = juce::jmin (0.5f * frame.getWidth(), inner.getWidth());
    const auto m = sideMarginFactor * firstWidth;
    const auto height = juce::jmax (0.0f, inner.getHeight() - 2.0f);

    return { { inner.getX() + m, inner.getY() + 1.0f, juce::jmax (0.0f, firstWidth - 2.0f * m), height },
             { inner.getX() + firstWidth + m, inner.getY() + 1.0f,
               juce::jmax (0.0f, inner.getWidth() - firstWidth - 2.0f * m), height } };
}

juce::Rectangle<float> ZuCLAF_ChoiseButton::glyphBox (juce::Rectangle<float> choice, float factor)
{
    // A negative factor gives an empty box, which strokeGlyph skips. A factor above 1 reaches
    // outside the choice.
    const auto f = juce::jmax (0.0f, factor);
    return choice.withSizeKeepingCentre (f * choice.getWidth(), f * choice.getHeight());
}

void ZuCLAF_ChoiseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    const auto [first, second] = choices (b.getWidth(), b.getHeight());
    const auto secondActive = b.getToggleState();

    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    g.fillRect (secondActive ? second : first);
    g.setColour (b.findColour (juce::TextButton::buttonColourId));
    g.fillRect (secondActive ? first : second);

    const auto factor = WidgetLookFrame::readFloatDirect (b, "fontsize", defaultFontFactor);
    const auto lineWidth = WidgetLookFrame::readFloat (b, "svglinewidth", defaultGlyphLineWidth);
    // Both choices have the same height, so one font fits both: at 18 high the default factor
    // gives 14.94.
    const auto font = WidgetLookFrame::font (*this, "SemiBold", factor * first.getHeight());

    const auto drawChoice = [&] (const juce::Identifier& key, juce::Rectangle<float> area,
                                 const char* glyphKeyword, const juce::Path& glyph, bool active)
    {
        const auto caption = WidgetLookFrame::readText (b, key, defaultChoice);
        const auto colour = b.findColour (ButtonLookFrame::captionColourId (active));

        if (caption == glyphKeyword)
        {
            g.setColour (colour);
            // A glyph box far beyond the button (an absurd size factor) is cut to the button:
            // all of it would be clipped anyway, and coordinates that large overflow the
            // renderer's integer edge tables.
            strokeGlyph (g, glyph, glyphBox (area, factor).getIntersection (b.getLocalBounds().toFloat()), lineWidth);
        }
        else
        {
            ButtonLookFrame::drawCaption (g, caption, area.toNearestInt(), font, colour);
        }
    };

    drawChoice ("choice1", first, "tri", trianglePath, ! secondActive);
    drawChoice ("choice2", second, "rect", squarePath, secondActive);

    if (WidgetLookFrame::readInt (b, "outlineflag", 0) == 1)
    {
        g.setColour (WidgetLookFrame::readColour (b, "outlinecolor", defaultOutline));
        g.drawRect (second, 1.0f);
        g.drawRect (first, 1.0f);
    }

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOnId));
        TextButtonShapes::drawSideLines (
            g, TextButtonShapes::inset (b.getLocalBounds().toFloat(), 1.0f, 1.0f), hoverThickness);
    }
}

// JUCE calls this after the background, so any text drawn here would land on top of the choices.
void ZuCLAF_ChoiseButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
