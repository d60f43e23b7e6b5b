#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class LfoData;

/** The editor of the two LFOs. A stand-in with its final shape: it shows nothing yet. */
class Vantor_LfoPanel : public ZuGuiBase
{
public:
    Vantor_LfoPanel (juce::AudioProcessorValueTreeState&, LfoData&);
    ~Vantor_LfoPanel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_LfoPanel)
};
