/*
 * Computes a filter's magnitude curve in two steps. A snapshot is first designed into one or two
 * cascaded stages, which are kept; createPath() then evaluates them at a fixed frequency table,
 * converts each level to a height and closes the outline into a fillable shape. The design must
 * therefore be set before the path is made, and the same design can be drawn again at another size
 * without being recomputed.
 */
#include "gui/voice/FilterPathMaker.h"

#include <cmath>
#include <complex>

namespace
{
constexpr double lowestCutoffLog = 3.2188758248682006;    // ln 25 Hz
constexpr double cutoffLogSpan = 6.679599185844383;       // ln (19900 / 25)
constexpr float qSpan = 9.293f, qFloor = 0.707f, fixedQ = 0.707f;

// Level scale: -24 dB sits below the visible area, +18.4 dB at the top.
constexpr float maxMagnitude = 23.9f;
constexpr float floorMagnitude = 0.063096f;
constexpr float floorFraction = 0.058332f;
constexpr float dbFloor = -24.0f, dbScale = 0.0375f, fractionOffset = 0.1f, fractionCap = 1.69f, fractionScale = 0.58332f;
constexpr float heightStretch = 1.2f;

// The fill runs this far below the drawing area, and a high-pass curve this far past its right
// edge, so neither shows a closing edge.
constexpr float fillOverhang = 101.0f;
constexpr float highPassRunOut = 100.0f;

bool isHighPass (int mode) noexcept { return mode >= 5 && mode <= 7; }

// Built once on first use and then shared. The factor is 1/255, so index 0 gives 20 Hz and index
// 255 gives 20 x 1100 = 22000 Hz.
const std::array<float, FilterPathMaker::numPoints>& frequencies()
{
    static const auto table = []
    {
        std::array<float, FilterPathMaker::numPoints> f {};
        const auto lo = std::log (20.0), span = std::log (1100.0);
        for (int i = 0; i < FilterPathMaker::numPoints; ++i)
            f[(size_t) i] = (float) std::exp (lo + (double) ((float) i * 0.003921569f) * span);
        return f;
    }();
    return table;
}
} // namespace

float FilterPathMaker::designFrequency (float cutoff) noexcept
{
    return (float) std::exp ((double) cutoff * cutoffLogSpan + lowestCutoffLog);
}

float FilterPathMaker::qualityOf (float resonance) const noexcept
{
    return scurve->calcModDep5 (resonance) * qSpan + qFloor;
}

float FilterPathMaker::heightFraction (double magnitude) noexcept
{
    const auto m = juce::jmin ((float) magnitude, maxMagnitude);
    // Written as a negated test so that NaN also ends at the floor.
    if (! (m >= floorMagnitude))
        return floorFraction;
    // At 0 dB this is 24 x 0.0375 + 0.1 = 1.0, so the result is 0.58332 and createPath() draws at
    // 1.2 x (1 - 0.58332) = 0.5 of the height. The cap of 1.69 is reached at 18.4 dB.
    const auto d = juce::jmax (20.0f * std::log10 (m), dbFloor);
    return juce::jmin ((d - dbFloor) * dbScale + fractionOffset, fractionCap) * fractionScale;
}

void FilterPathMaker::setTypeCfReso (const Snapshot& s)
{
    if (s != snapshot)
        setDrawInfo (s);
}

// Coefficients are not divided by a0; stageMagnitude() takes the ratio, so the common factor
// cancels. The design frequency tops out at 19.9 kHz for a cutoff of 1, below half the sample
// rate, which keeps the tangent finite and positive.
FilterPathMaker::Stage FilterPathMaker::design (Kind kind, double f, double q) noexcept
{
    const auto w0 = f * juce::MathConstants<double>::twoPi / sampleRate;
    const auto s = std::sin (w0), k = std::cos (w0), alpha = s / (2.0 * q);
    const auto t = std::tan (f * juce::MathConstants<double>::pi / sampleRate);

    Stage st;
    st.used = true;
    switch (kind)
    {
        case Kind::lowPass:            st.c = { (1 - k) / 2, 1 - k, (1 - k) / 2, 1 + alpha, -2 * k, 1 - alpha }; break;
        // With this numerator the gain at the centre frequency equals q, so resonance raises the
        // peak.
        case Kind::bandPass:           st.c = { s / 2, 0, -s / 2, 1 + alpha, -2 * k, 1 - alpha }; break;
        case Kind::highPass:           st.c = { (1 + k) / 2, -(1 + k), (1 + k) / 2, 1 + alpha, -2 * k, 1 - alpha }; break;
        case Kind::firstOrderLowPass:  st.c = { t, t, 0, 1 + t, t - 1, 0 }; break;
        case Kind::firstOrderHighPass: st.c = { 1, -1, 0, 1 + t, t - 1, 0 }; break;
    }
    return st;
}

void FilterPathMaker::setDrawInfo (const Snapshot& s)
{
    snapshot = s;
    // Clearing both stages keeps a single-stage mode from inheriting the second stage of the
    // previous design, and leaves an out-of-range mode with none.
    stages = {};

    const auto mode = std::get<0> (s);
    if (mode <= 0 || mode > 7)
        return;

    const double f = designFrequency (std::get<1> (s));
    const double q = qualityOf (std::get<2> (s));

    switch (mode)
    {
        case 1: stages[0] = design (Kind::lowPass, f, q); break;
        case 2: stages[0] = design (Kind::firstOrderLowPass, f, q); stages[1] = design (Kind::lowPass, f, q); break;
        // Only the second stage follows the resonance; the first stays at 0.707, so the resonant
        // peak is not applied twice.
        case 3: stages[0] = design (Kind::lowPass, f, fixedQ); stages[1] = design (Kind::lowPass, f, q); break;
        case 4: stages[0] = design (Kind::bandPass, f, q); break;
        case 5: stages[0] = design (Kind::highPass, f, q); break;
        case 6: stages[0] = design (Kind::firstOrderHighPass, f, q); stages[1] = design (Kind::highPass, f, q); break;
        case 7: stages[0] = design (Kind::highPass, f, fixedQ); stages[1] = design (Kind::highPass, f, q); break;
        default: break;
    }
}

// Evaluates the transfer function on the unit circle at z = e^(jw) and returns |numerator| /
// |denominator|, or 0 when the denominator vanishes.
double FilterPathMaker::stageMagnitude (const Stage& st, double frequency) noexcept
{
    const auto w = frequency * juce::MathConstants<double>::twoPi / sampleRate;
    const auto z1 = std::polar (1.0, -w), z2 = z1 * z1;
    const auto& c = st.c;
    const auto num = c[0] + c[1] * z1 + c[2] * z2;
    const auto den = c[3] + c[4] * z1 + c[5] * z2;
    const auto d = std::abs (den);
    return d > 0.0 ? std::abs (num) / d : 0.0;
}

double FilterPathMaker::magnitudeAt (double frequency) const noexcept
{
    // Every valid mode fills stage 0, so its flag tells whether there is a design at all.
    if (! stages[0].used)
        return 0.0;
    auto m = stageMagnitude (stages[0], frequency);
    // The stages run in series, so their gains multiply.
    if (stages[1].used)
        m *= stageMagnitude (stages[1], frequency);
    return m;
}

void FilterPathMaker::createPath (juce::Rectangle<float> rect, juce::Path& path) const
{
    const auto mode = std::get<0> (snapshot);
    if (mode <= 0)
    {
        path.clear();
        return;
    }
    if (! stages[0].used)
        return;

    const auto wd = juce::jmax (rect.getWidth() - 2.0f, 0.0f);
    const auto hd = juce::jmax (rect.getHeight() - 2.0f, 0.0f);
    const auto& f = frequencies();
    const auto yOf = [&] (int i) { return heightStretch * hd * (1.0f - heightFraction (magnitudeAt (f[(size_t) i]))); };

    juce::Path p;
    p.preallocateSpace (4 * numPoints + 32);
    const auto y0 = yOf (0);
    p.startNewSubPath (rect.getX() - 1.0f, y0);

    float x = 0.0f, y = y0;
    for (int i = 1; i < numPoints; ++i)
    {
        // For wd = 255 the points land at x = 2, 3, up to 256, the last one just past the width.
        x = (float) (i + 1) * wd / (float) (numPoints - 1);
        y = yOf (i);
        p.lineTo (x, y);
    }

    if (isHighPass (mode))
    {
        // The widened x is also used for the bottom corner below, so the right side stays
        // vertical.
        x += highPassRunOut;
        p.lineTo (x, y);
    }

    const auto bottom = rect.getY() + fillOverhang + hd;
    p.lineTo (x, bottom);
    p.lineTo (rect.getX() - 1.0f, bottom);
    p.lineTo (rect.getX() - 1.0f, y0);
    p.closeSubPath();
    // The finished path replaces the old one in a swap, without copying its points.
    path.swapWithPath (p);
}
