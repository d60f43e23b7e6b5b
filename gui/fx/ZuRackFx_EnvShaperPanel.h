#pragma once

#include "gui/ZuMidiFxPanelBase.h"
#include "gui/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

class FxEnvShaperData;

/** The envelope shaper's unit panel (type 31): attack and sustain emphasis and dry/wet in one
    column, every bar growing from the middle; no header image and no display. */
class ZuRackFx_EnvShaperPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_EnvShaperPanel (FxEnvShaperData& model);
    ~ZuRackFx_EnvShaperPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

public:
    ZuModulatableNumbBox2 attackBox { "Attack", true, 0.25f }, sustainBox { "Sustain", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f };
    juce::Path ctrlAreaPath;

private:
    FxEnvShaperData& fxData;

    std::array<ZuModulatableNumbBox2*, 3> boxes() { return { &attackBox, &sustainBox, &mixBox }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_EnvShaperPanel)
};
