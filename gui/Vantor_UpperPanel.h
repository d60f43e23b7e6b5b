#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData; class FilterData;

/** The upper area: oscillator section, vibrato, mixer, filters, amplifier and envelopes. A
    stand-in with its final shape: it shows nothing yet. */
class Vantor_UpperPanel : public ZuGuiBase
{
public:
    Vantor_UpperPanel (juce::AudioProcessorValueTreeState&, SynthGlobalData&, OscData&, FilterData&,
                       juce::ValueTree uiStateTree, juce::ValueTree vecBookmarks);
    ~Vantor_UpperPanel() override;

    /** Base colour = role 1 of the skin mode, then the sections. */
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void presetChanged();
    void reset();
    /** Enables the mixer's controls for the current oscillator mode. */
    void updateMixPanelEnableState();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_UpperPanel)
};
