#pragma once

#include "gui/ZuMidiFxPanelBase.h"
#include "gui/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

class FxUtilData;

/** The utility's unit panel (type 33): gain, pan and width boxes in one column, no header image. */
class ZuRackFx_UtilityPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_UtilityPanel (FxUtilData& model);
    ~ZuRackFx_UtilityPanel() override;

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
    ZuModulatableNumbBox2 gainBox { "Gain", true, 0.25f }, panBox { "Pan", true, 0.25f }, widthBox { "Width", true, 0.25f };
    juce::Path ctrlAreaPath;

private:
    FxUtilData& fxData;

    std::array<ZuModulatableNumbBox2*, 3> boxes() { return { &gainBox, &panBox, &widthBox }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_UtilityPanel)
};
