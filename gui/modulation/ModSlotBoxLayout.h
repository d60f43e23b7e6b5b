#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the caption, the value box, the curve toggle and the two slot knobs of a modulatable
    number box go, stacked or side by side, and where the two slots of a bare slot pair go.
    Shared by ZuModulatableNumbBox, ZuModulatableNumbBox2 and ZuPairOfModKnobs. */
struct ModSlotBoxLayout
{
    juce::Rectangle<int> caption, valueBox, curveToggle, slot1, slot2;

    /** Caption band, value band, then the two slots side by side below. */
    static ModSlotBoxLayout stacked (int w, int h, bool withCurveToggle);
    /** Caption over value box on the left, the two slots stacked in a column of `fraction` w. */
    static ModSlotBoxLayout side (int w, int h, float fraction);
    /** Two slots side by side, nothing else. */
    static ModSlotBoxLayout pair (int w, int h);
};
