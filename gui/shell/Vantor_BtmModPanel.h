#pragma once

#include "gui/shell/ModSelButton.h"
#include "gui/modulation/Vantor_LfoPanel.h"
#include "gui/modulation/Vantor_SahMainPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LfoData; class StepSeqData; class SahData;

/** The docked editor of the modulation generators in the right part of the bottom area, one
    page at a time: 0 the LFOs, 1 sample-and-hold, 2..4 the SEQ/MEnv units. The row of buttons
    at its top picks the page or closes the panel ("Close"). The page is kept in "btm_modsel"
    of the interface state, so it comes back with the state. */
class Vantor_BtmModPanel : public ZuGuiBase
{
public:
    Vantor_BtmModPanel (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&,
                        juce::ValueTree mpenvTree, juce::ValueTree uiStateTree);
    ~Vantor_BtmModPanel() override;

    /** Switches its page selector and page container to page 0..4, as a click on the page's
        button does; other pages are ignored. */
    void showPage (int page);
    /** The page shown, 0..4. */
    int getPage() const noexcept { return juce::jmax (0, pageTabs.getCurrentTabIndex()); }

    /** Applies the selector's value: a page, or "Close" (through the main panel). */
    void modSelBtnClicked();
    void presetChanged();
    void initAllTriggered();
    void colorMapping() override;
    void resized() override;

    /** The stored page: "btm_modsel" when it holds a page 0..4, else 0, so a damaged state
        never leaves the panel half open on "Close" or on no page at all. */
    int storedPage() const;

    static constexpr int numPages = 5;

    juce::TabbedComponent pageTabs { juce::TabbedButtonBar::TabsAtTop };
    ModSelButton selector;

    Vantor_LfoPanel& getLfoPanel() noexcept { return lfoPanel; }
    Vantor_SahMainPanel& getSahPanel() noexcept { return sahPanel; }
    Vantor_StepSeqUnitPanel& getStepSeqPanel (int unit) noexcept { return unit <= 0 ? stepSeq1 : unit == 1 ? stepSeq2 : stepSeq3; }

private:
    juce::DrawablePath outline, separator;
    Vantor_LfoPanel lfoPanel;
    Vantor_StepSeqUnitPanel stepSeq1, stepSeq2, stepSeq3;
    Vantor_SahMainPanel sahPanel;
    juce::ValueTree uiState;
    const juce::Identifier pageKey { "btm_modsel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_BtmModPanel)
};
