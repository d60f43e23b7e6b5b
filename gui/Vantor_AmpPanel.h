#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The amplifier section with its master, math and macro sub-panel. A stand-in with its final shape: it shows nothing yet. */
class Vantor_AmpPanel : public ZuGuiBase
{
public:
    explicit Vantor_AmpPanel (juce::ValueTree uiStateTree);
    ~Vantor_AmpPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void presetChanged();
    void setPopupValDispState (bool on) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_AmpPanel)
};
