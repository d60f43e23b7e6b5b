/*
 * Paints a flat knob from the state that KnobArcGeometry::paintState() works out once: background,
 * centre mark, rim and rings, body, pointer, hover brackets, caption and end labels, each over the
 * one before. The active flag guards the pointer and brackets and fades the caption, while the
 * body and texts are drawn in either state. Caption and end labels get their fonts by point
 * height, measured against the box they are drawn in.
 */
#include "gui/lookandfeel/ZuCLAF_Knob2_flat.h"

#include "gui/lookandfeel/KnobArcGeometry.h"
#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
using Geometry = KnobArcGeometry;

constexpr float centreMarkLength = 0.3f;   // of the height
constexpr float centreMarkAlpha = 0.5f;
constexpr float bodyRadius = 0.62f;        // of R
constexpr float bodyAlpha = 0.15f;
constexpr float pointerCorner = 2.0f;
constexpr float bracketAlpha = 0.6f;
constexpr float bracketThickness = 1.1f;
constexpr float captionBodyFactor = 0.88f;
constexpr float greyedTextAlpha = 0.7f;
constexpr float endLabelAlpha = 0.9f;
constexpr float endLabelPointHeight = 0.99f;   // of the band's height
constexpr float defaultFontSize = 0.99f;
constexpr float minimumHorizontalScale = 0.5f;
constexpr auto captionFace = "SemiBold";
constexpr auto endLabelFace = "Bold";
} // namespace

void ZuCLAF_Knob2_flat::drawRotarySlider (juce::Graphics& g, int, int, int width, int,
                                          float sliderPosProportional, float rotaryStartAngle,
                                          float rotaryEndAngle, juce::Slider& slider)
{
    const auto state = Geometry::paintState (slider, sliderPosProportional, rotaryStartAngle, rotaryEndAngle);
    // The binding is positional, so a reordered state type would silently swap values of the same
    // type here.
    const auto [w, h, f, theta, active, hover, centred] = state;

    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    // This covers the whole drawing area, so it has to come before everything else.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // Without height the mark would have no length. Unlike a whole-pixel mark it keeps its
    // fraction: a height of 64 gives 19.2.
    if (centred && h > 0.0f)
    {
        juce::Path mark;
        mark.addLineSegment ({ w / 2.0f, 0.0f, w / 2.0f, centreMarkLength * h }, 1.0f);
        g.setColour (text.withAlpha (centreMarkAlpha));
        g.fillPath (mark);
    }

    Geometry::drawRimAndRings (g, slider, state, (float) width);

    const auto bodyR = bodyRadius * f.radius;
    // At an alpha of 0.15 the body only tints what is already painted beneath it.
    g.setColour (thumb.withAlpha (bodyAlpha));
    g.fillEllipse (f.cx - bodyR, f.cy - bodyR, 2.0f * bodyR, 2.0f * bodyR);

    if (active)
    {
        g.setColour (thumb.brighter (0.15f));
        g.fillPath (Geometry::pointer (f, theta).createPathWithRoundedCorners (pointerCorner));

        // Being nested here, the brackets need both an active knob and the mouse over it.
        if (hover)
            LookShapes::strokeFitted (g, frames.getFramePath(),
                                      { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) },
                                      true, bracketThickness, text.withAlpha (bracketAlpha));
    }

    // The caption is placed from the body's edge whether or not the knob is active, as there is no
    // smaller cap to measure from.
    const auto top = Geometry::captionTop (h, f.cy + bodyR, captionBodyFactor, 0);
    // The property is a share of the caption box: a box 12 pixels high and the default 0.99 give
    // 11.88 points.
    const auto captionFont = WidgetLookFrame::fontWithPointHeight (
        *this, captionFace,
        WidgetLookFrame::readFloat (slider, "fontsize", defaultFontSize) * (float) f.captionHeight);
    WidgetLookFrame::drawFittedText (g, slider.getName(),
                                     { 0, top, juce::jmax ((int) w, 0), f.captionHeight }, captionFont,
                                     text.withAlpha (active ? 1.0f : greyedTextAlpha),
                                     juce::Justification::centredBottom, minimumHorizontalScale);

    // Only the bipolar flag counts here, so an inactive knob shows the signs too. Both use the
    // same band and font and are separated by justification alone.
    if (centred)
    {
        const auto band = Geometry::lowerEndLabelBand (w, h);
        const auto font = WidgetLookFrame::fontWithPointHeight (*this, endLabelFace,
                                                                endLabelPointHeight * (float) band.getHeight());
        const auto colour = text.withAlpha (endLabelAlpha);
        WidgetLookFrame::drawFittedText (g, "-", band, font, colour, juce::Justification::left,
                                         minimumHorizontalScale);
        WidgetLookFrame::drawFittedText (g, "+", band, font, colour, juce::Justification::right,
                                         minimumHorizontalScale);
    }
}
