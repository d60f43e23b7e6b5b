/*
 * Turns a control's 0..1 position into display text. Most functions clean the input with unit,
 * scale it, cut it with floor and format the number. The path time goes through a lookup table
 * first and the rotary speed through a table in VantorTables.
 */
#include "gui/vector/VecCenterValueTexts.h"

#include "dsp/VantorTables.h"
#include "gui/osc/PdPlkOscTexts.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
double finiteOrZero (double v) { return std::isfinite (v) ? v : 0.0; }
double unit (double v) { return juce::jlimit (0.0, 1.0, finiteOrZero (v)); }

// The time curve's exponential is the Pade approximation the engine uses, so the text matches
// what the path actually does, including its shortfall at the top (10000.6 rather than 10010).
double padeExp (double a)
{
    const double a2 = a * a, a3 = a2 * a, a4 = a3 * a;
    return (1680.0 + 840.0 * a + 180.0 * a2 + 20.0 * a3 + a4) / (1680.0 - 840.0 * a + 180.0 * a2 - 20.0 * a3 + a4);
}

constexpr double ln20 = 2.995732273553991, timeSpan = 10001.0 / 19.0;
constexpr size_t curvePoints = 128;

struct PathTimeTable
{
    // At v = 0 the approximation gives exactly 1, so the curve starts at 10, which is 1 ms.
    PathTimeTable()
        : table ([] (double v) { return 10.0 + (padeExp (v * ln20) - 1.0) * timeSpan; }, 0.0, 1.0, curvePoints)
    {
    }
    juce::dsp::LookupTableTransform<double> table;
};

juce::String multiplier (double v, double scale, const char* prefix)
{
    // Flooring happens in hundredths before the offset of 1: scale 2900 at v = 0.5 gives 1450,
    // then 14.5 + 1 = 15.5.
    return prefix + PdPlkOscTexts::number (std::floor (scale * unit (v)) * 0.01 + 1.0);
}
} // namespace

double VecCenterValueTexts::pathTimeCurve (double v)
{
    // Built on the first call and kept, so later texts only pay for the lookup.
    static const PathTimeTable curve;
    return curve.table.processSample (unit (v));
}

juce::String VecCenterValueTexts::xyText (double v)
{
    v = unit (v);
    const double t = std::round (200.0 * v - 100.0);   // std::round takes halves away from zero
    // The sign follows v and not the rounded number: 0.501 gives 0.2, rounds to 0 and reads "+0",
    // while 0.5 reads "0".
    return (v > 0.5 ? "+" : "") + juce::String ((int) t);
}

juce::String VecCenterValueTexts::pathTimeText (double v, bool spaced)
{
    const double tenths = std::floor (pathTimeCurve (v));
    return PdPlkOscTexts::number (tenths * 0.1) + (spaced ? " ms" : "ms");
}

juce::String VecCenterValueTexts::pathMulText (double v, bool spaced)
{
    return multiplier (v, 2900.0, spaced ? "x " : "x");
}

juce::String VecCenterValueTexts::rotPhaseText (double v)
{
    v = finiteOrZero (v);
    // Tested before clamping, so a negative value is not "Rnd" but clamps to "0"; NaN has already
    // become 0 and does read "Rnd".
    if (v == 0.0)
        return "Rnd";
    return juce::String ((int) std::floor (360.0 * unit (v)));
}

juce::String VecCenterValueTexts::rotSpeedMulText (double v)
{
    return multiplier (v, 1900.0, "x ");
}

juce::String VecCenterValueTexts::rotSpeedText (double v)
{
    juce::SharedResourcePointer<VantorTables> tables;
    const double curve = (double) tables->table[VantorTables::exp100] ((float) unit (v));
    // Curve 0 gives 10 thousandths, 0.01 Hz, and curve 1 gives 1000, 1 Hz.
    const double hz = std::floor (990.0 * curve + 10.0) * 0.001;
    auto text = PdPlkOscTexts::number (hz);
    while (text.length() < 5)
        text << " ";
    return text + "Hz";
}

juce::String VecCenterValueTexts::rotWidthText (double v)
{
    return juce::String ((int) std::floor (100.0 * unit (v)));
}
