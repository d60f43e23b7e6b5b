/*
 * Draws a label as a single fitted line of text, sized from the label's height.
 */
#include "gui/lookandfeel/ZuCLAF_TooltipLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // proportionOfHeight rounds: 21 pixels give 15.75, hence 16. withAlpha replaces the colour's
    // own alpha.
    WidgetLookFrame::drawFittedText (
        g, label.getText (false), label.getLocalBounds().reduced (1),
        WidgetLookFrame::fontWithPointHeight (*this, "Medium",
                                              (float) label.proportionOfHeight (pointHeightFactor)),
        label.findColour (juce::Label::textColourId).withAlpha (textAlpha),
        label.getJustificationType(), minimumHorizontalScale);
}
