#pragma once

#include "gui/osc/OctaveButtonRow.h"

/** The octave selector of an oscillator: five buttons "-2" to "+2" over a parameter 0..4. */
class OscOctButton : public OctaveButtonRow
{
public:
    OscOctButton();
    ~OscOctButton() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscOctButton)
};
