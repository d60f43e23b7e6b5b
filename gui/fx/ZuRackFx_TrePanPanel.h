/*
 * Binds one tremolo/panner model to its on-screen controls. The model comes in by reference
 * through the constructor, while the parameter tree arrives separately through setAttachments().
 * The controls are plain members, so the order in which they are declared also decides the order
 * in which looks, controls and attachments are torn down.
 */
#pragma once

#include "gui/foundation/ZuComboBox.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/TrePanWaveDispPanel.h"
#include "gui/lookandfeel/ZuCLAF_RackFxFlatMenu.h"

class FxTrePanData;

/** The tremolo/panner's unit panel (type 23): both channels' modulation curves over a grid of the
    waveform and sync drop-downs and five boxes. A change of anything the curves show asks the
    display to redraw 5 ms later; rate and sync do not touch it. */
class ZuRackFx_TrePanPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_TrePanPanel (FxTrePanData& model);
    ~ZuRackFx_TrePanPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    static constexpr int redrawTimerId = 0;

private:
    /* Shared with other holders of the same type: JUCE creates the object for the first holder and
       deletes it with the last. Members die in reverse order, so the boxes and combos below are
       gone before this panel lets go of the looks. */
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_RackFxFlatMenu> menuLook;

public:
    ZuModulatableNumbBox2 rateBox { "Rate", true, 0.25f }, phaseBox { "Phase", true, 0.25f },
                          depthBox { "ModDep", true, 0.25f }, shapeBox { "Shape", true, 0.25f },
                          startBox { "StartPos", true, 0.25f };
    ZuComboBox waveCombo { "Selects the waveform of the modulation signal" }, syncCombo { "Selects the sync mode" };
    TrePanWaveDispPanel waveDisplay;
    juce::Path ctrlAreaPath;

private:
    void setUpCombo (ZuComboBox& combo, const juce::StringArray& items);
    void colourCombo (ZuComboBox& combo);
    void requestRedraw();
    /* Keep the 5 in step with the list: a missing entry would compile and leave a null pointer at
       the end. */
    std::array<ZuModulatableNumbBox2*, 5> boxes() { return { &rateBox, &phaseBox, &depthBox, &shapeBox, &startBox }; }

    /* Held by reference and not owned, so the model must outlive the panel. */
    FxTrePanData& fxData;
    /* Declared after the combos so that it is destroyed before them; a ComboBoxAttachment refers
       to its combo box until it is deleted. */
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments;

    static constexpr double widthFactor = 1.02667;
    static constexpr int redrawMs = 5;
    static constexpr juce::uint32 comboBg = 0xff202020;
    static constexpr float padXShare = 0.023f, padYShare = 0.022f, ctrlShare = 0.665f, displayGapShare = 0.05f, colShare = 0.29f,
                           comboPadShare = 0.03f, comboInsetShare = 0.138f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_TrePanPanel)
};
