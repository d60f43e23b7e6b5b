/*
 * Owns the unit panel by value and passes it the data and the parameter state, so a reference
 * taken from getUnit is valid only while the page lives.
 */
#pragma once

#include "gui/modulation/Vantor_SahPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class SahData;

/** The sample-and-hold page: the unit panel, centred. */
class Vantor_SahMainPanel : public ZuGuiBase
{
public:
    Vantor_SahMainPanel (juce::AudioProcessorValueTreeState&, SahData&);
    ~Vantor_SahMainPanel() override;

    void resized() override;
    Vantor_SahPanel& getUnit() noexcept { return unitPanel; }

private:
    Vantor_SahPanel unitPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_SahMainPanel)
};
