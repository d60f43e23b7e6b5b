#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class SahData;

/** The sample-and-hold editor. A stand-in with its final shape: it shows nothing yet. */
class Vantor_SahMainPanel : public ZuGuiBase
{
public:
    Vantor_SahMainPanel (juce::AudioProcessorValueTreeState&, SahData&);
    ~Vantor_SahMainPanel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_SahMainPanel)
};
