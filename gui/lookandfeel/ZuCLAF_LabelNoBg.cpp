/*
 * Skips the fill and passes itself as the look for fonts.
 */
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"

#include "gui/lookandfeel/ZuCLAF_Label.h"

void ZuCLAF_LabelNoBg::drawLabel (juce::Graphics& g, juce::Label& label)
{
    ZuCLAF_Label::drawPanelAndText (*this, g, label);
}
