/*
 * Paints a label as two texts over one fill, caption first and value second, in the same font and
 * over the same bounds, so the value lies on top where they meet.
 */
#include "gui/lookandfeel/ZuCLAF_WaveLoaderLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

void ZuCLAF_WaveLoaderLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    // The size follows the row: at the default factor a row 20 high gets a font size of 12.
    const auto font = WidgetLookFrame::font (
        *this, WidgetLookFrame::readText (label, "fontface", "Medium"),
        WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor) * (float) bounds.getHeight());
    const auto textColour = label.findColour (juce::Label::textColourId);

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // getText (false) gives the label's stored text rather than what is being typed in an open
    // editor.
    WidgetLookFrame::drawFittedText (g, label.getText (false), bounds, font,
                                     textColour.withAlpha (captionAlpha),
                                     juce::Justification::centredLeft, minimumHorizontalScale);
    WidgetLookFrame::drawFittedText (g, WidgetLookFrame::readText (label, "labeltext", {}), bounds,
                                     font, textColour, juce::Justification::centredRight,
                                     minimumHorizontalScale);
}
