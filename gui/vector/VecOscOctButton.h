#pragma once

#include "gui/osc/OctaveButtonRow.h"

/** The octave selector of a vector unit: five buttons "-2" to "+2" over the unit's octave
    parameter 0..4, drawn flat on the unit's dark strip. */
class VecOscOctButton : public OctaveButtonRow
{
public:
    VecOscOctButton();
    ~VecOscOctButton() override;

    void resized() override;
    void colorMapping() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOscOctButton)
};
