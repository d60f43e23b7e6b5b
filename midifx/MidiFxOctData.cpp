/*
 * Stores the octave unit's switch and shift by ID position and writes the shift to the unit tree.
 */
#include "midifx/MidiFxOctData.h"

void MidiFxOctData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_Octave");
    // The companion IDs hold the index layout; no parameter carries them.
    ids = { "fx_oct_onoff", "fx_oct", "fx_oct_modsrc1", "fx_oct_modsrc2", "fx_oct_moddep1", "fx_oct_moddep2" };
}

void MidiFxOctData::setParamValAt (int position, float newValue)
{
    switch (position)
    {
        case 0: unitOn = newValue > 0.5f; break;
        // Value before flag: the reverse order could let the engine clear the flag and read the
        // old shift.
        case 1: value = newValue; changed = true; break;
        default: break;
    }
}

void MidiFxOctData::updateVtState()
{
    if (unitTree.isValid())
        unitTree.setProperty ("fx_oct", value.load(), nullptr);
}
