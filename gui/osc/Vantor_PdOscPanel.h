#pragma once

#include "gui/osc/PdOscOsc3Panel.h"
#include "gui/osc/PdOscUnitPanel.h"
#include "gui/osc/Vantor_PdDispPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"

class SynthGlobalData; class OscData;

/** "PD OSC": the two phase-distortion units at the sides and, between them, the PD curve
    display above the sub oscillator. */
class Vantor_PdOscPanel : public ZuGuiBase
{
public:
    Vantor_PdOscPanel (SynthGlobalData&, OscData&, juce::ValueTree uiStateTree);
    ~Vantor_PdOscPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool on) override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Both units, the sub oscillator and the display choice back to their start values. */
    void initialize();
    /** A breakpoint editor moved: the display takes it only until the engine has chosen a voice
        to show, from then on it follows what the engine publishes. */
    void setXyVal (juce::Point<float> breakpoint, int unitIndex);

private:
    void updateDrawable();

    SynthGlobalData& synthData;

public:
    juce::Path dividerPath;
    juce::DrawablePath dividers;
    ZuBgComp background;
    PdOscUnitPanel unit1 { 0 }, unit2 { 1 };
    Vantor_PdDispPanel displayPanel;
    PdOscOsc3Panel subPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_PdOscPanel)
};
