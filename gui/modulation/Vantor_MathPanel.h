#pragma once

#include "gui/modulation/MathUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The math page of the amp section: both math units side by side with their row labels. */
class Vantor_MathPanel : public ZuGuiBase
{
public:
    Vantor_MathPanel();
    ~Vantor_MathPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void resized() override;

    MathUnitPanel& getUnit (int i) noexcept { return i == 0 ? unit1 : unit2; }

private:
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> labelLook;
    juce::Label row1, row2;
    MathUnitPanel unit1 { 0 }, unit2 { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MathPanel)
};
