/*
 * Takes the parameter state, data objects and trees without keeping them; colorMapping alone has
 * an effect, re-reading the base colour and repainting, while the other calls do nothing.
 */
#include "gui/Vantor_UpperPanel.h"

Vantor_UpperPanel::Vantor_UpperPanel (juce::AudioProcessorValueTreeState&, SynthGlobalData&, OscData&, FilterData&,
                                      juce::ValueTree, juce::ValueTree)
{
}

Vantor_UpperPanel::~Vantor_UpperPanel() = default;

void Vantor_UpperPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    repaint();
}

void Vantor_UpperPanel::setPopupValDispState (bool) {}
void Vantor_UpperPanel::presetChanged() {}
void Vantor_UpperPanel::reset() {}
void Vantor_UpperPanel::updateMixPanelEnableState() {}
