#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/GateDispPanel.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

#include <juce_dsp/juce_dsp.h>

class FxGateData;

/** The noise gate's unit panel (type 30): threshold and ratio on the left, the live level and
    curve display beside them with attack and release below it. Threshold and ratio also shape
    the display's curve. The gate's range and hold are kept by the model but have no control. */
class ZuRackFx_GatePanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_GatePanel (FxGateData& model);
    ~ZuRackFx_GatePanel() override;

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
    juce::SharedResourcePointer<ZuCLAF_FlatButton> flatLook;

public:
    ZuModulatableNumbBox2 thresholdBox { "Threshold", true, 0.25f }, ratioBox { "Ratio", true, 0.25f },
                          attackBox { "Attack", false, 0.23f }, releaseBox { "Release", false, 0.23f };
    GateDispPanel display;
    juce::Path ctrlAreaPath;

private:
    FxGateData& fxData;
    juce::dsp::LookupTableTransform<double> timeCurve;

    double curveAt (double value) const;
    std::array<ZuModulatableNumbBox2*, 4> boxes() { return { &thresholdBox, &ratioBox, &attackBox, &releaseBox }; }

    static constexpr double widthFactor = (double) 1.42667f;
    static constexpr double boxFontSize = 0.65;
    static constexpr int timeCurvePoints = 128;
    // Layout shares of the content rectangle.
    static constexpr float displayShare = 0.73f, rightGapShare = 0.011f, bandShare = 0.28f, bandTrim = 0.07f,
                           displayInset = 0.031f, marginShare = 0.12f, boxShare = 0.295f, rowGapShare = 0.02f, pairShare = 0.435f,
                           pairGapShare = 0.18f, pairInset = 0.105f;
    static constexpr float thresholdDefault = 0.5f, ratioDefault = 0.5f, attackDefault = 0.03f, releaseDefault = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GatePanel)
};
