/*
 * Paints a rotary slider as an arc knob, deriving its geometry afresh from the slider's own size
 * on each paint. drawRotarySlider takes its measures from layout, its coloured arc from valueArc
 * and its mark positions from endMarkBand, which needs the finished Layout. Track, arc, pointer
 * and hover frame go down in that order, so later shapes cover earlier ones; caption and marks
 * follow. The geometry methods are static and keep no state.
 */
#include "gui/lookandfeel/ZuCLAF_FlatKnob2.h"

#include "gui/foundation/ReadableText.h"
#include "gui/lookandfeel/KnobArcGeometry.h"
#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float inset = 2.0f;
constexpr float trackRadiusFactor = 0.95f;
constexpr float strokeFactor = 0.068f;          // of the width argument
constexpr float deadZoneLow = 0.48f, deadZoneHigh = 0.52f;
constexpr float pointerHalfWidth = 0.1f;        // of r
constexpr float pointerTop = -0.73f;            // of r
constexpr float pointerLength = 0.68f;          // of r
constexpr float pointerCorner = 1.0f;
constexpr float bracketThickness = 1.1f;
constexpr float captionSize = 1.2f;
constexpr float markPointHeight = 2.9f;         // of the band's height
constexpr float minimumHorizontalScale = 0.5f;
constexpr auto face = "SemiBold";

// NaN, infinity and negative sizes become 0, because layout casts to int and such a cast of NaN or
// infinity is undefined.
float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }
} // namespace

// A 60 x 80 slider gives top 2, h1 78 and side 60. The text starts at 2 + 60 - 5 = 57, reaching up
// into the open bottom of the track, and ends at 76, so it is 19 high. With d = 56 the radius is
// 28 and the centre (30, 32).
ZuCLAF_FlatKnob2::Layout ZuCLAF_FlatKnob2::layout (float w, float h, float width)
{
    w = atLeastZero (w);
    h = atLeastZero (h);
    const auto top = juce::jmin ((int) (0.03f * h), (int) h);
    const auto h1 = (int) h - top;
    const auto side = juce::jmin ((int) w, h1);
    const auto bottom = (int) (0.985f * (float) h1);
    const auto textTop = top + side - (int) (0.09f * (float) side);
    const auto d = atLeastZero ((float) side - 2.0f * inset);
    const auto r = d / 2.0f;

    // On a very low slider textTop can pass bottom; the two clamps then give an empty text area
    // instead of a negative height.
    return { side, { 0, juce::jmin (bottom, textTop), side, juce::jmax (bottom - textTop, 0) },
             inset + r, (float) top + inset + r, r, trackRadiusFactor * r,
             juce::jmax (strokeFactor * atLeastZero (width), 1.0f) };
}

std::optional<std::pair<double, double>> ZuCLAF_FlatKnob2::valueArc (float proportion, float rotaryStart,
                                                                     float rotaryEnd, bool bipolar)
{
    const auto phi = KnobArcGeometry::valueAngle (proportion, rotaryStart, rotaryEnd);

    // The arc begins at the track's start, not at rotaryStart, so it leaves no gap there when the
    // pointer's range begins later.
    if (! bipolar)
        return std::make_pair (trackStart, phi);

    // A NaN or infinite proportion counts as centred, so a bipolar knob shows no arc for it.
    const auto p = std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.5f;

    // Left of the top the pointer comes first, which keeps the pair in rising order. With a linear
    // 1.5 pi sweep centred on 2 pi, 0.48 lies 0.03 pi before the top, right on deadZoneStart, so
    // the arc grows from nothing.
    if (p < deadZoneLow)
        return std::make_pair (phi, deadZoneStart);

    if (p > deadZoneHigh)
        return std::make_pair (deadZoneEnd, phi);

    return std::nullopt;
}

juce::Rectangle<int> ZuCLAF_FlatKnob2::endMarkBand (float w, const Layout& l)
{
    // For the 60 x 80 slider d = 56, e = 56 - 2 * 5 = 46, top = 32 + 46 - 23 + 0 = 55 and the
    // height is 6.
    const auto d = 2.0f * l.radius;
    const auto e = (int) juce::jmax (d - 2.0f * (float) (int) (0.09f * d), 0.0f);
    const auto top = (int) l.cy + e - e / 2 + (int) (0.01f * (float) e);

    return { 0, top, (int) atLeastZero (w), (int) (0.15f * (float) e) };
}

void ZuCLAF_FlatKnob2::drawRotarySlider (juce::Graphics& g, int, int, int width, int,
                                         float sliderPosProportional, float rotaryStartAngle,
                                         float rotaryEndAngle, juce::Slider& slider)
{
    // The size comes from the slider, not from the x, y and height arguments; the width argument
    // serves the stroke alone.
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto l = layout (w, h, (float) width);
    const auto active = KnobArcGeometry::isActive (slider);
    const auto hover = WidgetLookFrame::isHovered (slider) && slider.isEnabled();
    const auto bipolar = WidgetLookFrame::readInt (slider, "centerFlag", 0) == 1;
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    const juce::PathStrokeType stroke (l.stroke);

    LookShapes::strokeArc (g, l.cx, l.cy, l.trackRadius, trackStart, trackEnd, stroke, track.withAlpha (0.38f));

    if (active)
    {
        if (const auto arc = valueArc (sliderPosProportional, rotaryStartAngle, rotaryEndAngle, bipolar))
            LookShapes::strokeArc (g, l.cx, l.cy, l.trackRadius, arc->first, arc->second, stroke,
                                   track.brighter (0.1f));

        const auto phi = (float) KnobArcGeometry::valueAngle (sliderPosProportional, rotaryStartAngle,
                                                              rotaryEndAngle);
        // The rectangle is given around the origin with negative y upwards, so before turning it
        // spans from 0.73 r to 0.05 r above the centre.
        g.setColour (track);
        g.fillPath (LookShapes::turnedRectangle ({ -pointerHalfWidth * l.radius, pointerTop * l.radius,
                                                   2.0f * pointerHalfWidth * l.radius,
                                                   pointerLength * l.radius },
                                                 phi, l.cx, l.cy)
                        .createPathWithRoundedCorners (pointerCorner));

        if (hover)
            LookShapes::strokeFitted (g, frames.getFramePath(),
                                      { 0.5f, 0.5f, atLeastZero (w - 1.0f), atLeastZero (h - 1.0f) }, true,
                                      bracketThickness, track.withAlpha (0.8f));
    }

    drawText (g, slider.getName(), face, l.text.translated (0, 1).toFloat(), captionSize, text,
              juce::Justification::centred);

    if (bipolar)
    {
        const auto band = endMarkBand (w, l);
        const auto font = WidgetLookFrame::fontWithPointHeight (*this, face, markPointHeight * (float) band.getHeight());
        // Faded beside the caption, yet still legible on the knob's ground.
        const auto colour = ReadableText::on (slider.findColour (juce::Slider::backgroundColourId), text.withAlpha (0.6f));
        WidgetLookFrame::drawFittedText (g, "-", band, font, colour, juce::Justification::centredLeft,
                                         minimumHorizontalScale);
        WidgetLookFrame::drawFittedText (g, "+", band, font, colour, juce::Justification::centredRight,
                                         minimumHorizontalScale);
    }
}
