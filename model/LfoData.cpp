/*
 * Turns parameter changes into writes to the LFO records. createParamMap lists the IDs record by
 * record, and a position in that list decides which field of which record setParamValAt writes, so
 * the list has to be filled before an ID can be resolved. isContain reaches the same store by way
 * of the ID instead of the position.
 */
#include "model/LfoData.h"
#include "model/DataModelLookup.h"
#include "model/ZuValueConvert.h"

namespace
{
// Decoding order of one record's IDs; setParamVal switches on the position.
constexpr const char* lfoSuffixes[LfoData::idsPerUnit] = {
    "_onoff", "_trig", "_bipolar", "_oneshot", "_wave", "_sync", "_inv", "_squ",
    "_sat",   "_rate", "_ph",      "_offset",  "_fade", "_lev",  "_delay", "_retrig"
};
} // namespace

void LfoData::createParamMap()
{
    ids.clearQuick();

    for (int n = 1; n <= numUnits; ++n)
        for (const auto* suffix : lfoSuffixes)
            ids.add ("lfo" + juce::String (n) + suffix);
}

bool LfoData::isContain (const juce::String& id, float value)
{
    return vantor::offerToModel (ids, id, value, [this] (const juce::String& i, float v) { setParamVal (i, v); });
}

void LfoData::setParamValAt (int position, float value)
{
    const int i = position;

    if (i < 0 || ! vantor::isStorable (value))
        return;

    auto& u = lfoUnits[(size_t) (i / idsPerUnit)];

    // The case numbers follow the order of lfoSuffixes: position 18 gives record 18 / 16 = 1 and
    // case 18 % 16 = 2, the bipolar switch of LFO 2.
    switch (i % idsPerUnit)
    {
        case 0:  u.lfoN_onoff = vantor::toSwitch (value); break;
        case 1:  u.lfoN_trig = vantor::toWhole (value); break;
        // The flag goes up after the field is written, so a display that reacts to it finds the
        // new polarity.
        case 2:  u.lfoN_bipolar = vantor::toSwitch (value); modDisplayChanged = true; break;
        case 3:  u.lfoN_oneshot = vantor::toSwitch (value); break;
        case 4:  u.lfoN_wave = vantor::toWhole (value); break;
        case 5:  u.lfoN_sync = vantor::toWhole (value); break;
        case 6:  u.lfoN_inv = vantor::toSwitch (value); break;
        case 7:  u.lfoN_squ = vantor::toSwitch (value); break;
        case 8:  u.lfoN_sat = vantor::toSwitch (value); break;
        case 9:  u.lfoN_rate = value; break;
        case 10: u.lfoN_ph = value; break;
        case 11: u.lfoN_offset = value; break;
        case 12: u.lfoN_fade = value; break;
        case 13: u.lfoN_lev = value; break;
        case 14: u.lfoN_delay = value; break;
        case 15: u.lfoN_retrig = vantor::toSwitch (value); break;
        default: break;
    }
}
