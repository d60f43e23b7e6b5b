/*
 * Keeps the four macro values: a position in the ID list picks the macro to write, so position 2
 * stores into macro3.
 */
#include "model/MacroData.h"
#include "model/ZuValueConvert.h"

void MacroData::createParamMap()
{
    ids.clearQuick();

    for (int n = 1; n <= 4; ++n)
        ids.add ("macro" + juce::String (n));
}

void MacroData::setParamValAt (int position, float value)
{
    const int p = position;

    if (p < 0 || p >= 4 || ! vantor::isStorable (value))
        return;

    RelaxedAtomic<float>* const macros[] = { &macro1, &macro2, &macro3, &macro4 };
    *macros[p] = value;
}
