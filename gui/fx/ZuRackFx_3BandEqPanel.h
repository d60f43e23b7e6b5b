/*
 * Ties the EQ's eight controls and its response display to one model and one set of parameters.
 * After construction setAttachments has to be called before the controls drive anything;
 * calcGuiBaseStuff fills dispFrame and ctrlAreaPath, which paint only reads. The order in which
 * the members are declared matters, since it sets what is built first and destroyed last.
 */
#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/Eq3DispPanel2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/lookandfeel/ZuCLAF_RackFxLeftLabelNumbBox.h"

class EqData;

/** The three-band EQ's unit panel (type 17): the live response with the switchable high- and
    low-pass cutoffs under it, over a row of band frequencies and a row of band gains. */
class ZuRackFx_3BandEqPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_3BandEqPanel (EqData& model);
    ~ZuRackFx_3BandEqPanel() override;

    // May be called again: the cutoffs' old attachments are dropped first.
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
    // Declared ahead of the cutoff knobs that point to it, so it is released after them.
    juce::SharedResourcePointer<ZuCLAF_RackFxLeftLabelNumbBox> cutoffLook;

public:
    Eq3DispPanel2 display;
    // Frame around the display and the cutoff strip together, in panel coordinates. It is stale
    // while the unit is minimised.
    juce::Rectangle<float> dispFrame;
    ZuModulatableNumbBox2 lowGainBox { "Gain", false, 0.26f }, lowFreqBox { "Freq", false, 0.26f },
                          midGainBox { "Gain", false, 0.26f }, midFreqBox { "Freq", false, 0.26f },
                          highGainBox { "Gain", false, 0.26f }, highFreqBox { "Freq", false, 0.26f };
    FxKnob highPassKnob, lowPassKnob;
    // Background of the box rows; empty while the unit is minimised.
    juce::Path ctrlAreaPath;

private:
    // Not owned: the model has to outlive the panel.
    EqData& fxData;
    // Holds the two cutoffs' attachments only; the number boxes are attached through their own
    // setAttachments.
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;

    void setUpCutoff (FxKnob& knob, const juce::String& name, const juce::String& tooltip);
    void colourCutoff (FxKnob& knob);
    // Gains at even places, frequencies at odd ones. The constructor relies on this for tooltips
    // and bipolar bars.
    std::array<ZuModulatableNumbBox2*, 6> boxes()
    {
        return { &lowGainBox, &lowFreqBox, &midGainBox, &midFreqBox, &highGainBox, &highFreqBox };
    }

    static constexpr double widthFactor = 1.34222;
    static constexpr double boxFontSize = 0.6;
    static constexpr juce::uint32 frameFill = 0xff161616, frameLine = 0xff000000, cutoffText = 0xffaaaaaa, cutoffOutline = 0xff505050;
    // Body layout proportions.
    static constexpr float padXShare = 0.0145f, padYShare = 0.021f, rightTrim = 0.01f, lowShare = 0.5f, areaGap = 0.055f,
                           cutoffShare = 0.25f, cutoffInset = 0.2f, cutoffPad = 0.03f, cutoffWidth = 0.33f, boxPadX = 0.03f,
                           boxPadY = 0.05f, colShare = 0.32f, rowGapShare = 0.035f, colGapShare = 0.35f, colNudge = 0.04f;
    // Share of the padded width, at least 1 px: 292 px gives 2.
    static constexpr double leftGap = 0.007;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_3BandEqPanel)
};
