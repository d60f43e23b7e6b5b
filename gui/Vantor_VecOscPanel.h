#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData;

/** The vector section's page. A stand-in with its final interface: it shows nothing yet. */
class Vantor_VecOscPanel : public ZuGuiBase
{
public:
    Vantor_VecOscPanel (SynthGlobalData&, OscData&, juce::ValueTree);
    ~Vantor_VecOscPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void initialize();
    void presetChanged();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_VecOscPanel)
};
