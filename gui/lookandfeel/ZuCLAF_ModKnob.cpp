/*
 * Paints a small knob in one of three forms, picked afresh at each paint from the slider's
 * properties and enabled state: a lamp that ends the paint early, a source name with a wedge, or a
 * target icon. The static disc and wedge do the geometry from plain numbers, while
 * drawRotarySlider reads the slider, calls them and fills the result. The background goes down
 * first and the hover frame last, so the frame lies over the name or the icon.
 */
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"

#include "gui/lookandfeel/LookShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

#include <cmath>

namespace
{
constexpr float marginFactor = 0.05f;
constexpr float minimumMargin = 1.0f;
constexpr float smallestWedgeStart = 0.1f;   // radians off the top
constexpr float bipolarWedgeFactor = 0.8f;
constexpr float hoverStrokeFactor = 0.08f;
constexpr float textInsetFactor = 0.25f;
constexpr float defaultFontSize = 1.2f;
constexpr auto noSource = "-";
constexpr auto sourceFace = "Numb";

// Infinity would pass through jmax, so non-finite values are turned into 0 before they can reach
// the rectangles.
float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }
} // namespace

ZuCLAF_ModKnob::ZuCLAF_ModKnob()
{
    // sizeof yields the byte count only while svgModTarget is an array whose size is visible here;
    // through a pointer it would be the pointer's size.
    targetIcon.loadPathFromData (ZuIconData::svgModTarget, sizeof (ZuIconData::svgModTarget));
}

// A 60 x 40 slider gives a square of side 40 at x 10, a margin of 2 and a disc 36 across at (12,
// 2). Below a side of 20 the 1-pixel minimum margin takes over, and below 2 the disc is empty.
ZuCLAF_ModKnob::Disc ZuCLAF_ModKnob::disc (float w, float h)
{
    w = atLeastZero (w);
    h = atLeastZero (h);
    const auto side = juce::jmin (w, h);
    const auto square = w > h ? juce::Rectangle<float> ((w - h) / 2.0f, 0.0f, side, side)
                              : juce::Rectangle<float> (0.0f, (h - w) / 2.0f, side, side);
    const auto margin = juce::jmax (marginFactor * side, minimumMargin);
    const auto diameter = atLeastZero (side - 2.0f * margin);

    return { square, margin, { square.getX() + margin, square.getY() + margin, diameter, diameter } };
}

// With a span of 4.8 rad, a proportion of 0.75 gives an angle of 1.2: the unipolar wedge runs from
// 0.1 to 1.2, the bipolar one from -0.96 to 0.96.
ZuCLAF_ModKnob::Wedge ZuCLAF_ModKnob::wedge (float proportion, float rotaryStart, float rotaryEnd,
                                             bool bipolarSource, bool negativeValue)
{
    // A NaN or infinite proportion counts as the middle, which ends in an empty wedge.
    const auto p = std::isfinite (proportion) ? juce::jlimit (0.0f, 1.0f, proportion) : 0.5f;
    const auto angle = (rotaryEnd - rotaryStart) * (p - 0.5f);

    if (! std::isfinite (angle))
        return {};

    // Below the middle the angle is negative and the two ends merely swap, so the shape stays
    // symmetric; the direction comes from negativeValue alone. At exactly the middle both ends are
    // 0 and the wedge is empty.
    if (bipolarSource)
        return { -bipolarWedgeFactor * angle, bipolarWedgeFactor * angle, negativeValue };

    if (p < 0.5f)
        return { -smallestWedgeStart, angle, false };

    if (p > 0.5f)
        return { smallestWedgeStart, angle, false };

    return {};
}

void ZuCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPosProportional, float rotaryStartAngle,
                                       float rotaryEndAngle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto d = disc (w, h);
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    g.fillAll (background);

    // The lamp returns before the enabled and hover checks, so a lit knob looks the same when
    // disabled and gets no brackets.
    if (WidgetLookFrame::readInt (slider, "indicator", 0) >= 1)
    {
        g.setColour (juce::Colours::black);
        g.fillEllipse (d.disc);
        g.setColour (text.brighter (0.3f).withAlpha (0.8f));
        g.fillEllipse (d.disc.reduced (1.0f));
        return;
    }

    const auto enabled = slider.isEnabled();
    const auto source = WidgetLookFrame::readText (slider, "modsrc", noSource);

    // A missing "modsrc" reads as the same "-" that marks an empty slot, so both lead to the icon.
    if (source != noSource && enabled)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        g.fillEllipse (d.disc);

        const auto wedgeShape = wedge (sliderPosProportional, rotaryStartAngle, rotaryEndAngle,
                                       WidgetLookFrame::readInt (slider, "polindex", 0) != 0,
                                       slider.getValue() < 0.0);
        const auto cx = (float) x + 0.5f * (float) width;
        const auto cy = (float) y + 0.5f * (float) height;
        // The radius follows the slider's own size, the centre the bounds passed in. At a side of
        // 40 it is about 15.1, inside the disc's radius of 18.
        const auto rp = pieRadiusFactor * juce::jmin (w, h);

        if (! wedgeShape.empty() && rp > 0.0f)
        {
            juce::Path pie;
            pie.addPieSegment (cx - rp, cy - rp, 2.0f * rp, 2.0f * rp, wedgeShape.from, wedgeShape.to,
                               wedgeInnerProportion);
            pie.closeSubPath();

            // verticalFlip maps y to its argument minus y, so passing twice cy mirrors about the
            // centre line and not about the top of the slider.
            if (wedgeShape.mirrored)
                pie.applyTransform (juce::AffineTransform::verticalFlip (2.0f * cy));

            g.setColour (slider.findColour (juce::Slider::trackColourId)
                             .brighter (0.05f).withAlpha (0.9f).brighter (0.3f));
            g.fillPath (pie);
        }

        // Cut to whole pixels and taken from the width for both axes: a width of 30 gives 7, not
        // 7.5.
        const auto q = (int) (textInsetFactor * atLeastZero (w));
        drawText (g, source, sourceFace,
                  { (float) q, (float) q, atLeastZero (w - 2.0f * (float) q), atLeastZero (h - 2.0f * (float) q) },
                  WidgetLookFrame::readFloat (slider, "fontsize", defaultFontSize), text,
                  juce::Justification::centred);
    }
    else
    {
        const auto iconArea = d.disc.reduced (1.0f);
        auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);

        if (LookShapes::usable (iconArea))
        {
            // scaleToFit changes the path it is called on, so a copy is scaled and the member
            // stays as loaded for the next slider of another size.
            auto icon = targetIcon;
            icon.scaleToFit (iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(), true);

            if (enabled)
            {
                g.setColour (outline);
                g.fillPath (icon);
            }
            else
            {
                g.setColour (outline.darker (0.1f));
                g.strokePath (icon, juce::PathStrokeType (1.0f));
            }
        }
    }

    if (enabled && WidgetLookFrame::isHovered (slider))
        LookShapes::strokeFitted (g, frames->getModFramePath(), slider.getLocalBounds().toFloat(), true,
                                  juce::jmax (hoverStrokeFactor * (float) width, 1.0f),
                                  slider.findColour (juce::Slider::textBoxOutlineColourId).darker (0.5f));
}
