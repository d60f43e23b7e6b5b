#pragma once

#include "gui/modulation/Vantor_LfoUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class LfoData;

/** The editor of the two LFOs, LFO 1 on the left and LFO 2 on the right. */
class Vantor_LfoPanel : public ZuGuiBase
{
public:
    Vantor_LfoPanel (juce::AudioProcessorValueTreeState&, LfoData&);
    ~Vantor_LfoPanel() override;

    void resized() override;

    Vantor_LfoUnitPanel& getUnit (int n) noexcept { return n == 0 ? unit1 : unit2; }

private:
    Vantor_LfoUnitPanel unit1, unit2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_LfoPanel)
};
