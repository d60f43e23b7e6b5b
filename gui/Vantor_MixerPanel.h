#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The oscillator mixer. A stand-in with its final shape: it shows nothing yet. */
class Vantor_MixerPanel : public ZuGuiBase
{
public:
    Vantor_MixerPanel ();
    ~Vantor_MixerPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;
    void colorMapping() override;

    int headerHeight = 0;   // the title band, set by the upper panel

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MixerPanel)
};
