#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

/** Three 256-point curves over 0..1 for the dynamics and filter effects. Process-wide,
    built once by the first juce::SharedResourcePointer holder, read-only afterwards. */
class Tables
{
public:
    enum Curve
    {
        fastExp20 = 0,   ///< (e(x ln 20) - 1) / 19 with the fast Pade exponential; compressor times and ratio
        sqrtCurve,       ///< sqrt x; filter output mix
        tangent,         ///< tan x, 0 .. 1.5574
        numTables
    };

    Tables();

    std::array<juce::dsp::LookupTableTransform<float>, numTables> table;

private:
    JUCE_DECLARE_NON_COPYABLE (Tables)
};
