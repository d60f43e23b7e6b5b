/*
 * Computes where the parts of a modulatable knob go and paints its rim and rings. paintState()
 * gathers size, frame, value angle and flags from the slider once per paint; drawRimAndRings()
 * takes that result, strokes the rim and hands active knobs to drawRings(). There each slot's
 * depth, polarity and colour are read from slider properties, ringArcs() turns them into angles,
 * and the arcs are stroked. The functions above drawRings() work on their arguments alone, and no
 * state is kept between paints.
 */
#include "gui/lookandfeel/KnobArcGeometry.h"

#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float rimInset = 2.0f;
constexpr float radiusFactor = 0.475f;            // R of the usable square's side
constexpr float tallWidgetDrop = 0.04f;           // of the height, when the widget is not wide
constexpr float pointerLengthFactor = 0.53f;
constexpr float pointerWidthFactor = 0.23f;
constexpr float pointerOuterFactor = 0.57f;
// This is 288 degrees, more than the knob's 270, so a depth of 0.9375 already sweeps the whole arc
// from one end and clampToArc() cuts off the rest.
constexpr double fullDepthSpan = 1.6 * juce::MathConstants<double>::pi;
constexpr float threeRingThickness = 0.03f;
constexpr float twoRingThickness = 0.043f;
// The first row is for twoRings, the second for threeRings. In the first, slots 2 and 3 share the
// radius 0.76.
constexpr float ringRadii[2][3] = { { 0.9f, 0.76f, 0.76f }, { 0.938f, 0.85f, 0.76f } };
constexpr float darkerAmount = 0.55f;
constexpr float brighterAmount = 0.05f;
constexpr auto defaultRingColour = "0xff202020";
constexpr int slotCount = 3;

float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }

double clampToArc (double angle)
{
    return juce::jlimit (KnobArcGeometry::arcStart, KnobArcGeometry::arcEnd, angle);
}
} // namespace

// For 60 x 84 the usable side is 56, so R is 26.6 and cx is 30. The widget is not wider than high,
// so it drops by 3.36 and cy is 31.96. The caption gets 84 - 3 - 67 = 14 pixels, each share being
// truncated on its own. A square widget also takes the drop.
KnobArcGeometry::Frame KnobArcGeometry::frame (float w, float h)
{
    const auto usableWidth = atLeastZero (w - 2.0f * rimInset);
    const auto side = atLeastZero (juce::jmin (w, h) - 2.0f * rimInset);
    const auto radius = radiusFactor * side;
    const auto drop = w <= h ? tallWidgetDrop * h : 0.0f;
    const auto height = juce::jmax (h, 0.0f);
    const auto caption = (int) height - (int) (0.04f * height) - (int) (0.8f * height);

    return { rimInset + usableWidth / 2.0f, rimInset + radius + drop, radius,
             pointerLengthFactor * radius, pointerWidthFactor * radius, juce::jmax (caption, 0) };
}

double KnobArcGeometry::valueAngle (float proportion, float rotaryStart, float rotaryEnd)
{
    const auto p = std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.0f;
    // With the slider running from 1.25 pi to 2.75 pi, a proportion of 0.5 gives 2 pi, which is
    // twelve o'clock. Angles past 2 pi are normal here and must not be wrapped, or clampToArc()
    // would move them to the wrong end.
    return (double) rotaryStart + (double) p * ((double) rotaryEnd - (double) rotaryStart);
}

KnobArcGeometry::Layout KnobArcGeometry::layout (int isThreeMod, double thirdDepth)
{
    return isThreeMod == 1 && thirdDepth != 0.0 ? Layout::threeRings : Layout::twoRings;
}

float KnobArcGeometry::ringThickness (Layout l, float width)
{
    const auto factor = l == Layout::threeRings ? threeRingThickness : twoRingThickness;
    // A width of 60 gives 1.8 pixels for three rings and 2.58 for two; at a width of 20 both would
    // fall below 1 and are held there.
    return juce::jmax (factor * atLeastZero (width), 1.0f);
}

float KnobArcGeometry::ringRadiusFactor (int slot, Layout l)
{
    // Slots count from 1 and the table from 0. A slot outside 1 to 3 is held at the nearest, so
    // the index stays inside the row.
    return ringRadii[l == Layout::threeRings ? 1 : 0][juce::jlimit (1, slotCount, slot) - 1];
}

KnobArcGeometry::RingArcs KnobArcGeometry::ringArcs (double theta, double depth, bool bipolarSource)
{
    RingArcs result;

    if (depth == 0.0 || ! std::isfinite (depth) || ! std::isfinite (theta))
        return result;

    // From theta = 2 pi, a depth of 0.25 spans 0.4 pi: a unipolar source ends at 2.4 pi, a bipolar
    // one at 1.6 pi and 2.4 pi. A depth of 0.5 would reach 2.8 pi and is held at 2.75 pi. A
    // negative depth makes the span negative, so the bipolar arcs swap sides and the darker one
    // runs clockwise.
    const auto span = fullDepthSpan * (double) (float) juce::jlimit (-1.0, 1.0, depth);

    if (bipolarSource)
    {
        result.arcs[0] = { theta, clampToArc (theta - span), Shade::darker };
        result.arcs[1] = { theta, clampToArc (theta + span), Shade::brighter };
        result.count = 2;
    }
    else
    {
        result.arcs[0] = { theta, clampToArc (theta + span), Shade::plain };
        result.count = 1;
    }

    return result;
}

juce::Colour KnobArcGeometry::shaded (juce::Colour c, Shade s)
{
    switch (s)
    {
        case Shade::darker:   return c.darker (darkerAmount);
        case Shade::brighter: return c.brighter (brighterAmount);
        case Shade::plain:    break;
    }
    return c;
}

int KnobArcGeometry::captionTop (float h, float bodyBottom, float bodyFactor, int extra)
{
    const auto body = bodyFactor * bodyBottom;
    // With h = 100 and a body of 80, half the remaining 20 is 10 and the top is 90 before extra is
    // added.
    return (int) ((float) (int) (0.5f * (h - body)) + body) + extra;
}

juce::Rectangle<int> KnobArcGeometry::lowerEndLabelBand (float w, float h)
{
    // 60 x 84 gives x = 3, top = 61 and bottom = 75, so a band of 54 x 14.
    const auto width = juce::jmax (w, 0.0f);
    const auto height = juce::jmax (h, 0.0f);
    const auto x = (int) (0.05f * width);
    const auto top = (int) (0.73f * height);
    const auto bottom = (int) (0.9f * height);

    return { x, juce::jmin (top, bottom), juce::jmax ((int) width - 2 * x, 0), juce::jmax (bottom - top, 0) };
}

KnobArcGeometry::EndLabels KnobArcGeometry::endLabels (float w, float h, const Frame& f,
                                                       const juce::String& name)
{
    if (name == "PW")
        return { lowerEndLabelBand (w, h), "10", "90", 0.9f };

    const auto width = juce::jmax (w, 0.0f);
    const auto x = (int) (0.05f * width);
    // The band's top and height come from the width and the radius, not from h. For the 60 x 84
    // knob, span is 56 - 9.58 = 46.42, which puts the band at 45 with a height of 10.
    const auto span = atLeastZero (atLeastZero (width - 2.0f * rimInset) - 0.18f * 2.0f * f.radius);
    const juce::Rectangle<int> area (x, (int) (0.98f * span), juce::jmax ((int) width - 2 * x, 0),
                                     (int) (0.225f * span));

    if (name == "Pan")
        return { area, "L", "R", 0.95f };

    return { area, "-", "+", 1.4f };
}

bool KnobArcGeometry::isActive (const juce::Slider& s)
{
    return s.isEnabled() && s.getName() != unassignedName;
}

juce::Path KnobArcGeometry::pointer (const Frame& f, double theta)
{
    // Built upright around the origin, where negative y points up and matches angle 0, then turned
    // and placed on the knob's centre.
    return LookShapes::turnedRectangle ({ -f.pointerWidth / 2.0f, -pointerOuterFactor * f.radius,
                                          f.pointerWidth, f.pointerLength },
                                        (float) theta, f.cx, f.cy);
}

void KnobArcGeometry::drawRings (juce::Graphics& g, const juce::Slider& s, const Frame& f,
                                 double theta, float width)
{
    // Static, so the identifiers are looked up in JUCE's string pool once and not at every paint.
    static const juce::Identifier depthKeys[slotCount] = { "Mod1", "Mod2", "Mod3" };
    static const juce::Identifier polarityKeys[slotCount] = { "polindex1", "polindex2", "polindex3" };
    static const juce::Identifier colourKeys[slotCount] = { "mod1trkcolor", "mod2trkcolor",
                                                            "mod3trkcolor" };

    // Chosen once before the loop, so all slots use radii and thickness of the same layout.
    const auto l = layout (WidgetLookFrame::readInt (s, "isThreeMod", 0),
                           WidgetLookFrame::readDouble (s, depthKeys[2], 0.0));
    const juce::PathStrokeType stroke (ringThickness (l, width));

    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto arcs = ringArcs (theta, WidgetLookFrame::readDouble (s, depthKeys[slot - 1], 0.0),
                                    WidgetLookFrame::readInt (s, polarityKeys[slot - 1], 0) == 1);
        const auto colour = WidgetLookFrame::readColour (s, colourKeys[slot - 1], defaultRingColour);
        const auto radius = ringRadiusFactor (slot, l) * f.radius;

        // A slot without depth has a count of 0 and draws nothing. Later slots paint over earlier
        // ones.
        for (int i = 0; i < arcs.count; ++i)
            LookShapes::strokeArc (g, f.cx, f.cy, radius, arcs.arcs[(size_t) i].from,
                                   arcs.arcs[(size_t) i].to, stroke,
                                   shaded (colour, arcs.arcs[(size_t) i].shade));
    }
}

KnobArcGeometry::PaintState KnobArcGeometry::paintState (const juce::Slider& slider, float proportion,
                                                         float rotaryStart, float rotaryEnd)
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    // The values must follow the member order of PaintState; swapping two of the flags would still
    // compile. hover asks only for an enabled knob, so an unassigned one can be hovered without
    // being active.
    return { w, h, frame (w, h), valueAngle (proportion, rotaryStart, rotaryEnd), isActive (slider),
             WidgetLookFrame::isHovered (slider) && slider.isEnabled(),
             WidgetLookFrame::readInt (slider, "iscenter", 0) != 0 };
}

void KnobArcGeometry::drawRimAndRings (juce::Graphics& g, const juce::Slider& slider, const PaintState& p, float width)
{
    // The rim uses the fixed arc, not the slider's rotary range, and is stroked first so that the
    // rings lie on top.
    LookShapes::strokeArc (g, p.f.cx, p.f.cy, p.f.radius, arcStart, arcEnd, juce::PathStrokeType (1.0f),
                           slider.findColour (juce::Slider::rotarySliderOutlineColourId));

    if (p.active)
        drawRings (g, slider, p.f, p.theta, width);
}
