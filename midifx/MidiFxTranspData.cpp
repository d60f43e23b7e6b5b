/*
 * Stores the transposer's settings by ID position; of these, updateVtState writes the shift alone
 * to the unit tree.
 */
#include "midifx/MidiFxTranspData.h"

void MidiFxTranspData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_Transpose");
    // The companion IDs hold the index layout; no parameter carries them.
    ids = { "fx_tp_onoff", "fx_tp", "fx_tp_modsrc1", "fx_tp_modsrc2", "fx_tp_moddep1", "fx_tp_moddep2", "fx_tp_midictrl" };
}

void MidiFxTranspData::setParamValAt (int position, float newValue)
{
    switch (position)
    {
        case 0: unitOn = newValue > 0.5f; break;
        // The flag goes up last, so an engine that sees it finds the new shift already stored.
        case 1: value = newValue; changed = true; break;
        case 6: midiControl = newValue > 0.5f; break;
        default: break;
    }
}

void MidiFxTranspData::updateVtState()
{
    if (unitTree.isValid())
        unitTree.setProperty ("fx_tp", value.load(), nullptr);
}
