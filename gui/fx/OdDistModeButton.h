#pragma once

#include "gui/fx/RackFxChoiceSelector.h"

/** The overdrive/distortion's shaper selector: "OD" above "Dist", on the control boxes' colour. */
class OdDistModeButton : public RackFxChoiceSelector
{
public:
    OdDistModeButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OdDistModeButton)
};
