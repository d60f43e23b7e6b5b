/*
 * Paints the knob in overlapping layers, so the order of the calls matters: centre mark, inner
 * track, rim and rings, body, cap, pointer, hover frame and finally the texts.
 * KnobArcGeometry::paintState() gathers size, frame, pointer angle and flags once, and the later
 * steps work from that. The active flag chooses between the full knob and the greyed one, and also
 * moves the point from which the caption is placed.
 */
#include "gui/lookandfeel/ZuCLAF_Knob2.h"

#include "gui/lookandfeel/KnobArcGeometry.h"
#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
using Geometry = KnobArcGeometry;

// R is the frame's radius and cy its vertical centre. capScale applies to the body and not to R,
// so the cap reaches 0.85 x 0.62 = 0.527 of R.
constexpr float centreMarkLength = 0.3f;      // of the height
constexpr float innerTrackRadius = 0.65f;     // of R
constexpr float innerTrackThickness = 3.5f;   // pixels at any size
constexpr float bodyRadius = 0.62f;           // of R
constexpr float capScale = 0.85f;             // of the body
constexpr float capTopFactor = 0.15f;         // where the cap's shading begins, of cy
constexpr float pointerCorner = 2.0f;
constexpr float captionBodyFactor = 0.89f;
constexpr float captionSizeBoost = 1.1f;
constexpr float greyedTextAlpha = 0.7f;
constexpr float endLabelAlpha = 0.9f;
constexpr float defaultFontSize = 0.99f;
constexpr auto defaultFace = "Medium";
constexpr auto endLabelFace = "SemiBold";
} // namespace

void ZuCLAF_Knob2::drawRotarySlider (juce::Graphics& g, int, int, int width, int,
                                     float sliderPosProportional, float rotaryStartAngle,
                                     float rotaryEndAngle, juce::Slider& slider)
{
    const auto state = Geometry::paintState (slider, sliderPosProportional, rotaryStartAngle, rotaryEndAngle);
    // These names bind by position, so their order must follow the member order of the state type.
    const auto [w, h, f, theta, active, hover, centred] = state;

    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto rim = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    if (centred)
    {
        // Starting half a pixel left of the middle centres the 1-pixel line. Its length is cut to
        // whole pixels: a height of 64 gives 19.2, drawn as 19.
        g.setColour (rim);
        g.fillRect (juce::Rectangle<float> (w / 2.0f - 0.5f, 0.5f, 1.0f,
                                            (float) (int) (centreMarkLength * juce::jmax (h, 0.0f))));
    }

    // The body painted later covers the inner edge of this track. With R at 40 the stroke is
    // centred on 26 and spans 24.25 to 27.75, while the body reaches 24.8.
    LookShapes::strokeArc (g, f.cx, f.cy, innerTrackRadius * f.radius, Geometry::arcStart,
                           Geometry::arcEnd, juce::PathStrokeType (innerTrackThickness),
                           background.darker (0.35f));
    Geometry::drawRimAndRings (g, slider, state, (float) width);

    const auto bodyR = bodyRadius * f.radius;
    g.setColour (active ? juce::Colour (bodyColour) : background.darker (0.6f));
    g.fillEllipse (f.cx - bodyR, f.cy - bodyR, 2.0f * bodyR, 2.0f * bodyR);

    // The caption is placed from this edge. It is the body's bottom on a greyed knob and is
    // replaced by the higher bottom of the cap on an active one.
    auto bodyBottom = f.cy + bodyR;

    if (active)
    {
        // The shading starts a little above the cap in a small knob, so its top stays bright.
        const auto capR = capScale * bodyR;
        // The smaller value is the higher point, so the gradient never begins below the cap's top:
        // with cy at 40 and a cap radius of 16 it starts at 6, not 24.
        const auto shadeTop = juce::jmin (capTopFactor * f.cy, f.cy - capR);
        bodyBottom = f.cy + capR;

        // A cap without size has nothing to fill, and the ends of its gradient could coincide.
        if (capR > 0.0f)
        {
            const auto thumb = slider.findColour (juce::Slider::thumbColourId);
            g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), f.cx, shadeTop,
                                                     thumb.darker (0.55f), f.cx, bodyBottom, false));
            g.fillEllipse (f.cx - capR, f.cy - capR, 2.0f * capR, 2.0f * capR);
        }

        const auto pointer = Geometry::pointer (f, theta).createPathWithRoundedCorners (pointerCorner);
        g.setColour (juce::Colour (pointerColour));
        g.fillPath (pointer);
        g.setColour (juce::Colour (pointerOutlineColour));
        g.strokePath (pointer, juce::PathStrokeType (1.0f));

        // The frame sits 1 pixel inside the edges; the limits keep its size from going negative on
        // a knob narrower or lower than 2 pixels.
        if (hover)
            LookShapes::strokeFitted (g, frames.getFramePath(),
                                      { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) },
                                      false, 1.0f, text.darker (0.5f));
    }

    const auto top = Geometry::captionTop (h, bodyBottom, captionBodyFactor, 1);
    // The boost multiplies a size set by property as well as the default, which becomes 0.99 x 1.1
    // = 1.089.
    drawText (g, active ? slider.getName() : juce::String (Geometry::unassignedName),
              WidgetLookFrame::readText (slider, "fontface", defaultFace),
              juce::Rectangle<int> (0, top, juce::jmax ((int) w, 0), f.captionHeight).toFloat(),
              WidgetLookFrame::readFloat (slider, "fontsize", defaultFontSize) * captionSizeBoost,
              text.withAlpha (active ? 1.0f : greyedTextAlpha), juce::Justification::centredBottom);

    // Both labels are derived from the slider's name and share one area, kept apart only by their
    // left and right justification.
    if (active && centred)
    {
        const auto labels = Geometry::endLabels (w, h, f, slider.getName());
        const auto colour = text.withAlpha (endLabelAlpha);
        drawText (g, labels.left, endLabelFace, labels.area.toFloat(), labels.heightFactor, colour,
                  juce::Justification::left);
        drawText (g, labels.right, endLabelFace, labels.area.toFloat(), labels.heightFactor, colour,
                  juce::Justification::right);
    }
}
