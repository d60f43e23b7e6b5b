#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/osc/TwoOscSubPanel.h"
#include "gui/osc/TwoOscUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_PanelButton.h"

/** The page of the analogue section: two oscillator strips left and right, and between them
    the sync toggle under "OSC1 > OSC2" over the sub oscillator. Message thread only. */
class Vantor_2VcoPanel : public ZuGuiBase
{
public:
    Vantor_2VcoPanel();
    ~Vantor_2VcoPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void initialize();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;

    static constexpr float syncTopFactor = 0.1625f;   // of the page height, whatever the strips do

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_PanelButton> panelButtonLook;

public:
    TwoOscUnitPanel osc1 { 0 }, osc2 { 1 };
    MappableButton syncButton;
    TwoOscSubPanel subPanel;
    juce::Label syncCaption;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_2VcoPanel)
};
