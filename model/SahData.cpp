/*
 * Names the parameters of the sample-and-hold unit and stores their incoming values. A suffix's
 * index in createParamMap is its case number in setParamValAt, so both lists must change together:
 * "_rate" is seventh and therefore case 6.
 */
#include "model/SahData.h"
#include "model/ZuValueConvert.h"

void SahData::createParamMap()
{
    ids.clearQuick();

    for (const auto* suffix : { "_onoff", "_trig", "_bipolar", "_oneshot", "_source", "_sync", "_rate",
                                "_smth", "_offset", "_fade", "_lev", "_mode", "_delay", "_retrig" })
        ids.add (juce::String ("sah") + suffix);
}

void SahData::setParamValAt (int position, float value)
{
    const int p = position;

    if (p < 0 || ! vantor::isStorable (value))
        return;

    switch (p)
    {
        case 0:  sah_onoff = vantor::toSwitch (value); break;
        case 1:  sah_trig = vantor::toWhole (value); break;
        // The flag goes up after the new polarity is stored, so code that reacts to it finds the
        // new value. It is raised even when the polarity stays the same.
        case 2:  sah_bipolar = vantor::toSwitch (value); modDisplayChanged = true; break;
        case 3:  sah_oneshot = vantor::toSwitch (value); break;
        case 4:  sah_source = vantor::toWhole (value); break;
        case 5:  sah_sync = vantor::toWhole (value); break;
        case 6:  sah_rate = value; break;
        case 7:  sah_smth = value; break;
        case 8:  sah_offset = value; break;
        case 9:  sah_fade = value; break;
        case 10: sah_lev = value; break;
        case 11: sah_mode = vantor::toWhole (value); break;
        case 12: sah_delay = value; break;
        case 13: sah_retrig = vantor::toSwitch (value); break;
        default: break;
    }
}
