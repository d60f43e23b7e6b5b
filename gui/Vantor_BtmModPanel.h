#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LfoData; class StepSeqData; class SahData;

/** The docked editor of the modulation generators in the right part of the bottom area, one
    page at a time: 0 the LFOs, 1 sample-and-hold, 2..4 the SEQ/MEnv units. A stand-in with its
    final shape: it shows nothing yet. */
class Vantor_BtmModPanel : public ZuGuiBase
{
public:
    Vantor_BtmModPanel (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&,
                        juce::ValueTree mpenvTree, juce::ValueTree uiStateTree);
    ~Vantor_BtmModPanel() override;

    /** Switches its page selector and page container to page 0..4. */
    void showPage (int page);
    int getPage() const noexcept { return page; }

    /** Applies the page selector's value. */
    void modSelBtnClicked();
    void presetChanged();
    void initAllTriggered();
    void colorMapping() override;

    static constexpr int numPages = 5;

private:
    int page = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_BtmModPanel)
};
