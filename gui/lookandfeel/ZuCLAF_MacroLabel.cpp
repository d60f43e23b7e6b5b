/*
 * Strokes the frame and then sets the text over the full label area; "fontsize" is read again on
 * each paint, so a new value shows at the next repaint.
 */
#include "gui/lookandfeel/ZuCLAF_MacroLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
// The frame line runs through the middle of the outermost pixels.
constexpr float frameInset = 0.5f;
} // namespace

void ZuCLAF_MacroLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto area = label.getLocalBounds().toFloat();

    g.setColour (juce::Colour (frameColour));
    g.drawRoundedRectangle (area.reduced (frameInset), frameCornerSize, frameThickness);

    // getText (false) gives the label's own text, not what is being typed in an open editor.
    drawText (g, label.getText (false), "Medium", area,
              WidgetLookFrame::readFloatDirect (label, "fontsize", defaultFontFactor),
              label.findColour (juce::Label::textColourId), juce::Justification::centred);
}
