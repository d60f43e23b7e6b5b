/*
 * Paints slider number boxes with an optional value bar, and works out the bar's geometry in
 * functions that need no graphics context. A value goes through ratio to become a share of its
 * range, then through leftBarWidth or centredBar to become pixels. boxBarWidth does this for
 * paintBox and namedBar for paintNamedBox. An empty optional or a zero width means that no bar is
 * drawn. Both painters work from back to front, skip bar and text while the slider is disabled,
 * and finish with drawOutline so that the outline stays on top.
 */
#include "gui/lookandfeel/NumberBoxBar.h"

#include "gui/foundation/ReadableText.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

std::optional<double> NumberBoxBar::ratio (double value, double maxValue)
{
    return ratio (value, 0.0, maxValue);
}

std::optional<double> NumberBoxBar::ratio (double value, double minValue, double maxValue)
{
    // The subtraction can itself overflow, so the range is tested as well as the value. A negative
    // range is accepted. For example, value 5 in 1..9 gives 4 / 8 = 0.5.
    const auto range = maxValue - minValue;

    if (range == 0.0 || ! std::isfinite (range) || ! std::isfinite (value))
        return std::nullopt;

    const auto r = (value - minValue) / range;
    // A finite value over a tiny range can still overflow in the division, so the result is tested
    // again.
    return std::isfinite (r) ? std::optional<double> (r) : std::nullopt;
}

// Multiplies in double and narrows afterwards. An infinite width goes to the limit when positive
// and to 0 when negative; NaN also gives 0, because its comparison with zero is false. Raising a
// negative limit to 0 keeps the bounds given to jlimit in order.
float NumberBoxBar::leftBarWidth (double r, float inner, float limit)
{
    const auto width = (float) ((double) inner * r);
    return std::isfinite (width) ? juce::jlimit (0.0f, juce::jmax (limit, 0.0f), width)
                                 : (width > 0.0f ? juce::jmax (limit, 0.0f) : 0.0f);
}

std::optional<juce::Range<float>> NumberBoxBar::centredBar (double position, float inner, float limit)
{
    // Exactly 0.5 would give a bar of no length, so it counts as no bar.
    if (position == 0.5 || ! std::isfinite (position))
        return std::nullopt;

    const auto bound = juce::jmax (limit, 0.0f);
    // The 1 added here and to the centre is the bar area's left offset. With inner 98 and limit
    // 100, position 0.75 gives p = 74.5 and c = 50, so the bar is (50, 74.5); position 0.25 gives
    // (25.5, 50).
    const auto p = juce::jlimit (0.0f, bound, (float) ((double) inner * position) + 1.0f);
    const auto c = juce::jlimit (0.0f, bound, 1.0f + inner / 2.0f);

    // Below the centre p is the smaller end, so the two are sorted to keep the start left of the
    // end.
    return juce::Range<float> (juce::jmin (p, c), juce::jmax (p, c));
}

void NumberBoxBar::drawOutline (juce::Graphics& g, const juce::Slider& slider, juce::Rectangle<float> box,
                                juce::Colour colour)
{
    // Unlike LookShapes::usable, this lets a box of zero width or height through; only negative or
    // non-finite ones are turned away.
    if (! box.isFinite() || box.getWidth() < 0.0f || box.getHeight() < 0.0f)
        return;

    const auto enabled = slider.isEnabled();
    juce::Path outline;
    outline.addRectangle (box);
    g.setColour (colour.withMultipliedAlpha (outlineAlpha (enabled)));
    g.strokePath (outline, juce::PathStrokeType (outlineThickness (enabled, WidgetLookFrame::isHovered (slider))));
}

float NumberBoxBar::boxBarWidth (Variant variant, double value, double minValue, double maxValue,
                                 bool bipolar, float width)
{
    const auto inner = juce::jmax (width - 1.0f, 0.0f);
    auto r = variant == Variant::withMinimum ? ratio (value, minValue, maxValue) : ratio (value, maxValue);

    // Moves -1..1 to 0..1, so the bar still grows from the left, with zero at half width. At width
    // 101, value -0.5 with maximum 1 becomes 0.25 and gives a bar of 25 pixels. withMinimum
    // ignores the bipolar flag, since its range already has a lower end.
    if (r && variant != Variant::withMinimum && bipolar)
        r = (1.0 + *r) * 0.5;

    // Past the maximum the bar runs on to the widget's right edge, as the paint clip would cut it.
    return r ? leftBarWidth (*r, inner, inner + 0.5f) : 0.0f;
}

void NumberBoxBar::paintBox (juce::Graphics& g, juce::Slider& slider, ZuCLAF_Base& look, int width,
                             int height, Variant variant)
{
    constexpr auto defaultLayer = "0x00202020";
    constexpr auto face = "Medium";
    constexpr float defaultFontSize = 0.6f;
    constexpr float squeezedTextScale = 0.3f;

    const auto w = juce::jmax ((float) width - 1.0f, 0.0f);
    const auto h = juce::jmax ((float) height - 1.0f, 0.0f);
    // The half-pixel offset centres a 1-pixel outline within the outermost row of pixels instead
    // of across the widget's edge.
    const juce::Rectangle<float> box (0.5f, 0.5f, w, h);

    if (variant != Variant::noBackground)
    {
        g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
        g.fillAll (WidgetLookFrame::readColour (slider, "bglayercolor", defaultLayer));
    }

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (box);

    if (slider.isEnabled())
    {
        const auto value = slider.getValue();

        // The bar is opt-in: without a "barflag" property the default of 0 leaves it out. The bar
        // is filled before the text, which must stay readable on top of it.
        if (WidgetLookFrame::readInt (slider, "barflag", 0) > 0)
        {
            const auto barWidth = boxBarWidth (variant, value, WidgetLookFrame::readDouble (slider, "minval", 0.0),
                                               WidgetLookFrame::readDouble (slider, "maxval", 1.0),
                                               WidgetLookFrame::readInt (slider, "bipolar", 0) > 0, (float) width);

            if (barWidth > 0.0f)
            {
                g.setColour (slider.findColour (juce::Slider::thumbColourId));
                g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, barWidth, h));
            }
        }

        const auto text = slider.getTextFromValue (value);
        // The value reads over the box and over its bar alike, in every scheme.
        const auto boxColour = slider.findColour (juce::Slider::trackColourId);
        const auto textColour = ReadableText::onBoth (boxColour, slider.findColour (juce::Slider::thumbColourId),
                                                      slider.findColour (juce::Slider::textBoxTextColourId));
        const auto size = WidgetLookFrame::readFloat (slider, "fontsize", defaultFontSize);
        const auto area = slider.getLocalBounds();

        // This branch passes an absolute font size, so the fraction is multiplied by the height
        // here: 0.6 in a 20-pixel-high box gives 12. The other branch hands over the fraction
        // itself.
        if (variant == Variant::withMinimum)
            WidgetLookFrame::drawFittedText (g, text, area,
                                             WidgetLookFrame::font (look, face, size * (float) area.getHeight()),
                                             textColour, juce::Justification::centred, squeezedTextScale);
        else
            look.drawText (g, text, face, area.toFloat(), size, textColour, juce::Justification::centred);
    }

    drawOutline (g, slider, box, slider.findColour (juce::Slider::textBoxOutlineColourId));
}

//==============================================================================
std::optional<juce::Range<float>> NumberBoxBar::namedBar (NamedVariant variant, double value, double rangeStart,
                                                          double maxValue, bool bipolar, bool displayBipolar,
                                                          float width)
{
    const auto inner = juce::jmax (width - 2.0f, 0.0f);
    const auto limit = juce::jmax (width, 0.0f);   // the widget's right edge
    // Only the maximum scales the value; rangeStart serves just for the comparison further down.
    const auto r = ratio (value, maxValue);

    if (! r)
        return std::nullopt;

    const auto centred = bipolar || (variant == NamedVariant::vectorXy && displayBipolar);

    // A bipolar ratio is moved from -1..1 to 0..1 before placing, while a unipolar one already is
    // a position. At width 100, a bipolar ratio of 0.5 becomes 0.75 and gives (50, 74.5). The
    // bipolar flag wins when both flags are set.
    if (centred)
        return centredBar (bipolar ? (1.0 + *r) / 2.0 : *r, inner, limit);

    // The name box reads its range start as "off" and shows no bar there.
    if (variant == NamedVariant::parameterName && value == rangeStart)
        return std::nullopt;

    // The bar starts at x = 1, so its length is limited to one less than the width. At width 100
    // the maximum gives (1, 99), and a value of twice the maximum stops at (1, 100).
    const auto barWidth = leftBarWidth (*r, inner, limit - 1.0f);
    return barWidth > 0.0f ? std::optional<juce::Range<float>> ({ 1.0f, 1.0f + barWidth }) : std::nullopt;
}

int NumberBoxBar::namedTextMargin (NamedVariant variant, int localWidth)
{
    const auto factor = variant == NamedVariant::vectorXy ? 0.11f : 0.03f;
    // The cast drops the fraction before the minimum applies. A width of 120 gives 13 for the XY
    // box and 3 for the name box; at 50 the name box's 1.5 becomes 1 and is raised to 2.
    return juce::jmax (2, (int) (factor * (float) juce::jmax (localWidth, 0)));
}

void NumberBoxBar::paintNamedBox (juce::Graphics& g, juce::Slider& slider, ZuCLAF_Base& look, int width,
                                  int height, NamedVariant variant)
{
    constexpr auto defaultFace = "Medium";
    constexpr float defaultFontSize = 0.6f;
    constexpr float xyTextScale = 0.3f;
    constexpr float barOutlineThickness = 0.5f;

    const auto w = (float) juce::jmax (width, 0);
    const auto h = (float) juce::jmax (height, 0);
    const juce::Rectangle<float> box (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    const auto xy = variant == NamedVariant::vectorXy;

    if (xy)
    {
        g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    }
    else
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        g.fillRect (box);
    }

    if (slider.isEnabled())
    {
        // Text is laid out from the slider's own bounds, while box and bar use the width and
        // height passed in, so callers need to keep the two in agreement.
        const auto local = slider.getLocalBounds();
        const auto margin = namedTextMargin (variant, local.getWidth());
        const juce::Rectangle<int> textArea (margin, 0, juce::jmax (local.getWidth() - 2 * margin, 0),
                                             local.getHeight());
        const auto value = slider.getValue();

        if (WidgetLookFrame::readInt (slider, "barflag", 0) > 0)
        {
            // The range start is the slider's own minimum, not a "minval" property as in paintBox.
            const auto bar = namedBar (variant, value, slider.getMinimum(),
                                       WidgetLookFrame::readDouble (slider, "maxval", 1.0),
                                       WidgetLookFrame::readInt (slider, "bipolar", 0) > 0,
                                       WidgetLookFrame::readInt (slider, "dispbipolar", 0) > 0, w);

            if (bar && ! bar->isEmpty())
            {
                const auto track = slider.findColour (juce::Slider::trackColourId);
                juce::Path shape;
                shape.addRectangle (bar->getStart(), 1.0f, bar->getLength(), juce::jmax (h - 2.0f, 0.0f));
                g.setColour (track);
                g.fillPath (shape);

                if (xy)
                {
                    g.setColour (track.brighter (1.2f));
                    g.strokePath (shape, juce::PathStrokeType (barOutlineThickness));
                }
            }
        }

        // Name and value read over the box and over its bar alike, in every scheme.
        const auto ground = slider.findColour (juce::Slider::backgroundColourId);
        const auto textColour = ReadableText::onBoth (ground, slider.findColour (juce::Slider::trackColourId),
                                                      slider.findColour (juce::Slider::textBoxTextColourId));
        const auto size = WidgetLookFrame::readFloat (slider, "fontsize", defaultFontSize);
        const auto name = slider.getName();
        const auto valueText = slider.getTextFromValue (value);
        // The XY box keeps the default face; only the name box honours a "fontface" property.
        const auto face = xy ? juce::String (defaultFace) : WidgetLookFrame::readText (slider, "fontface", defaultFace);
        const auto font = WidgetLookFrame::font (look, face, size * (float) local.getHeight());

        const auto draw = [&] (const juce::String& text, juce::Justification justification)
        {
            if (xy)
                WidgetLookFrame::drawFittedText (g, text, textArea, font, textColour, justification, xyTextScale);
            else
                look.drawText (g, text, face, textArea.toFloat(), size, textColour, justification);
        };

        if (name.isNotEmpty())
        {
            // Both texts get the same area, and only their justification sets them apart.
            draw (name, juce::Justification::centredLeft);
            draw (valueText, juce::Justification::centredRight);
        }
        else
        {
            draw (valueText, juce::Justification::centred);
        }
    }

    drawOutline (g, slider, box, slider.findColour (juce::Slider::textBoxOutlineColourId));
}
