#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/fx/RackFxHeaderImage.h"

class FxDualCombData;

/** The dual comb's unit panel (type 19): both delay times in a header image over a row of range
    and cross-feedback toggles and two rows of boxes. The header image is built by timer 0, and
    only while the panel is shown; a redraw asked for meanwhile happens when it shows again. */
class ZuRackFx_DualCombPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_DualCombPanel (FxDualCombData& model);
    ~ZuRackFx_DualCombPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();
    void createDispImg (juce::String first, juce::String second);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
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
    ZuModulatableNumbBox2 delay1Box { "Delay1", true, 0.25f }, delay2Box { "Delay2", true, 0.25f },
                          fbBox { "FB", true, 0.25f }, toneBox { "Tone", true, 0.25f }, mixBox { "Dry/Wet", true, 0.25f };
    MappableButton long1Button, long2Button, crossFbButton;
    juce::Path ctrlAreaPath;
    juce::Image dispImage;
    float dispScale = 1.0f;
    int dispImageBuilds = 0;        // header images built so far

private:
    FxDualCombData& fxData;
    juce::CriticalSection dispImageLock;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    bool headerPending = false;     // a redraw was asked for while the panel was not shown
    ShownInPanelWatcher shownWatcher;

    juce::String delayText (double value, const juce::Button& longButton) const;
    std::array<ZuModulatableNumbBox2*, 5> boxes() { return { &delay1Box, &delay2Box, &fbBox, &toneBox, &mixBox }; }
    std::array<MappableButton*, 3> toggles() { return { &long1Button, &long2Button, &crossFbButton }; }

    static constexpr double widthFactor = 1.09333;
    static constexpr int changeDelayMs = 10, layoutDelayMs = 30;
    static constexpr juce::uint32 valueTextColour = 0xffc0c0c0;
    // Header image proportions.
    static constexpr RackFxHeaderImage::Style headerStyle { 6.0f, 0.03f, 0.63f, 0.035f, 0.78f };
    static constexpr float imgValueWidth = 0.48f, imgValueFont = 0.7f;
    // Body layout proportions.
    static constexpr float padXShare = 0.029f, padYShare = 0.022f, lowShare = 0.765f, gapShare = 0.03f, insetShare = 0.035f,
                           toggleShare = 0.18f, colShare = 0.29f, colGapShare = 0.25f, toggleInsetShare = 0.165f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_DualCombPanel)
};
