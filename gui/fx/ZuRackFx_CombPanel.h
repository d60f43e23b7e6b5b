#pragma once

#include "gui/fx/StereoMeter.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

class FxCombData;

/** The comb filter's unit panel (type 18): the LFO rate in a header image with the stereo spread
    as a bar under it, over two rows of three boxes. The header image is built by timer 0, never
    in paint, so a burst of rate changes redraws it once. */
class ZuRackFx_CombPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_CombPanel (FxCombData& model);
    ~ZuRackFx_CombPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();
    void createDispImg (juce::String text);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void parentHierarchyChanged() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    static constexpr int headerTimerId = 0;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

public:
    juce::Rectangle<float> dispArea;
    juce::Rectangle<int> meterArea;
    ZuModulatableNumbBox2 rateBox { "ModRate", true, 0.25f }, depthBox { "ModDep", true, 0.25f },
                          delayBox { "Delay", true, 0.25f }, fbBox { "Feedback", true, 0.25f },
                          stereoBox { "Stereo", true, 0.25f }, mixBox { "Mix", true, 0.25f };
    juce::Path ctrlAreaPath;
    StereoMeter meter;
    juce::Image dispImage;
    juce::String dispText;          // the value the header image shows now
    float dispScale = 1.0f;

private:
    FxCombData& fxData;
    juce::CriticalSection dispImageLock;

    std::array<ZuModulatableNumbBox2*, 6> boxes() { return { &rateBox, &depthBox, &delayBox, &fbBox, &stereoBox, &mixBox }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CombPanel)
};
