/*
 * Paints a slider as a flat number box, in layers from back to front: background, text-box fill,
 * optional value bar, value text, frame. The options come from the slider's own properties and
 * colours at each paint, so one instance can serve several sliders. The bar and text need an
 * enabled slider, while the frame is drawn in either state.
 */
#include "gui/lookandfeel/ZuCLAF_ArpNumbBox.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

void ZuCLAF_ArpNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float,
                                          float, juce::Slider& s)
{
    const auto w = s.getWidth(), h = s.getHeight();
    const juce::Rectangle<float> box { 1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2) };

    g.fillAll (s.findColour (juce::Slider::backgroundColourId));
    g.setColour (s.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillRect (box);

    const auto enabled = s.isEnabled();
    if (enabled && WidgetLookFrame::readInt (s, "barflag", 0) > 0)
    {
        // A bar never reaches past the box: an unset or non-positive maximum counts as 1, and the
        // ratio is held within the bar's own range.
        auto maxval = WidgetLookFrame::readDouble (s, "maxval", 1.0);
        // The negated test also catches NaN, which a plain "maxval <= 0.0" would let through to
        // the division.
        if (! (maxval > 0.0))
            maxval = 1.0;
        auto ratio = (float) (s.getValue() / maxval);
        // jlimit would pass NaN on unchanged. An infinite ratio also becomes 0, so it gives no bar
        // rather than a full one.
        if (! std::isfinite (ratio))
            ratio = 0.0f;
        ratio = juce::jlimit (-1.0f, 1.0f, ratio);

        // The bar is sized from the area passed in, the box and text from the whole component, so
        // they line up only when the two sizes agree. With width 42 and ratio 0.75 the bar from
        // the left is 30 pixels wide.
        const auto bw = (float) juce::jmax (0, width - 2), bh = (float) juce::jmax (0, height - 2);
        juce::Rectangle<float> bar;

        if (WidgetLookFrame::readInt (s, "bipolar", 0) <= 0)
            bar = { 1.0f, 1.0f, juce::jmax (bw * ratio, 0.0f), bh };
        else if (ratio != 0.0f)
        {
            const auto xc = 1.0f + bw / 2.0f;
            const auto xv = bw * (1.0f + ratio) / 2.0f;
            bar = { juce::jmin (xv, xc), 1.0f, std::abs (xv - xc), bh };
        }

        if (! bar.isEmpty())
        {
            const auto thumb = s.findColour (juce::Slider::thumbColourId);
            g.setColour (thumb);
            g.fillRect (bar);
            g.setColour (thumb.brighter (1.2f));
            g.drawRect (bar, 0.5f);
        }
    }

    if (enabled)
        WidgetLookFrame::drawFittedText (g, s.getTextFromValue (s.getValue()), s.getLocalBounds(),
                                         WidgetLookFrame::font (*this, "Medium",
                                                                WidgetLookFrame::readFloat (s, "fontsize", 0.6f)
                                                                    * (float) h),
                                         s.findColour (juce::Slider::textBoxTextColourId),
                                         juce::Justification::centred, 0.3f);

    if (WidgetLookFrame::isHovered (s))
    {
        g.setColour (s.findColour (juce::Slider::textBoxHighlightColourId).withAlpha (0.7f));
        g.drawRect (box, 2.0f);
    }
    else
    {
        g.setColour (s.findColour (juce::Slider::textBoxBackgroundColourId));
        g.drawRect (box, 1.0f);
    }
}
