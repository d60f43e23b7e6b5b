#pragma once

#include "gui/fx/RackFxChoiceSelector.h"

/** The lo-fi's bit-crusher mode selector: "1", "2", "3" from top to bottom for modes 0, 1, 2. */
class LofiButton : public RackFxChoiceSelector
{
public:
    LofiButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiButton)
};
