/*
 * Decodes list positions into the two math units: position 5 gives unit 5 / 4 = 1 and case 5 % 4 =
 * 1, the first source of MATH2.
 */
#include "model/MathData.h"
#include "model/ZuValueConvert.h"

void MathData::createParamMap()
{
    ids.clearQuick();

    for (int n = 1; n <= numUnits; ++n)
        for (const auto* suffix : { "_onoff", "_src1", "_src2", "_op" })
            ids.add ("math" + juce::String (n) + suffix);
}

void MathData::setParamValAt (int position, float value)
{
    const int p = position;

    if (p < 0 || ! vantor::isStorable (value))
        return;

    auto& u = mathUnits[(size_t) (p / idsPerUnit)];

    switch (p % idsPerUnit)
    {
        case 1:  u.mathN_src1 = vantor::toWhole (value); break;
        case 2:  u.mathN_src2 = vantor::toWhole (value); break;
        case 3:  u.mathN_op = vantor::toWhole (value); return;
        default: return;   // on/off: nothing stored
    }

    // Both sources count, so clearing one leaves the unit active while the other is set.
    u.unitActive = u.mathN_src1 != 0 || u.mathN_src2 != 0;
}
