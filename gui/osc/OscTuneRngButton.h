#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

/** The range over which modulation moves one oscillator's tune: a column "+/- 12" to "+/- 48". */
class OscTuneRngButton : public SelectorButtonStrip
{
public:
    OscTuneRngButton();
    ~OscTuneRngButton() override;

    void colorMapping() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTuneRngButton)
};
