#pragma once

#include "gui/fx/ZuRackFx_DelayPanel.h"

/** A delay panel with a narrow side box right of the main box: a combo above two more
    modulatable boxes, level with the main box's rows. The modulated and the lo-fi delay differ
    only in what the side column edits, which a Config gives. */
class RackFxSideColumnDelayPanel : public ZuRackFx_DelayPanel
{
public:
    struct SideBox
    {
        const char* caption;
        const char* param;      // after the panel's prefix
        const char* tooltip;
        float initial;
        std::function<juce::String (double)> text;
    };

    struct Config
    {
        const char* prefix;
        const char* title;
        SideBox upper, lower;
        const char* comboParam;
        juce::StringArray comboItems;
        const char* comboTooltip;
    };

    RackFxSideColumnDelayPanel (FxDataModelBase& model, Config config);
    ~RackFxSideColumnDelayPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff() override;
    void colorMapping() override;
    void initialize() override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    ZuModulatableNumbBox2 upperBox, lowerBox;
    ZuComboBox sideCombo;

private:
    juce::SharedResourcePointer<ZuCLAF_RackFxFlatMenu> sideMenuLook;
    const Config config;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sideComboAttachment;

    void colourSideCombo();

    static constexpr double widthFactor = 1.34222;
    static constexpr juce::uint32 comboBg = 0xff202020;
    // Body proportions: the main box keeps the simple delay's rows, the side box takes a quarter.
    static constexpr float sideShare = 0.255f, sideInset = 0.05f, sidePad = 0.075f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxSideColumnDelayPanel)
};
