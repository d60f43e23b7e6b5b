#pragma once

#include "gui/fx/RackFxChoiceSelector.h"

/** The state-variable filter's type selector: "LP", "BP", "HP" from top to bottom. Every click,
    on the lit button too, lets the owning panel refresh its response display. */
class FtypeButton : public RackFxChoiceSelector
{
public:
    FtypeButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FtypeButton)
};
