/*
 * Turns normalised parameter values into the texts shown for rates, depths, delays and feedback.
 * The rate curves are exponentials, most of them offset so that value 0 lands on the lowest rate;
 * cutting or rounding comes last, just before the text is built.
 */
#include "gui/fx/ModFxValueTexts.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxValueTexts.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace ModFxValueTexts
{
namespace
{
constexpr double ln20 = 2.995732273553991, ln128 = 4.852030263919617;
constexpr double chorusSpan = 2.49 / 19.0;
constexpr double flangerBoxSpan = 0.15715748031496063, flangerHeaderSpan = 19.95 / 127.0;

juce::String hundredthsHz (double hertz)
{
    return RackFxValueTexts::number (std::floor (hertz * 100.0) * 0.01) + " Hz";
}

// Taking 1 from the exponential makes value 0 give exactly 0.05 Hz; at value 1 the bracket is 127.
double flangerHz (double value, double span)
{
    return 0.05 + span * (std::exp (ln128 * value) - 1.0);
}
}

juce::String chorusRate (double value)
{
    // For values 0..1 the argument stays within 0..3, inside the -6..4 range this approximation is
    // meant for.
    const double e = juce::dsp::FastMathApproximations::exp (ln20 * value);
    return hundredthsHz (0.31 + chorusSpan * (e - 1.0));
}

juce::String flangerRate (double value)       { return hundredthsHz (flangerHz (value, flangerBoxSpan)); }
juce::String flangerHeaderRate (double value) { return hundredthsHz (flangerHz (value, flangerHeaderSpan)); }

juce::String flangerDepth (double value)
{
    return RackFxValueTexts::number (std::floor (value * 90.0 + 10.0)) + " %";
}

juce::String flangerOffset (double value)
{
    return RackFxValueTexts::number (std::floor (value * 400.0 + 100.0) * 0.01) + " ms";
}

juce::String flangerFeedback (double value)
{
    // The sign is tested before rounding, while -0.004 becomes a plain "0" through the int cast.
    return (value > 0.0 ? "+" : "") + juce::String ((int) std::nearbyint (value * 100.0));
}

double lfoRateHz (double value)      { return std::exp (5.971661919811803 * value - 2.9759296462578115); }
double phaserCentreHz (double value) { return std::exp (4.397684655530588 * value + 4.382026634673881); }

juce::String plainHundred (double value)
{
    return juce::String ((int) std::nearbyint (value * 100.0));
}

juce::String trePanRate (double value, int syncItemIndex)
{
    // Items above 3 count as 3, and the value is turned round for the synced scale: item 2 at
    // value 0.25 passes index 1 and 0.75.
    if (syncItemIndex <= 0)
        return RackFxValueTexts::frequency (lfoRateHz (value));
    juce::String text;
    ZuMidiFxPanelBase::getSyncedRateStr (text, juce::jmin (syncItemIndex, 3) - 1, 1.0 - value);
    return text;
}
}
