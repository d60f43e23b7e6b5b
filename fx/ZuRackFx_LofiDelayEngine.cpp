/*
 * Roughens the repeats of the delay it derives from: the wet taps pass through a bit crusher and
 * then a two-pole low-pass, while the base class runs the line and its feedback. updateExtraParams
 * turns the modulated bit depth and tone into ramp targets, a dither amount and filter
 * coefficients, and processWet applies them to the taps. Both ramps move one step per call, not
 * per sample. prepare comes first, because it sizes the crusher and sets the cutoff bounds.
 */
#include "fx/ZuRackFx_LofiDelayEngine.h"

namespace
{
// The [4/4] Pade approximant of e^x: the denominator is the numerator with x negated. At x = ln 20
// it gives about 19.98, so a curve scaled by 1/19 ends just short of 1.
double padeExp (double x) noexcept
{
    return (1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x))))
         / (1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x))));
}
} // namespace

// Crusher low-pass ------------------------------------------------------------------------------
void ZuRackFx_LofiDelayEngine::SvfLowPass::update() noexcept
{
    // The tangent pre-warps the cutoff and grows without bound towards half the sample rate, so
    // callers must keep the cutoff below that.
    core.setCoefficients (std::tan (cutoff * (juce::MathConstants<float>::pi * invSampleRate)), 1.0f / q);
}

void ZuRackFx_LofiDelayEngine::SvfLowPass::process (float* x, int c, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = core.step (x[i], c).low;
    for (auto* s : { &core.ic1eq[c], &core.ic2eq[c] })
        if (std::abs (*s) < 1.0e-15f)
            *s = 0.0f;
}

// Unit ------------------------------------------------------------------------------------------
ZuRackFx_LofiDelayEngine::ZuRackFx_LofiDelayEngine (FxLofiDelayData& model)
    : ZuRackFx_DelayEngine (DelayControls::of (model), 1.6, 1.05f), lofiData (model)
{
    // The feedback filters may reach closer to Nyquist than the simple delay's.
    cutoffCeiling = 0.49f;
    levelsRamp.setCurrentAndTargetValue (1.0f);
    lofiLpRamp.setCurrentAndTargetValue (1.0f);
}

int ZuRackFx_LofiDelayEngine::bitsForValue (float value) noexcept
{
    const float x = juce::jmax (juce::jmin (value, 0.999999f), 0.000001f);
    return juce::jlimit (2, 16, (int) std::nearbyint (2.0f + 14.5f * x));
}

void ZuRackFx_LofiDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    ZuRackFx_DelayEngine::prepare (newSpec);

    for (int c = 0; c < 2; ++c)
    {
        lofiLp.core.ic1eq[c] = lofiLp.core.ic2eq[c] = 0.0f;
        crusher.integ1[c] = crusher.integ2[c] = crusher.lastOut[c] = 0.0f;
    }
    noiseGain = 1.0f / 256.0f;
    crusher.prepare ((int) newSpec.maximumBlockSize);

    // Every pre-warped cutoff stays below Nyquist, and the bounds follow the current rate.
    lofiLpMaxHz = juce::jmin (19000.0f, cutoffCeiling * filterRate);
    lofiLpMinHz = juce::jmin (500.0f, lofiLpMaxHz);
    lofiLp.sampleRate = filterRate;
    lofiLp.invSampleRate = filterInvRate;
    lofiLp.cutoff = juce::jmin (12000.0f, lofiLpMaxHz);
    lofiLp.update();

    const int steps = (int) std::floor (newSpec.sampleRate * rampSeconds);
    for (auto* r : { &levelsRamp, &lofiLpRamp })
    {
        r->reset (steps);
        r->setCurrentAndTargetValue (1.0f);
    }
}

float ZuRackFx_LofiDelayEngine::getTapLimit() const noexcept
{
    return lofiData.pingPong ? std::numeric_limits<float>::max() : 1.5f;
}

void ZuRackFx_LofiDelayEngine::updateExtraParams (int numSamples)
{
    // Bit depth: L = 2^bits levels, the crusher's dither 1 / L taken from the new target.
    const int bits = bitsForValue (getModulated (lofiData.bitDepth, numSamples));
    const float levels = std::exp2 ((float) bits);
    levelsRamp.setTargetValue (levels - 1.0f);
    noiseGain = 1.0f / levels;

    // Crusher low-pass, 500 Hz .. 19 kHz on a 20^v law, gliding one step per block.
    const float y = juce::jmax (juce::jmin (getModulated (lofiData.lofiLowPass, numSamples), 0.999999f), 0.000001f);
    lofiLpRamp.setTargetValue (y);
    // Coefficients are rebuilt while the ramp moves and on the first block; at rest the old ones
    // still hold.
    bool recompute = true;
    float v = lofiLpRamp.getTargetValue();
    if (lofiLpRamp.isSmoothing())
        v = lofiLpRamp.getNextValue();
    else if (! firstBlock)
        recompute = false;
    if (recompute)
    {
        // The constants are ln 20 and 1/19, so v = 0.5 gives (4.472 - 1) / 19 = 0.183, or about
        // 3881 Hz between 500 and 19000.
        const double h = juce::jlimit (0.00001f, 0.999999f, v) * 2.995732273553991;
        const float rr = (float) ((padeExp (h) - 1.0) * 0.05263157894736842);
        lofiLp.cutoff = lofiLpMinHz + (lofiLpMaxHz - lofiLpMinHz) * rr;
        lofiLp.update();
    }
}

void ZuRackFx_LofiDelayEngine::processWet (juce::dsp::AudioBlock<float>& b, int n)
{
    bool crush;
    float h;
    // A moving level count is still crushed on its way to full depth, so the change glides before
    // the crusher drops out.
    if (levelsRamp.isSmoothing())
    {
        h = levelsRamp.getNextValue();
        crush = true;
    }
    else
    {
        h = levelsRamp.getTargetValue();
        crush = lofiData.bitDepth.value < 1.0f;
    }

    if (crush)
    {
        crusher.processBlk (b, 0.5f * h, 2.0f / h, noiseGain, lofiData.crushMode);
        crusher.flushAndLeak (0.98f);
    }

    // The low-pass runs even when the crusher is skipped; it is given at most two channels.
    for (size_t c = 0; c < juce::jmin<size_t> (2, b.getNumChannels()); ++c)
        lofiLp.process (b.getChannelPointer (c), (int) c, n);
}
