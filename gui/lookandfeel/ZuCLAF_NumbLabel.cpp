/*
 * Paints a label in three layers, back to front: fill, ring and text. The label's background
 * colour goes to the ring, so the fill has to come from a property of its own.
 */
#include "gui/lookandfeel/ZuCLAF_NumbLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultFace = "SemiBold";
constexpr int ringInset = 1;
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

void ZuCLAF_NumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();

    g.fillAll (WidgetLookFrame::readColour (label, "bgcolor", defaultFill));

    // reduced() keeps the size at zero or above, so a tiny label gets an empty ring.
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The 1-pixel inset leaves room for the half of the line that falls outside the ellipse.
    g.drawEllipse (bounds.reduced (ringInset).toFloat(), ringThickness);

    // A label 20 high gets a font height of 19 by default, taken from the full bounds and not from
    // the ring.
    const auto height = WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor)
                      * (float) bounds.getHeight();
    const auto face = WidgetLookFrame::readText (label, "fontface", defaultFace);

    // Passing false asks for the label's own text and not the contents of an open editor.
    WidgetLookFrame::drawFittedText (g, label.getText (false), bounds,
                                     WidgetLookFrame::font (*this, face, height),
                                     label.findColour (juce::Label::textColourId),
                                     label.getJustificationType(), minimumHorizontalScale);
}
