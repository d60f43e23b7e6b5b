/*
 * Paints a rotary slider as a flat box with an optional value bar. barBounds turns the slider's
 * value and properties into a rectangle, using maxValueOf for full scale, and drawRotarySlider
 * paints it between the fill and the text. An empty rectangle means no bar, whether it is switched
 * off or has no size.
 */
#include "gui/lookandfeel/ZuCLAF_RackFxNumbBox.h"

namespace
{
// A missing property reads as an empty string and so as 0, which leaves each flag off by default.
int intProperty (const juce::Component& c, const char* name)
{
    return c.getProperties()[name].toString().getIntValue();
}
}

double ZuCLAF_RackFxNumbBox::maxValueOf (const juce::Component& c)
{
    const auto& props = c.getProperties();
    const double v = props.contains ("maxval") ? props["maxval"].toString().getDoubleValue() : 1.0;
    // A full scale of 0 or less would divide by zero or flip the bar.
    return v > 0.0 ? v : 1.0;
}

juce::Rectangle<float> ZuCLAF_RackFxNumbBox::barBounds (const juce::Slider& slider, int width, int height)
{
    if (intProperty (slider, "barflag") <= 0)
        return {};

    const float bw = (float) juce::jmax (0, width - 2);
    const float bh = (float) juce::jmax (0, height - 2);
    const double maxVal = maxValueOf (slider);
    const double value = slider.getValue();
    // With a maxval of 1 and "dispbi" on, 0.25 becomes -0.5 and 0.5 becomes 0, the middle of a
    // bipolar bar.
    const double n = intProperty (slider, "dispbi") > 0 ? 2.0 * value / maxVal - 1.0 : value / maxVal;

    if (intProperty (slider, "bipolar") <= 0)
        return { 1.0f, 1.0f, juce::jmax (0.0f, (float) (bw * n)), bh };

    // Here c is the middle and e the value's end, both shifted by the one-pixel margin. In a box
    // 102 wide, n = -0.5 gives c = 51 and e = 26, a bar from 26 to 51; n = 0.5 gives one from 51
    // to 76.
    const float h = (float) ((1.0 + n) * 0.5);
    const float c = 0.5f * bw + 1.0f;
    const float e = bw * h + 1.0f;
    if (n < 0.0)
        return { e, 1.0f, juce::jmax (0.0f, c - e), bh };
    if (n > 0.0)
        return { c, 1.0f, juce::jmax (0.0f, e - c), bh };
    return {};
}

void ZuCLAF_RackFxNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                             juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    const juce::Rectangle<float> box { 0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f };
    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillRect (box);

    if (! slider.isEnabled())
        return;

    const auto bar = barBounds (slider, width, height);
    if (! bar.isEmpty())
    {
        const auto thumb = slider.findColour (juce::Slider::thumbColourId);
        g.setColour (thumb);
        g.fillRect (bar);
        g.setColour (thumb.brighter (1.2f));
        g.drawRect (bar, 0.5f);
    }

    const auto& props = slider.getProperties();
    const float fontSize = props.contains ("fontsize") ? (float) props["fontsize"].toString().getDoubleValue() : 0.6f;
    drawText (g, slider.getTextFromValue (slider.getValue()), "Medium", slider.getLocalBounds().toFloat(), fontSize,
              slider.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred);

    const bool hot = slider.isMouseOverOrDragging();
    // When idle the frame has the fill's colour, so it shows only where it crosses the bar.
    g.setColour (hot ? slider.findColour (juce::Slider::textBoxHighlightColourId).withAlpha (0.7f)
                     : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.drawRect (box, hot ? 2.0f : 1.0f);
}
