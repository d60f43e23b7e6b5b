/*
 * Works out the geometry first, then paints from back to front: background, centre mark, two arcs,
 * body and pointer, value, name, and the "-" and "+" marks. The knob is sized by the slider's
 * smaller side and sits at the top left, with the text below it; the area passed in by the caller
 * is ignored. A slider that is disabled or named "----" counts as inactive: it gets a plain body
 * without a pointer, and dashes for its texts.
 */
#include "gui/lookandfeel/ZuCLAF_MidiFxKnob.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
const juce::Colour bodyActive { 0xff2d2d1f };
const juce::Colour bodyInactive { 0xff454545 };
const juce::Colour pointerFill { 0xffeaeae1 };

void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float width,
                juce::PathStrokeType::JointStyle joint, juce::Colour colour)
{
    if (radius <= 0.0f)
        return;
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (width, joint, juce::PathStrokeType::butt));
}
} // namespace

void ZuCLAF_MidiFxKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& s)
{
    const auto w = s.getWidth(), h = s.getHeight();
    const auto name = s.getName();
    const auto enabled = s.isEnabled();
    const auto active = enabled && name != "----";
    const auto hover = enabled && WidgetLookFrame::isHovered (s);
    // A NaN or infinite position counts as the start of the range; the angle then runs linearly,
    // so 0.5 points midway between the two rotary angles.
    const auto pos = std::isfinite (sliderPos) ? juce::jlimit (0.0f, 1.0f, sliderPos) : 0.0f;
    const auto angle = rotaryStartAngle + pos * (rotaryEndAngle - rotaryStartAngle);
    const auto centreMarked = WidgetLookFrame::readInt (s, "centerFlag", 0) == 1;
    const auto textColour = s.findColour (juce::Slider::textBoxTextColourId);

    const auto size = juce::jmax (0, juce::jmin (w, h));
    const auto d = juce::jmax (size - 4, 0);
    // A size of 45 gives d = 41 and r = 20.5, but the integer d / 2 puts the centre at 22, on a
    // whole pixel.
    const auto r = (float) d / 2.0f;
    const auto cx = (float) (d / 2 + 2), cy = (float) (d / 2 + 2);

    // For a 40 by 60 slider and a factor of 1, a is 40 and b is 58, so the text gets 18 pixels. In
    // a 40 by 40 slider b is 39, above a, and no height is left for text.
    const auto a = (int) ((float) size * WidgetLookFrame::readFloat (s, "textyfactor", 1.0f));
    const auto b = (int) (0.98f * (float) h);
    const auto textTop = juce::jmin (a, b);
    const auto textH = juce::jmax (b - a, 0);
    auto nameH = textH, valueH = 0, valueTop = textTop + textH;
    const auto showsValue = WidgetLookFrame::readInt (s, "valDispFlag", 0) == 1;
    if (showsValue)
    {
        // The value takes the lower half, rounded down, so with 17 pixels it gets 8 and the name
        // 9.
        valueH = juce::jmin ((int) (0.5f * (float) textH), textH);
        valueTop = textTop + textH - valueH;
        nameH = textH - valueH;
    }

    g.fillAll (s.findColour (juce::Slider::backgroundColourId));

    if (centreMarked)
    {
        g.setColour (textColour.withAlpha (0.5f));
        g.drawLine ((float) w / 2.0f, 0.0f, (float) w / 2.0f, 0.3f * (float) h, 1.0f);
    }

    // The arcs take their ends from arcStart and arcEnd, not from the rotary angles that turn the
    // pointer, so changing the slider's rotary range moves the pointer but not the arcs.
    const auto from = (float) (arcStart * juce::MathConstants<double>::pi);
    const auto to = (float) (arcEnd * juce::MathConstants<double>::pi);
    strokeArc (g, cx, cy, 0.75f * r, from, to, 3.0f, juce::PathStrokeType::mitered,
               WidgetLookFrame::readColour (s, "thumboutlinecolor", "0xff383838"));
    strokeArc (g, cx, cy, 0.95f * r, from, to, 1.0f, juce::PathStrokeType::mitered,
               s.findColour (juce::Slider::rotarySliderOutlineColourId));

    if (r > 0.0f)
    {
        const auto body = 0.7f * r;
        g.setColour (active ? bodyActive : bodyInactive);
        g.fillEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body);

        if (active)
        {
            // The cap is smaller than the body, 0.595 of r against 0.7, so a ring of the dark body
            // colour stays visible around it.
            const auto inner = 0.85f * body;
            const auto thumb = s.findColour (juce::Slider::thumbColourId);
            g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), cx, cy - inner,
                                                     thumb.darker (0.55f), cx, cy + inner, false));
            g.fillEllipse (cx - inner, cy - inner, 2.0f * inner, 2.0f * inner);

            juce::Path pointer;
            // Built upright around the origin: with r = 18 it reaches from 11.34 to 1.44 above it.
            // The rotation must come before the translation, or the pointer would swing around the
            // component's corner instead of the knob's centre.
            pointer.addRoundedRectangle (-0.13f * r, -0.63f * r, 0.26f * r, 0.55f * r, 2.0f);
            pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));
            g.setColour (pointerFill);
            g.fillPath (pointer);
            g.setColour (bodyActive);
            g.strokePath (pointer, juce::PathStrokeType (1.0f));
        }
    }

    if (showsValue)
        WidgetLookFrame::drawFittedText (g, active ? s.getTextFromValue (s.getValue()) : juce::String ("----"),
                                         { 0, valueTop, size, valueH },
                                         WidgetLookFrame::fontWithPointHeight (
                                             *this, "Medium",
                                             WidgetLookFrame::readFloat (s, "fontsize2", 0.58f) * (float) valueH),
                                         textColour.withAlpha (0.7f), juce::Justification::centred, 0.3f);

    WidgetLookFrame::drawFittedText (g, active ? name : juce::String ("----"), { 0, textTop, size, nameH },
                                     WidgetLookFrame::fontWithPointHeight (
                                         *this, "Medium",
                                         WidgetLookFrame::readFloat (s, "fontsize", 0.58f) * (float) nameH),
                                     textColour, juce::Justification::centred, 0.5f);

    // The marks give way while the mouse is over the knob.
    if (centreMarked && active && ! hover)
    {
        // For d = 56, sz is 46, low is 50 and high is 39, so the row is 11 pixels high starting at
        // 39. It spans the full slider width, which puts the marks at the component's edges even
        // when the knob is narrower.
        const auto sz = juce::jmax (d - 2 * (int) (0.09f * (float) d), 0);
        const auto low = sz + (int) (0.1f * (float) sz), high = (int) (0.85f * (float) sz);
        const juce::Rectangle<int> row { 0, juce::jmin (low, high), w, juce::jmax (low - high, 0) };
        const auto font = WidgetLookFrame::fontWithPointHeight (*this, "Medium", 1.1f * (float) row.getHeight());
        WidgetLookFrame::drawFittedText (g, "-", row, font, textColour.withAlpha (0.7f),
                                         juce::Justification::centredLeft, 0.5f);
        WidgetLookFrame::drawFittedText (g, "+", row, font, textColour.withAlpha (0.7f),
                                         juce::Justification::centredRight, 0.5f);
    }
}
