/*
 * Declares the lo-fi's rack panel, whose public controls are members built in place, while the
 * effect's data stays outside and is held by reference. Members are constructed in the order
 * declared, which matters for the display.
 */
#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/LofiButton.h"
#include "gui/fx/LofiDispPanel.h"

#include <array>

class FxLofiData;

/** The lo-fi's unit panel (type 26): the crusher's mode column beside the live stepped wave,
    rate, bit depth and quality above the two filter cutoffs and the dry/wet balance. */
class ZuRackFx_LofiPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_LofiPanel (FxLofiData& model);
    ~ZuRackFx_LofiPanel() override;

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

    ZuModulatableNumbBox2 bitBox { "BitDep", true, 0.25f }, rateBox { "SampRate", true, 0.25f },
                          qualityBox { "Quality", true, 0.25f }, highPassBox { "HP", true, 0.25f },
                          lowPassBox { "LP", true, 0.25f }, mixBox { "Dry/Wet", true, 0.25f };
    /* Stays ahead of display, as do the boxes: display is handed the panel itself while it is
       being constructed, and these members exist by then. */
    LofiButton modeSelector;
    juce::Path ctrlAreaPath;
    LofiDispPanel display;

private:
    /* Not owned, so the model must outlive the panel. */
    FxLofiData& fxData;

    /* A box listed here gets the shared font size, enabling and skin; its tooltip, binding,
       default, loading and place are set separately. */
    std::array<ZuModulatableNumbBox2*, 6> boxes() { return { &bitBox, &rateBox, &qualityBox, &highPassBox, &lowPassBox, &mixBox }; }

    static constexpr double widthFactor = 1.02667;
    /* selectorTrim is a share of the selector column, not of the whole width. */
    static constexpr float padXShare = 0.023f, padYShare = 0.022f, selectorShare = 0.13f, selectorTrim = 0.15f,
                           boxShare = 0.29f, gapShare = 0.25f;
    static constexpr double boxFontSize = 0.65, rateFontSize = 0.55;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiPanel)
};
