/*
 * Maps the strip's base colour from the theme and answers its child lookups with null. The window
 * and generator calls return at once, so their order does not matter.
 */
#include "gui/Vantor_ModSrcPanel.h"

Vantor_ModSrcPanel::Vantor_ModSrcPanel (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&,
                                        MathData&, SynthGlobalData&, juce::ValueTree, juce::ValueTree)
{
}

Vantor_ModSrcPanel::~Vantor_ModSrcPanel() = default;

void Vantor_ModSrcPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    repaint();
}

void Vantor_ModSrcPanel::modSrcSelButtonClicked() {}
// Null for every index, so callers must check before binding or clicking.
juce::Button* Vantor_ModSrcPanel::getModSrcSelButton (int) noexcept { return nullptr; }
void Vantor_ModSrcPanel::setModUnitOnOff (int) {}
void Vantor_ModSrcPanel::openModFloatWndw (int) {}
void Vantor_ModSrcPanel::closeModFloatWndw() {}

Vantor_MenvEnvDrawPanel* Vantor_ModSrcPanel::getEnvDrawPanel (int) noexcept { return nullptr; }
Vantor_MacroPanel* Vantor_ModSrcPanel::getMacroPanel() noexcept { return nullptr; }
