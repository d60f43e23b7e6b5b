#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/CharButton.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

class FxFormantData;

/** The formant filter's unit panel (type 16): the character selector beside a box naming the
    vowel the engine is singing, over the vowel, smoothness, gain and dry/wet boxes. The vowel is
    polled from the model while the panel is shown and open. */
class ZuRackFx_FormantPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_FormantPanel (FxFormantData& model);
    ~ZuRackFx_FormantPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();
    /** Draws the vowel box straight into the panel. */
    void createDispImg (juce::Graphics& g, juce::String text);
    /** Takes a newly sung vowel from the model, if any, and repaints for it. */
    void pollVowel();
    bool isPolling() const { return isTimerRunning (vowelTimerId); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    static constexpr int vowelTimerId = 0;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

public:
    juce::Rectangle<float> vowelArea;
    ZuModulatableNumbBox2 vowelBox { "Vowel", true, 0.25f }, smoothBox { "Smooth", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f }, gainBox { "Gain", true, 0.25f };
    CharButton charSelector;
    juce::Path ctrlAreaPath;
    int shownVowel = 0;

private:
    FxFormantData& fxData;
    ShownInPanelWatcher shownWatcher;

    void updatePolling();
    std::array<ZuModulatableNumbBox2*, 4> boxes() { return { &vowelBox, &smoothBox, &mixBox, &gainBox }; }

    static constexpr double widthFactor = 0.768889;
    static constexpr int pollMs = 50;
    static constexpr float boxCorner = 4.0f, vowelFont = 0.75f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FormantPanel)
};
