#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The master section (volume, limiter, boost, voices, transpose and fine tune). A stand-in with its final shape: it shows nothing yet. */
class Vantor_MasterPanel : public ZuGuiBase
{
public:
    Vantor_MasterPanel ();
    ~Vantor_MasterPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    /** Writes the defaults of the master controls ("Initialize" of the amp section). */
    void initialize();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MasterPanel)
};
