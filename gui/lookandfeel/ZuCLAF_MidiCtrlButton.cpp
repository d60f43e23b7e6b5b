/*
 * The constructor loads the keyboard path once; the background hook passes it to the shared toggle
 * painter with the hover flag, and the down flag is ignored.
 */
#include "gui/lookandfeel/ZuCLAF_MidiCtrlButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "resources/icons/ZuIconData.h"

ZuCLAF_MidiCtrlButton::ZuCLAF_MidiCtrlButton() : keyboard (IconLookFrame::load (ZuIconData::svgKey)) {}

void ZuCLAF_MidiCtrlButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                  bool highlighted, bool)
{
    MidiFxButtonPainting::drawReducibleIconToggle (g, b, keyboard, highlighted);
}
