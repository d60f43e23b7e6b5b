#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/midifx/ZuMidiFxKnob.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/lookandfeel/ZuCLAF_ArrowButton.h"
#include "gui/lookandfeel/ZuCLAF_RootShiftButton.h"
#include "gui/midifx/MapEditor.h"

class MidiFxScaleData;

/** The scaler unit: the 12 x 13 scale map on the left; on the right the preset arrows, the root
    knob and the root-shift toggle. Its map travels as the "SCALE:" text of the scale tree and
    of its unit tree; root and root shift are host parameters. Saves ".midifxscale" unit
    presets. Message thread only. */
class ZuMidiFX_Scaler : public ZuMidiFxPanelBase
{
public:
    ZuMidiFX_Scaler (juce::ValueTree scaleTree, MidiFxScaleData& data);
    ~ZuMidiFX_Scaler() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& presetName) override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    /** After a whole state was loaded: the map re-reads "scale_map". */
    void presetChanged();
    void setLableText (juce::String text);
    void calcGuiBaseStuff();

    /** "C" .. "B" for roots 0..11 (clamped). */
    static juce::String rootText (double value);

    static constexpr double widthFactor = 1.4843039512634277;

    juce::SharedResourcePointer<ZuCLAF_RootShiftButton> rootShiftLook;
    juce::SharedResourcePointer<ZuCLAF_ArrowButton> arrowLook;
    MapEditor mapEditor;
    ZuMidiFxKnob rootKnob;
    MappableButton rootShiftButton;
    juce::TextButton previousButton { "<" }, nextButton { ">" };
    juce::Path bodyShape;

private:
    void applyRoot();

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> rootShiftAttachment;
    MidiFxScaleData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_Scaler)
};
