#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class Vantor_MainPanel;

/** The settings page of the bottom panel. A stand-in with its final shape: it shows nothing yet. */
class Vantor_SettingPanel : public ZuGuiBase
{
public:
    Vantor_SettingPanel (Vantor_MainPanel& mainPanel, juce::ValueTree uiStateTree, juce::Value value);
    ~Vantor_SettingPanel() override;

    void colorMapping() override;
    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;
    void setTopBaralDispState (bool on);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_SettingPanel)
};
