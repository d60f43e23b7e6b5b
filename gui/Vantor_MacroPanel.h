#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The macro panel of the modulation-source strip (sources 20 to 23). A stand-in with its final shape: it shows nothing yet. */
class Vantor_MacroPanel : public ZuGuiBase
{
public:
    explicit Vantor_MacroPanel (juce::ValueTree uiStateTree);
    ~Vantor_MacroPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Reloads the macro names and button modes from the state tree. */
    void presetChanged();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MacroPanel)
};
