/*
 * Paints a label's background and fitted text, and formats a value's text as a signed whole number
 * with a suffix.
 */
#include "gui/lookandfeel/MidiFxLabelPainting.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

void MidiFxLabelPainting::paint (juce::Graphics& g, const juce::Label& label, const juce::String& text,
                                 const juce::Font& font)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    WidgetLookFrame::drawFittedText (g, text, label.getLocalBounds(), font,
                                     label.findColour (juce::Label::textColourId),
                                     label.getJustificationType(), minimumHorizontalScale);
}

juce::String MidiFxLabelPainting::signedWhole (const juce::String& valueText, const juce::String& suffix)
{
    auto v = valueText.getDoubleValue();
    if (! std::isfinite (v))
        v = 0.0;

    // The limit must come before the cast, since converting a double beyond the int64 range is
    // undefined. The sign below tests v, not the rounded n.
    const auto n = (juce::int64) std::floor (juce::jlimit (-1.0e15, 1.0e15, v));
    return (v > 0.0 ? "+" : "") + juce::String (n) + suffix;
}
