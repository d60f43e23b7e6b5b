/*
 * Writes two texts into one shared area, the component's name from the left and the label's text
 * from the right, then lays a translucent sheet and outline on top. Since both texts get the whole
 * area, long ones can run into each other.
 */
#include "gui/lookandfeel/ZuCLAF_ValDispLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr int minimumInset = 3;
constexpr float insetFactor = 0.038f;   // of the width
} // namespace

int ZuCLAF_ValDispLabel::sideInset (int width)
{
    // The product is cut to whole pixels: width 100 gives 3, width 200 gives 7 (from 7.6).
    return juce::jmax (minimumInset, (int) (insetFactor * (float) width));
}

juce::Rectangle<float> ZuCLAF_ValDispLabel::textArea (int width, int height)
{
    const auto m = sideInset (width);
    // A 200 x 20 label gives 186 x 18 at (7, 1); very small labels give an empty area, not a
    // negative one.
    return juce::Rectangle<int> (m, 1, juce::jmax (0, width - 2 * m), juce::jmax (0, height - 2))
        .toFloat();
}

void ZuCLAF_ValDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    const auto area = textArea (bounds.getWidth(), bounds.getHeight());
    const auto factor = WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor);
    const auto textColour = label.findColour (juce::Label::textColourId);

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    drawText (g, label.getName(), "Medium", area, factor, textColour,
              juce::Justification::centredLeft);
    drawText (g, label.getText (false), "Medium", area, factor, textColour,
              juce::Justification::centredRight);

    // Painted after the texts, so it tints them too.
    const auto overlay = bounds.reduced (1).toFloat();
    g.setColour (juce::Colour (overlayColour));
    g.fillRect (overlay);
    g.setColour (juce::Colour (outlineColour));
    g.drawRect (overlay, outlineThickness);
}
