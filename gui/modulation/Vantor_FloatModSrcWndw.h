#pragma once

#include "gui/modulation/Vantor_LfoPanel.h"
#include "gui/modulation/Vantor_SahMainPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_TabbedComp.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LfoData; class StepSeqData; class SahData;
class Vantor_ModSrcPanel;

/** The content of the floating modulation-source window: the LFO, sample-and-hold and three
    step-sequencer editors as tabs, and a "Close" tab that asks the strip to close the window.
    The pages belong to the window and keep their state between openings. */
class Vantor_FloatModSrcWndw : public ZuGuiBase
{
public:
    Vantor_FloatModSrcWndw (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&, juce::ValueTree mpenvTree, Vantor_ModSrcPanel& strip);
    ~Vantor_FloatModSrcWndw() override;

    /** Shows tab 0 LFO, 1 sample-and-hold, 2..4 the SEQ/MEnv units, and remembers it. */
    void setUnitIndex (int page);
    int getUnitIndex() const noexcept { return unitIndex; }

    void resized() override;
    /** The tab bar's depth for a window of this height. */
    static int tabBarDepthFor (int height);

    static constexpr int numGenerators = 6;   // LFO1, LFO2, S&H, SEQ/MEnv 1..3
    static constexpr int closeTab = 5;
    /** Power button of generator 0..5, or null for any other index. */
    juce::Button* getPowerButton (int generator) noexcept;

    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    Vantor_StepSeqUnitPanel& getStepSeqPanel (int unit) noexcept { return unit <= 0 ? stepSeq1 : unit == 1 ? stepSeq2 : stepSeq3; }
    Vantor_LfoPanel& getLfoPanel() noexcept { return lfoPanel; }
    Vantor_SahMainPanel& getSahPanel() noexcept { return sahPanel; }

private:
    int unitIndex = 0;
    ZuCLAF_TabbedComp tabLook;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    Vantor_LfoPanel lfoPanel;
    Vantor_StepSeqUnitPanel stepSeq1, stepSeq2, stepSeq3;
    Vantor_SahMainPanel sahPanel;
    Vantor_ModSrcPanel& strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_FloatModSrcWndw)
};
