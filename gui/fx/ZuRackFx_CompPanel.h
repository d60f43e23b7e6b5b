/*
 * Declares a rack panel that ties six value boxes, a makeup toggle and a live display to one
 * compressor model. The model is held by reference and must outlive the panel. Parameters are
 * bound after construction by setAttachments, while calcGuiBaseStuff places the children and
 * prepares the path that paint fills. The order of the members matters, both for setting them up
 * and for taking them down.
 */
#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/CompDispPanel.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

#include <juce_dsp/juce_dsp.h>

class FxCompData;

/** The compressor's unit panel (type 29): threshold and ratio on the left, output gain, the
    makeup switch and dry/wet on the right, the live level and curve display between them with
    attack and release below it. Threshold and ratio also shape the display's curve. */
class ZuRackFx_CompPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_CompPanel (FxCompData& model);
    ~ZuRackFx_CompPanel() override;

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
    // Declared before the button, so the shared looks are released after it is destroyed.
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FlatButton> flatLook;

public:
    ZuModulatableNumbBox2 thresholdBox { "Threshold", true, 0.25f }, ratioBox { "Ratio", true, 0.25f },
                          attackBox { "Attack", false, 0.25f }, releaseBox { "Release", false, 0.25f },
                          gainBox { "Out Gain", true, 0.25f }, mixBox { "Dry/Wet", true, 0.25f };
    MappableButton makeupButton;
    CompDispPanel display;
    juce::Path ctrlAreaPath;

private:
    FxCompData& fxData;
    // Sampled once in the constructor and read through curveAt, which limits its argument to the
    // table's range of 0 to 1.
    juce::dsp::LookupTableTransform<double> timeCurve;
    // Destroyed before makeupButton, which it listens to, because it is declared later.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> makeupAttachment;

    double curveAt (double value) const;
    // Used for loops that treat the boxes alike: font size, enabling and colours. None of them
    // depends on the order.
    std::array<ZuModulatableNumbBox2*, 6> boxes()
    {
        return { &thresholdBox, &ratioBox, &attackBox, &releaseBox, &gainBox, &mixBox };
    }

    static constexpr double widthFactor = (double) 1.76889f;
    static constexpr double boxFontSize = 0.65, makeupFontSize = 0.78;
    static constexpr int timeCurvePoints = 128;
    // Layout shares of the content rectangle.
    static constexpr float sideShare = 0.78f, bandShare = 0.28f, bandTrim = 0.07f, displayInset = 0.031f, marginShare = 0.12f,
                           boxShare = 0.3f, rowGapShare = 0.03f, rowDrop = 0.035f, makeupGap = 0.15f, makeupShare = 0.12f,
                           pairShare = 0.438f, pairGapShare = 0.21f, pairInset = 0.105f;
    // Starting positions that initialize hands to initKnobUnit.
    static constexpr float thresholdDefault = 0.8728f, ratioDefault = 0.552f, attackDefault = 0.15f, releaseDefault = 0.43f,
                           gainDefault = 0.5f, mixDefault = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CompPanel)
};
