#pragma once

#include "gui/fx/RackFxChoiceSelector.h"

/** The formant filter's vowel character selector: "1", "2", "3" from top to bottom. */
class CharButton : public RackFxChoiceSelector
{
public:
    CharButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CharButton)
};
