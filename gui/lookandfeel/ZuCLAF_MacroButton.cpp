/*
 * The background hook paints the pad, its outlines and the caption in that order, and the text
 * hook stays empty so that the caption is not drawn twice. One rounded path serves the fill and
 * both strokes, which keeps their edges aligned. layout() supplies the pad and caption areas from
 * the button's size.
 */
#include "gui/lookandfeel/ZuCLAF_MacroButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float offOutlineThickness = 1.0f;
constexpr float hoverThickness = 2.0f;
constexpr float captionMinimumScale = 0.5f;
} // namespace

ZuCLAF_MacroButton::Layout ZuCLAF_MacroButton::layout (int w, int h)
{
    const auto inner = TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), 1.0f, 1.0f);
    const auto H = inner.getHeight();
    // An inner height of 100 gives a band of 27, a strip of 2.7 and a gap of 11.68, so the pad is
    // 61.32 high and the caption starts at 75.7. The limits keep each part within its whole if a
    // factor is raised above 1.
    const auto band = juce::jmin (bandFactor * H, H);
    const auto strip = juce::jmin (stripFactor * band, band);
    const auto above = H - band;
    const auto gap = juce::jmin (gapFactor * above, above);

    return { inner.withHeight (above - gap),
             { inner.getX(), inner.getY() + H - band + strip, inner.getWidth(), band - strip } };
}

float ZuCLAF_MacroButton::captionHeight (juce::Rectangle<float> captionArea)
{
    return captionHeightFactor * captionArea.getHeight();
}

void ZuCLAF_MacroButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    // The names bind by position, and both members have the same type, so reordering Layout would
    // swap pad and caption without an error.
    const auto [pad, caption] = layout (b.getWidth(), b.getHeight());
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);
    const auto textOn = b.findColour (juce::TextButton::textColourOnId);

    juce::Path path;
    path.addRoundedRectangle (pad, cornerSize);

    if (b.getToggleState())
    {
        g.setColour (onColour);
        g.fillPath (path);
    }
    else
    {
        g.setColour (onColour.withAlpha (offFillAlpha));
        g.fillPath (path);
        g.setColour (onColour.withAlpha (offOutlineAlpha));
        g.strokePath (path, juce::PathStrokeType (offOutlineThickness));
    }

    if (highlighted)
    {
        g.setColour (textOn);
        // The stroke straddles the path, so one of its 2 pixels lies outside the pad; drawn last,
        // it covers the faint off outline.
        g.strokePath (path, juce::PathStrokeType (hoverThickness));
    }

    ButtonLookFrame::drawCaption (g, b.getButtonText(), caption.toNearestInt(),
                                  WidgetLookFrame::font (*this, "SemiBold", captionHeight (caption)),
                                  textOn, juce::Justification::centredBottom, captionMinimumScale);
}

void ZuCLAF_MacroButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
