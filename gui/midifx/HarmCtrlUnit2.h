#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/ZuMidiFxNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_HarmNumbLabel.h"
#include "gui/lookandfeel/ZuCLAF_MinMaxNumbBoxSlider.h"

/** One voice row of the harmonizer: "n:", then "P" and the pitch box (semitones), then "V" and
    the velocity box (ratio to the incoming note). The panel binds and restores it by index. */
class HarmCtrlUnit2 : public ZuGuiBase
{
public:
    HarmCtrlUnit2();
    ~HarmCtrlUnit2() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    /** Numbers the row (index 0 reads "1:") and picks its parameters; binds nothing. */
    void setUnitIndex (int index);
    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void updateStateFromVt (const juce::ValueTree& tree);
    void calcGuiBaseStuff();

    /** "+7st", "0st", "-12st". */
    static juce::String pitchText (double value);
    /** The ratio in whole percent, rounded down: "100%", "1%", "200%". */
    static juce::String velocityText (double value);

    juce::SharedResourcePointer<ZuCLAF_HarmNumbLabel> labelLook;
    juce::SharedResourcePointer<ZuCLAF_MinMaxNumbBoxSlider> boxLook;
    int unitIndex = 0;
    juce::Label numberLabel, pitchLabel, velocityLabel;
    ZuMidiFxNumbBox pitchBox { "PitchShift", true, 1.0f };
    ZuMidiFxNumbBox velocityBox { "VeloRatio", true, 1.0f };
    juce::String pitchKey, velocityKey;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmCtrlUnit2)
};
