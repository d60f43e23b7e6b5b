#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_RvrbDecSlider.h"

class FxReverbData;

/** The plate reverb's unit panel (type 32): a wide decay slider under its caption, with the
    decay's two modulation slots beside the caption, over two rows of four boxes. It has no
    header image, no display and no timer. */
class ZuRackFx_ReverbPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_ReverbPanel (FxReverbData& model);
    ~ZuRackFx_ReverbPanel() override;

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

    /** The "Decay" caption's colour and the decay slots' outline for a colour scheme. */
    juce::Colour decayCaptionColour (int skin) const;
    juce::Colour decaySlotOutline (int skin) const;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_RvrbDecSlider> decayLook;

public:
    ZuModulatableNumbBox2 preDelayBox { "PreDelay", true, 0.25f }, dampBox { "HiDamp", true, 0.25f },
                          gainBox { "Gain", true, 0.25f }, hpBox { "HP", true, 0.25f }, lpBox { "LP", true, 0.25f },
                          mixBox { "D/W", true, 0.25f }, rateBox { "ModRate", true, 0.25f },
                          depthBox { "ModDep", true, 0.25f };
    FxKnob decaySlider;
    juce::Label decayLabel;
    ZuPairOfModKnobs decaySlots { true };
    juce::Path ctrlAreaPath;

private:
    /** The pre-delay text's range in seconds. */
    double preDelayMin = 0.0, preDelayMax = 0.50051;
    FxReverbData& fxData;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> decayAttachment;

    void colourDecayControls();

    std::array<ZuModulatableNumbBox2*, 8> boxes()
    {
        return { &preDelayBox, &dampBox, &gainBox, &hpBox, &lpBox, &mixBox, &rateBox, &depthBox };
    }

    static constexpr double widthFactor = (double) 1.31111f;
    static constexpr double boxFontSize = 0.65, decayFontSize = 0.99, slotFontSize = 1.5, decayDefault = 0.5;
    static constexpr juce::uint32 captionColour0 = 0xffdddddd;
    static constexpr auto decayTooltip = "Sets the decay time";
    static constexpr auto decayId = "fx_reverb_dec";
    // Body layout proportions.
    static constexpr float padXShare = 0.018f, padYShare = 0.022f, lowerShare = 0.72f, gapShare = 0.03f, colShare = 0.22f,
                           colGapShare = 0.2f, rowMarginShare = 0.05f, stripShare = 0.35f, sliderGapShare = 0.18f,
                           sliderInsetShare = 0.15f, slotsShare = 0.33f, slotsTrimShare = 0.4f, captionInsetShare = 0.1f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ReverbPanel)
};
