#pragma once

#include <juce_core/juce_core.h>

/** Texts shared by the unit panels and knob looks, one instance per process reached through
    juce::SharedResourcePointer: it lives while anything holds it. */
class FxUnitShared
{
public:
    FxUnitShared();

    juce::StringArray names;   // "Oct", "TP", "Shift", "PB"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxUnitShared)
};
