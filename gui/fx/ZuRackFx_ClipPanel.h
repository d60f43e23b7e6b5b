/*
 * Holds the controls of a rack panel for one clip model: three modulatable number boxes, a mode
 * menu with its caption and a curve display. The model comes in by reference and is not owned, so
 * it has to outlive the panel. Parameters are bound separately through setAttachments, once the
 * panel exists.
 */
#pragma once

#include "gui/foundation/ZuComboBox.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/ClipDispPanel.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_RackFxFlatMenu.h"

#include <array>

class FxClipData;

/** The clipper's unit panel (type 27): the live transfer curve above the curve menu, threshold,
    output gain and dry/wet balance. */
class ZuRackFx_ClipPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_ClipPanel (FxClipData& model);
    ~ZuRackFx_ClipPanel() override;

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

    ZuModulatableNumbBox2 thresholdBox { "Threshold", true, 0.25f }, gainBox { "Out Gain", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f };
    ZuComboBox modeMenu;
    juce::Label modeCaption;
    juce::Path ctrlAreaPath;
    ClipDispPanel display;

private:
    /* Members are destroyed in reverse order, so these two shared looks are released before
       modeMenu and modeCaption. A control that still uses one of them has to drop it earlier, in
       the destructor body. */
    juce::SharedResourcePointer<ZuCLAF_RackFxFlatMenu> menuLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    FxClipData& fxData;
    /* Declared after modeMenu and therefore destroyed before it: a combo box attachment listens to
       its menu and must be gone first. */
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;

    void colourMenu();
    std::array<ZuModulatableNumbBox2*, 3> boxes() { return { &thresholdBox, &gainBox, &mixBox }; }

    static constexpr double widthFactor = 0.742222;
    static constexpr float padXShare = 0.029f, padYShare = 0.022f, boxShare = 0.435f, gapShare = 0.25f, captionShare = 0.238f,
                           menuShare = 0.45f, menuGap = 0.15f;
    static constexpr double boxFontSize = 0.65, captionFontSize = 0.98;
    static constexpr juce::uint32 menuBg = 0xff202020, captionText0 = 0xffaaaaaa;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ClipPanel)
};
