/*
 * Paints a rotary knob with a ring track, a value arc, a pointer on a disc and text beneath.
 * drawRotarySlider first gets its sizes from layout, then paints from back to front: centre
 * marker, dim track, disc and pointer, value arc, and last the texts and end marks. layout,
 * valueArc and endMarkBand only calculate, and they turn bad numbers into empty shapes. An
 * inactive slider keeps its track, disc and pointer but loses the marker and value arc, and shows
 * dashes in place of its name and value.
 */
#include "gui/lookandfeel/ZuCLAF_FlatKnob.h"

#include "gui/lookandfeel/KnobArcGeometry.h"
#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float inset = 2.0f;
constexpr float trackRadiusFactor = 0.9f;
constexpr float strokeFactor = 0.108f;       // of the width argument
constexpr float discInsetFactor = 0.21f;     // of the width
constexpr float pointerHalfWidth = 0.12f;    // of r
constexpr float pointerTop = -0.33f;         // of r
constexpr float pointerLength = 0.65f;       // of r
constexpr float pointerCorner = 4.0f;
constexpr float textBottomFactor = 0.98f;    // of the height
constexpr float defaultFontSize = 0.58f;
constexpr float minimumHorizontalScale = 0.5f;
constexpr auto textFace = "Medium";
constexpr auto markFace = "SemiBold";
constexpr auto unassigned = "----";

// NaN and infinity become 0 as well as negatives, because converting such a value to int, as
// layout does, is undefined.
float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }

juce::PathStrokeType arcStroke (float thickness)
{
    // Rounded ends reach half the stroke past the arc's angles, so neighbouring arcs need a gap
    // wider than one stroke to look separate.
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

ZuCLAF_FlatKnob::Layout ZuCLAF_FlatKnob::layout (float w, float h, float width, float textYFactor)
{
    w = atLeastZero (w);
    h = atLeastZero (h);
    // A 50 x 70 widget with a width argument of 50 and a text factor of 1 gives side 50, bottom
    // 68, text from 50 with height 18, radius 23, track radius 20.7, stroke 5.4 and a disc of 46.8
    // - 2 x 10 = 26.8.
    const auto side = (int) juce::jmin (w, h);
    const auto bottom = (int) (textBottomFactor * h);
    // A factor large enough to push the text below the widget leaves a text area of no height.
    const auto textStart = std::isfinite (textYFactor)
                               ? (int) juce::jlimit (0.0f, (float) bottom, textYFactor * (float) side)
                               : 0;
    const auto d = atLeastZero ((float) side - 2.0f * inset);
    const auto r = d / 2.0f;
    const auto stroke = atLeastZero (strokeFactor * width);
    const auto discInset = (float) juce::jmax ((int) (discInsetFactor * w), 1);
    // The track's stroked outline spans 2R plus the stroke across its middle.
    const auto trackWidth = 2.0f * trackRadiusFactor * r + stroke;

    // The centre is measured from the top left, so in a wide widget the knob stays at the left.
    // The disc's inset grows with the width but the ring with the shorter side: at 210 x 50 the
    // disc would be 64.08 - 88, which is held at 0.
    return { side, juce::jmin (textStart, bottom), juce::jmax (bottom - textStart, 0),
             inset + r, inset + r, r, trackRadiusFactor * r, stroke,
             atLeastZero (trackWidth - 2.0f * discInset) };
}

std::optional<std::pair<double, double>> ZuCLAF_FlatKnob::valueArc (float proportion, float rotaryStart,
                                                                    float rotaryEnd, bool bipolar)
{
    const auto phi = KnobArcGeometry::valueAngle (proportion, rotaryStart, rotaryEnd);

    // A one-sided knob fills from the start angle up to the pointer's angle.
    if (! bipolar)
        return std::make_pair ((double) rotaryStart, phi);

    // A two-sided knob measures from angle 0 at the top, which presumes a rotary range symmetric
    // about it. With -2.4 to 2.4, a proportion of 0.75 gives v = 0.25 x 4.8 = 1.2, and the arc
    // runs from deadZone to 1.2.
    const auto p = std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.5f;
    const auto v = ((double) p - 0.5) * ((double) rotaryEnd - (double) rotaryStart);

    if (p < 0.5f && v < -deadZone)
        return std::make_pair (-deadZone, v);

    if (p > 0.5f && v > deadZone)
        return std::make_pair (deadZone, v);

    // At the centre, inside the dead zone or for a proportion that is not finite there is no arc,
    // and the caller has to test for that.
    return std::nullopt;
}

juce::Rectangle<int> ZuCLAF_FlatKnob::endMarkBand (float w, float diameter)
{
    const auto d = atLeastZero (diameter);
    // For a diameter of 46, e = 46 - 2 x 4 = 38, lower = 38 + 3 = 41 and upper = 32, giving a band
    // 9 high at y = 32. A diameter of 0 gives an empty band.
    const auto e = (int) juce::jmax (d - 2.0f * (float) (int) (0.09f * d), 0.0f);
    const auto lower = e + (int) (0.1f * (float) e);
    const auto upper = (int) (0.85f * (float) e);

    return { 0, juce::jmin (lower, upper), (int) atLeastZero (w), juce::jmax (lower - upper, 0) };
}

void ZuCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int,
                                        float sliderPosProportional, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider& slider)
{
    // Layout uses the slider's full size, not the area passed in; of that area only the width is
    // used, for the stroke.
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto l = layout (w, h, (float) width, WidgetLookFrame::readFloat (slider, "textyfactor", 1.0f));
    const auto active = KnobArcGeometry::isActive (slider);
    const auto hover = WidgetLookFrame::isHovered (slider) && slider.isEnabled();
    const auto bipolar = WidgetLookFrame::readInt (slider, "centerFlag", 0) == 1;
    const auto proportion = std::isfinite (sliderPosProportional) ? sliderPosProportional : 0.0f;
    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    if (active && bipolar)
    {
        juce::Path marker;
        marker.addTriangle (0.43f * w, 0.01f * h, 0.57f * w, 0.01f * h, l.cx, 0.05f * h);
        // The comparison is exact, so the marker has its full colour at precisely 0.5 and is
        // darker for even a slight offset.
        g.setColour (proportion == 0.5f ? track : track.darker (0.6f));
        g.fillPath (marker);
    }

    // The dim track runs between fixed class angles, while the value arc and pointer follow the
    // slider's rotary angles, so the two ranges have to agree. A two-sided knob leaves a gap at
    // the top between its two arcs.
    if (bipolar)
    {
        LookShapes::strokeArc (g, l.cx, l.cy, l.trackRadius, trackStart, splitLeftEnd,
                               arcStroke (l.stroke), track.withAlpha (0.2f));
        LookShapes::strokeArc (g, l.cx, l.cy, l.trackRadius, splitRightStart, trackEnd,
                               arcStroke (l.stroke), track.withAlpha (0.2f));
    }
    else
    {
        LookShapes::strokeArc (g, l.cx, l.cy, l.trackRadius, trackStart, trackEnd,
                               arcStroke (l.stroke), track.withAlpha (0.2f));
    }

    const auto phi = (float) KnobArcGeometry::valueAngle (proportion, rotaryStartAngle, rotaryEndAngle);
    juce::Path pointer;

    if (l.radius > 0.0f)
    {
        // The pointer is built upright around the origin: for a radius of 23 it spans y from -7.59
        // to 7.36 and is 5.52 wide.
        pointer.addRoundedRectangle (-pointerHalfWidth * l.radius, pointerTop * l.radius,
                                     2.0f * pointerHalfWidth * l.radius, pointerLength * l.radius,
                                     pointerCorner);
        // Rotation has to come before the move, or the pointer would swing around the widget's
        // corner instead of the knob's centre. With no radius the path stays empty and later draws
        // nothing.
        pointer.applyTransform (juce::AffineTransform::rotation (phi).translated (l.cx, l.cy));
    }

    const juce::Rectangle<float> discArea (l.cx - l.discDiameter / 2.0f, l.cy - l.discDiameter / 2.0f,
                                           l.discDiameter, l.discDiameter);

    // Under the mouse the disc is filled and the pointer painted over it in the background colour,
    // so fill order matters; otherwise both are faint outlines.
    if (active && hover)
    {
        g.setColour (track.withAlpha (0.7f));
        g.fillEllipse (discArea);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.fillPath (pointer);
    }
    else
    {
        g.setColour (track.withAlpha (0.15f));
        if (! discArea.isEmpty())
            g.drawEllipse (discArea, 1.0f);
        g.strokePath (pointer, juce::PathStrokeType (1.0f));
    }

    // The solid arc lies on the dim track with the same radius and stroke, so it has to be drawn
    // after it.
    if (active)
        if (const auto arc = valueArc (proportion, rotaryStartAngle, rotaryEndAngle, bipolar))
            LookShapes::strokeArc (g, l.cx, l.cy, l.trackRadius, arc->first, arc->second,
                                   arcStroke (l.stroke), track);

    auto captionHeight = l.textHeight;

    // The value line takes its height from the bottom of the text area and the caption keeps the
    // rest, so this has to run before the caption's font is sized. If the value took 8 of 18
    // pixels, the caption would get 10.
    if (WidgetLookFrame::readInt (slider, "valDispFlag", 0) == 1)
    {
        const auto v = valueLineHeight (l.textHeight);
        captionHeight = l.textHeight - v;
        const auto font = WidgetLookFrame::fontWithPointHeight (
            *this, textFace, WidgetLookFrame::readFloat (slider, "fontsize2", defaultFontSize) * (float) v);
        WidgetLookFrame::drawFittedText (g, active ? slider.getTextFromValue (slider.getValue()) : unassigned,
                                         { 0, l.textTop + captionHeight, l.side, v }, font,
                                         text.withAlpha (0.7f), juce::Justification::centred,
                                         minimumHorizontalScale);
    }

    const auto captionFont = WidgetLookFrame::fontWithPointHeight (
        *this, textFace, WidgetLookFrame::readFloat (slider, "fontsize", defaultFontSize) * (float) captionHeight);
    WidgetLookFrame::drawFittedText (g, active ? slider.getName() : juce::String (unassigned),
                                     { 0, l.textTop, l.side, captionHeight }, captionFont, text,
                                     juce::Justification::centred, minimumHorizontalScale);

    // The end marks give way while the mouse is over the knob. Both share one band, with "-" at
    // its left end and "+" at its right.
    if (bipolar && active && ! hover)
    {
        const auto band = endMarkBand (w, 2.0f * l.radius);
        const auto font = WidgetLookFrame::fontWithPointHeight (*this, markFace, 1.1f * (float) band.getHeight());
        WidgetLookFrame::drawFittedText (g, "-", band, font, text, juce::Justification::centredLeft,
                                         minimumHorizontalScale);
        WidgetLookFrame::drawFittedText (g, "+", band, font, text, juce::Justification::centredRight,
                                         minimumHorizontalScale);
    }
}
