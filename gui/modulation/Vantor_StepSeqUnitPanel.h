#pragma once

#include "gui/modulation/MenvBg.h"
#include "gui/modulation/StepSeqMSlider.h"
#include "gui/modulation/StepSeqStepPosLed.h"
#include "gui/foundation/TwoValueSliderAttachment.h"
#include "gui/modulation/Vantor_MenvEnvDrawPanel.h"
#include "gui/modulation/Vantor_StepSeqCtrlPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_StrtEndSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class StepSeqData;

/** The editor of one step-sequencer / multi-point-envelope unit (0..2): the step bars with
    their start/end slider and live columns, or the drawn envelope on its grid with its live
    positions, chosen by the unit's mode, above the unit's control strip. The power switch
    decides whether the shown editor takes input. Message thread only. */
class Vantor_StepSeqUnitPanel : public ZuGuiBase
{
public:
    Vantor_StepSeqUnitPanel (StepSeqData&, juce::ValueTree mpenvTree, int unit);
    ~Vantor_StepSeqUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Step group shown and enabled in mode 0, envelope group in mode 1, neither in mode 2. */
    void modeIsChanged (int mode);
    /** Applies the power switch: the shown group takes input only while the unit is on. */
    void onoffButtonClicked();
    void sliderPolarityIsChanged (bool bipolar);
    void susOnOffIsChanged();
    /** 0 left, 1 right, 2 up, 3 down, inside the start/end window. */
    void stepShift (int type);
    void rndRstStepValues (int reset, float range);

    void resized() override;

    /** The unit's multi-point envelope editor. */
    Vantor_MenvEnvDrawPanel& getEnvDrawPanel() noexcept { return envDrawPanel; }
    Vantor_StepSeqCtrlPanel& getCtrlPanel() noexcept { return ctrlPanel; }
    StepSeqMSlider& getStepBars() noexcept { return stepBars; }
    juce::Slider& getRangeSlider() noexcept { return rangeSlider; }
    StepSeqStepPosLed& getStepPosLed() noexcept { return stepPosLed; }
    StepSeqStepPosLed& getEnvPosLed() noexcept { return envPosLed; }
    MenvBg& getGrid() noexcept { return grid; }

    /** The step window the range slider shows: the maximum thumb's step included. */
    juce::Range<int> stepWindow() const;

private:
    int modeChoice() const;

    juce::SharedResourcePointer<ZuCLAF_StrtEndSlider> rangeLook;
    const int unitIndex;
    juce::Slider rangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    StepSeqMSlider stepBars;
    Vantor_StepSeqCtrlPanel ctrlPanel;
    StepSeqStepPosLed stepPosLed;
    MenvBg grid;
    Vantor_MenvEnvDrawPanel envDrawPanel;
    StepSeqStepPosLed envPosLed;
    std::unique_ptr<TwoValueSliderAttachment> rangeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_StepSeqUnitPanel)
};
