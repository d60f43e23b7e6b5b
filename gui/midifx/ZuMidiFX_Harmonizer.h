#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/midifx/HarmCtrlUnit2.h"

#include <array>

class MidiFxHarmonizerData;

/** The harmonizer unit: six voice rows, each adding one note per incoming note at its pitch
    shift and velocity ratio. Message thread only. */
class ZuMidiFX_Harmonizer : public ZuMidiFxPanelBase
{
public:
    explicit ZuMidiFX_Harmonizer (MidiFxHarmonizerData& data);
    ~ZuMidiFX_Harmonizer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    static constexpr double widthFactor = 1.026;
    static constexpr int numRows = 6;

    std::array<HarmCtrlUnit2, numRows> rows;
    juce::Path bodyShape;

private:
    MidiFxHarmonizerData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_Harmonizer)
};
