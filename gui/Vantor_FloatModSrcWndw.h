#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class LfoData; class StepSeqData; class SahData;
class Vantor_ModSrcPanel;

/** The content of the floating modulation-source window: a tabbed editor of the six generators
    with their power buttons. A stand-in with its final shape: it holds the page and the six
    power buttons bound to the generators' on/off parameters, and shows nothing else yet. */
class Vantor_FloatModSrcWndw : public ZuGuiBase
{
public:
    Vantor_FloatModSrcWndw (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&, juce::ValueTree mpenvTree, Vantor_ModSrcPanel& strip);
    ~Vantor_FloatModSrcWndw() override;

    /** Shows page 0 LFO, 1 sample-and-hold, 2..4 the SEQ/MEnv units. */
    void setUnitIndex (int page);
    int getUnitIndex() const noexcept { return unitIndex; }

    static constexpr int numGenerators = 6;   // LFO1, LFO2, S&H, SEQ/MEnv 1..3
    /** Power button of generator 0..5, or null for any other index. */
    juce::Button* getPowerButton (int generator) noexcept;

private:
    int unitIndex = 0;
    std::array<juce::ToggleButton, numGenerators> powerButtons;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_FloatModSrcWndw)
};
