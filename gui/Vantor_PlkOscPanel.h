#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData;

/** The plucked-string section's page. A stand-in with its final interface: it shows nothing yet. */
class Vantor_PlkOscPanel : public ZuGuiBase
{
public:
    Vantor_PlkOscPanel (SynthGlobalData&, OscData&, juce::ValueTree);
    ~Vantor_PlkOscPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;
    void colorMapping() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_PlkOscPanel)
};
