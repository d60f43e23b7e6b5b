#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

/** Modulation-depth curves: every modulatable parameter passes its slot depths (-1..1)
    through one of these before they scale a source. Each curve is 3x^a - 2x^b of the
    depth's magnitude (0 at 0, 1 at 1), so small depths act gently; the sign is kept.

    Process-wide, built once by the first juce::SharedResourcePointer holder and read-only
    afterwards; safe to read from any thread. */
class Scurve
{
public:
    static constexpr int numFloatCurves = 5;

    Scurve();

    /** The standard depth curve (x^2.3 / x^3.3). Not-a-number depths give 0. */
    float calcModDep (float depth) const noexcept       { return signedRead (curves[0], depth); }
    /** Steeper curve (x^3.1 / x^4.5), for pitch. */
    float calcModDep2 (float depth) const noexcept      { return signedRead (curves[1], depth); }
    /** Steepest curve (x^3.8 / x^4.5). */
    float calcModDep3 (float depth) const noexcept      { return signedRead (curves[2], depth); }
    /** Gentle curve (x^1.6 / x^2.4). */
    float calcModDep4 (float depth) const noexcept      { return signedRead (curves[3], depth); }
    /** Steep curve (x^3.2 / x^4.8), for filter cutoffs and delay times. */
    float calcModDep5 (float depth) const noexcept      { return signedRead (curves[4], depth); }
    /** The standard curve in double precision, for text displays. */
    double calcModDep (double depth) const noexcept     { return signedRead (curveDouble, depth); }
    /** Curve by type 0..4 (calcModDep .. calcModDep5); any other type returns the depth unchanged. */
    float calcModDepSwitch (float depth, int type) const noexcept;

    std::array<juce::dsp::LookupTableTransform<float>, numFloatCurves> curves;
    juce::dsp::LookupTableTransform<double> curveDouble;

private:
    template <typename T>
    static T signedRead (const juce::dsp::LookupTableTransform<T>& curve, T depth) noexcept
    {
        if (depth > T (0))
            return curve (depth);
        if (depth < T (0))
            return -curve (-depth);
        return T (0);   // zero, or not a number
    }

    JUCE_DECLARE_NON_COPYABLE (Scurve)
};
