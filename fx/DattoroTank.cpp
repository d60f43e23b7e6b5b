/*
 * Produces the reverb tail by circulating two signals through each other's delay lines and tapping
 * those lines for the output. The setters only move smoother targets; process cuts the block into
 * chunks no longer than modBuffer, and processChunk advances the ramps, renders both LFO sweeps
 * and then runs the loop sample by sample. Feedback and damping states are kept between chunks, so
 * the cuts do not interrupt the tail. Decay, damping and rate advance one step per chunk, whereas
 * depth ramps per sample.
 */
#include "fx/DattoroTank.h"
#include <cmath>

namespace
{
// Rational approximation of e^x, accurate for the small arguments used here, 0 to about 2.08.
float padeExp (float x) noexcept
{
    return (1680.0f + x * (840.0f + x * (180.0f + x * (20.0f + x))))
         / (1680.0f + x * (-840.0f + x * (180.0f + x * (-20.0f + x))));
}

double padeExp (double x) noexcept
{
    return (1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x))))
         / (1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x))));
}
} // namespace

DattoroTank::DattoroTank()
{
    // Maps a phase of 0..1 to a sweep of 1 down to 0 and back to 1, so the ends join without a
    // jump when the phase wraps.
    modShape.initialise ([] (float x) { return std::abs (std::cos (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 128);
    modBuffer.setSize (2, (int) spec.maximumBlockSize);
    startFresh();
    apInL.prepare (683, (float) spec.sampleRate, 0.7f);
    apInR.prepare (929, (float) spec.sampleRate, 0.7f);
    line1L.setLength (len1L);
    line1R.setLength (len1R);
    line2L.setLength (len2L);
    line2R.setLength (len2R);
    reset();
}

void DattoroTank::startFresh() noexcept
{
    decaySmoother.setCurrentAndTargetValue (0.7420864f);
    dampSmoother.setCurrentAndTargetValue (0.5f);
    rateSmoother.setCurrentAndTargetValue (0.5f);
    depthSmoother.setCurrentAndTargetValue (0.1f);
    cutoff = 6500.0f;
}

void DattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // process advances by the length of modBuffer, so a length of 0 would keep its loop from ever
    // ending.
    spec.maximumBlockSize = juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    modBuffer.setSize (2, (int) spec.maximumBlockSize, false, false, true);
    modBuffer.clear();

    const float fs = (float) spec.sampleRate;
    // A fresh unit's phasors start at their construction rate and glide to these.
    lfo1.setFrequency (0.1f);
    lfo2.setFrequency (0.1f);
    lfo1.prepare (spec);
    lfo2.prepare (spec);
    lfo1.setFrequency (1.08f);
    lfo2.setFrequency (0.73f);

    apInL.prepare (683, fs, 0.7f);
    apInR.prepare (929, fs, 0.7f);
    apDecayL.prepare (fs);
    apDecayR.prepare (fs);

    line1L.setLength (len1L);
    line1R.setLength (len1R);
    line2L.setLength (len2L);
    line2R.setLength (len2R);

    startFresh();
    fsClamped = juce::jmax (fs, 1000.0f);
    invFs = 1.0f / fsClamped;
    // Needs the cutoff from startFresh and the invFs just computed.
    updateCoefficient();

    // These counts are in ramp steps. At 44.1 kHz decay gets 30, damping 17 and rate 22, each step
    // lasting a whole chunk; the 220 steps of depth are single samples.
    decaySmoother.reset ((int) std::floor (0.0007 * spec.sampleRate));
    dampSmoother.reset ((int) std::floor (0.0004 * spec.sampleRate));
    rateSmoother.reset ((int) std::floor (0.0005 * spec.sampleRate));
    depthSmoother.reset ((int) std::floor (0.005 * spec.sampleRate));
    reset();
}

void DattoroTank::reset()
{
    fbL = fbR = 0.0f;
    apInL.clear();
    apInR.clear();
    apDecayL.clear();
    apDecayR.clear();
    for (auto* l : { &line1L, &line1R, &line2L, &line2R })
        l->clear();
    zL = zR = 0.0f;
}

void DattoroTank::setDecay (float v) noexcept
{
    // The power of 0.4 lifts the lower half of the control: v = 0.5 gives 0.758 * 0.889 + 0.11,
    // about 0.784. At v = 1 the gain is 0.999, still below 1, so the loop keeps losing energy.
    setTarget (decaySmoother, std::pow (v, 0.4f) * 0.889f + 0.11f);
}

void DattoroTank::setDamp (float v) noexcept
{
    // x runs from ln 8 down to 0, so (e^x - 1) / 7 falls from 1 to 0 as v rises. v = 0.5 gives
    // about 0.261, which updateParams turns into roughly 5134 Hz at 44.1 kHz.
    const float x = 2.0794415f * (1.0f - v);
    setTarget (dampSmoother, (padeExp (x) - 1.0f) * 0.14285715f);
}

void DattoroTank::setModRateDep (float r, float depth) noexcept
{
    // Exponential curve from e^(r * ln 20), scaled to 0..1 and then to Hz; r = 0.5 gives 0.183 *
    // 7.92 + 0.08, about 1.53 Hz.
    const float rate = (float) ((padeExp ((double) r * 2.995732273553991) - 1.0) * 0.05263157894736842) * 7.92f + 0.08f;
    setTarget (rateSmoother, rate);
    setTarget (depthSmoother, depth);
}

void DattoroTank::updateCoefficient() noexcept
{
    // Kept below Nyquist: at the top the pre-warped coefficient would reach 1 or more.
    const float fc = juce::jmin (cutoff, 0.49f * fsClamped);
    // The capped value is stored back, so getCutoff reports what the filter really uses.
    cutoff = fc;
    const double t = std::tan ((double) (juce::MathConstants<float>::pi * fc * invFs));
    G = (float) (t / (1.0 + t));
}

void DattoroTank::updateParams() noexcept
{
    // Once the ramp has settled, the cutoff and G stay as they are and the tangent is not
    // recomputed. Each extra call during a ramp moves the damping one step further.
    if (! dampSmoother.isSmoothing())
        return;
    const float d = dampSmoother.getNextValue();
    cutoff = (juce::jmin ((float) spec.sampleRate * 0.5f, 14000.0f) - 2000.0f) * d + 2000.0f;
    updateCoefficient();
}

void DattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (block.getNumChannels() != 2)
        return;

    const int total = (int) block.getNumSamples();
    const int maxChunk = modBuffer.getNumSamples();
    for (int start = 0; start < total; start += maxChunk)
    {
        const int n = juce::jmin (maxChunk, total - start);
        processChunk (block.getChannelPointer (0) + start, block.getChannelPointer (1) + start, n);
    }
}

void DattoroTank::processChunk (float* in0, float* in1, int n) noexcept
{
    updateParams();

    if (rateSmoother.isSmoothing())
        rateSmoother.getNextValue();
    const float r = rateSmoother.getCurrentValue();
    if (std::abs (r) != lfo1.getFrequency()) lfo1.setFrequency (r);
    // The second LFO runs at 0.7 times the rate of the first, so the two sweeps drift against each
    // other.
    if (std::abs (0.7f * r) != lfo2.getFrequency()) lfo2.setFrequency (0.7f * r);

    float* m0 = modBuffer.getWritePointer (0);
    float* m1 = modBuffer.getWritePointer (1);
    {
        juce::dsp::AudioBlock<float> b0 (&m0, 1, (size_t) n), b1 (&m1, 1, (size_t) n);
        lfo1.process (b0, n);
        lfo2.process (b1, n);
    }
    for (int k = 0; k < n; ++k)
    {
        // The unchecked lookup does not limit its input, so it relies on the phasor output staying
        // within 0..1.
        m0[k] = modShape.processSampleUnchecked (m0[k]);
        m1[k] = modShape.processSampleUnchecked (m1[k]);
    }
    if (depthSmoother.isSmoothing())
    {
        for (int k = 0; k < n; ++k)
        {
            const float d = depthSmoother.getNextValue();
            m0[k] *= d;
            m1[k] *= d;
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (m0, depthSmoother.getTargetValue(), n);
        juce::FloatVectorOperations::multiply (m1, depthSmoother.getTargetValue(), n);
    }

    if (decaySmoother.isSmoothing())
        decaySmoother.getNextValue();
    // The decay gain is held for the whole chunk, and the loop applies it twice in each half. A
    // full trip through both halves therefore scales the signal by u to the fourth power: 0.5
    // leaves 0.0625.
    const float u = decaySmoother.getCurrentValue();
    const float g = G;
    float fl = fbL, fr = fbR, zl = zL, zr = zR;

    for (int k = 0; k < n; ++k)
    {
        // fl and fr were computed on the previous sample, which is what lets the two halves feed
        // each other without a circular dependency.
        const float yL = apInL.processSample (in0[k] + fl);
        const float yR = apInR.processSample (in1[k] + fr);

        // The taps are read before the write, so they see only samples from earlier passes of the
        // loop.
        const float d1 = line1L.read (len1L);
        const float l353 = line1L.read (353), l3623 = line1L.read (3623), l1987 = line1L.read (1987);
        line1L.write (yL);
        const float d2 = line1R.read (len1R);
        const float r263 = line1R.read (263), r2971 = line1R.read (2971), r2111 = line1R.read (2111);
        line1R.write (yR);

        // Damping low-pass in the same trapezoidal form for both sides; zl and zr are its states.
        const float u1 = (d1 - zl) * g;
        const float lp1 = zl + u1;
        zl = lp1 + u1;
        const float u2 = (d2 - zr) * g;
        const float lp2 = zr + u2;
        zr = lp2 + u2;

        const float aL = apDecayL.processSample (lp1 * u);
        const float aR = apDecayR.processSample (lp2 * u);

        // The sweep only shortens the delay: at full depth the left read moves between 3719 and
        // 3607.43 samples, at half depth between 3719 and about 3663.2.
        const float r3 = line2L.readFractional ((float) len2L - exc2L * m0[k]);
        line2L.write (aL);
        const float r4 = line2R.readFractional ((float) len2R - exc2R * m1[k]);
        line2R.write (aR);

        // The crossing point: the left half's end feeds the right input and the right half's end
        // feeds the left.
        fr = r3 * u;
        fl = r4 * u;

        // Each output leans on taps of the opposite line, and r3 and r4 enter the two sides with
        // opposite signs, which widens the stereo image.
        in0[k] = 0.6f * (r263 + r2971 - l1987 - r3 + r4);
        in1[k] = 0.6f * (l353 + l3623 - r2111 + r3 - r4);
    }

    // Tiny feedback is zeroed so that a fading tail does not circulate as denormals.
    fbL = (fl >= -1e-8f && fl <= 1e-8f) ? 0.0f : fl;
    fbR = (fr >= -1e-8f && fr <= 1e-8f) ? 0.0f : fr;
    zL = zl;
    zR = zr;
}
