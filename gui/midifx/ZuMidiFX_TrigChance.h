#pragma once

#include "gui/midifx/ZuMidiFxNumbBox.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/midifx/myMidiKeyComp.h"

class MidiFxNoteChanceData;

/** The note chance unit: the chance with which incoming notes pass, the target pitch range
    (high and low note) and the twelve target keys. Notes outside the range pass untouched.
    Message thread only. */
class ZuMidiFX_TrigChance : public ZuMidiFxPanelBase
{
public:
    explicit ZuMidiFX_TrigChance (MidiFxNoteChanceData& data);
    ~ZuMidiFX_TrigChance() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    /** Whole percent, rounded down: 1 reads "100%". */
    static juce::String chanceText (double value);
    /** The note bound the engine applies, int(127 v): 1 reads "127", 0.999 "126". */
    static juce::String noteBoundText (double value);

    static constexpr double widthFactor = 0.7390000224113464;

    ZuMidiFxNumbBox chanceBox { "----", true, 1.0f };
    myMidiKeyComp keySelector;
    juce::Label chanceLabel, keysLabel, rangeLabel;
    ZuMidiFxNumbBox highBox { "----", true, 1.0f };
    ZuMidiFxNumbBox lowBox { "----", true, 1.0f };
    juce::Label highLabel, lowLabel;
    juce::Path bodyShape;

private:
    MidiFxNoteChanceData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_TrigChance)
};
