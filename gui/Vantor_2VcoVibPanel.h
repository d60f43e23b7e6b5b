#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The vibrato strip of the oscillator section. A stand-in with its final shape: it shows nothing yet. */
class Vantor_2VcoVibPanel : public ZuGuiBase
{
public:
    Vantor_2VcoVibPanel ();
    ~Vantor_2VcoVibPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_2VcoVibPanel)
};
