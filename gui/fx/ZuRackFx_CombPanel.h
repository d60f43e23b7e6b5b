#pragma once

#include "gui/fx/StereoMeter.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/fx/RackFxHeaderImage.h"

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

    static constexpr double widthFactor = 1.02667;
    static constexpr int rateChangeMs = 12, powerChangeMs = 10, colourChangeMs = 30, shownMs = 50, boundMs = 500;
    static constexpr juce::uint32 valueTextColour = 0xffc0c0c0;
    // Header image proportions.
    static constexpr RackFxHeaderImage::Style headerStyle { 6.0f, 0.03f, 0.6f, 0.035f, 0.78f };
    static constexpr float imgValueWidth = 0.7f, imgValueFont = 0.75f;
    // Body layout proportions.
    static constexpr float padXShare = 0.029f, padYShare = 0.022f, ctrlShare = 0.67f, meterGapShare = 0.2f, imgGapShare = 0.05f,
                           meterInset = 0.23f, rowMargin = 0.05f, colShare = 0.29f, colGapShare = 0.25f, boxGapShare = 0.05f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CombPanel)
};
