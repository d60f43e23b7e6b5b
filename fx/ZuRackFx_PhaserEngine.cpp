/*
 * Phases a block in three stages: new smoother targets, the swept all-pass loop, then the blend
 * with the dry copy. A phasor's two phases are shaped into sweeps, scaled by depth and applied to
 * a centre frequency, which gives the cutoff that both sections get for each sample. The loop's
 * output is soft-limited, band-limited and added to the next input of the same channel. prepare()
 * has to run first, because it sizes the centre buffer and sets the ramps. The rate, width and
 * feedback smoothers step once per block, the others per sample while they move.
 */
#include "fx/ZuRackFx_PhaserEngine.h"
#include <bit>
#include <cmath>

namespace
{
// Where a new unit's smoothers rest: width and feedback at 0, all others at 0.5.
constexpr float restMid = 0.5f, restZero = 0.0f;

/** t / sqrt (1 + t^2) with the root taken from the float's bit pattern: a soft limit to +-1. */
inline float softLimit (float t) noexcept
{
    const float s = 1.0f + t * t;
    // Halving the bits halves the exponent, and the constant restores its bias. s = 4 gives
    // exactly 2, while s = 2 gives 1.5 instead of 1.414, so t = 1 returns 0.667. The estimate
    // never falls below the true root, which keeps the result within +-1.
    const auto bits = (std::bit_cast<int32_t> (s) >> 1) + 0x1FC00000;
    return t / std::bit_cast<float> (bits);
}
} // namespace

ZuRackFx_PhaserEngine::ZuRackFx_PhaserEngine (FxPhaserData& model) : data (model)
{
    for (auto* s : { &rateSm, &centreSm, &depthSm, &drySm, &wetSm })
        s->setCurrentAndTargetValue (restMid);
    widthSm.setCurrentAndTargetValue (restZero);
    feedbackSm.setCurrentAndTargetValue (restZero);
    // Tabulated once, so the audio loop does a lookup per sample instead of a power.
    sweepShape.initialise ([] (float p) { return sweepShapeAt (p); }, 0.0f, 1.0f, 256);
}

double ZuRackFx_PhaserEngine::rateToHz (double m) noexcept
{
    // The constants are ln 400 and ln 20, so m = 0, 0.5 and 1 give 0.05, 1 and 20 Hz.
    return std::exp (5.991464532206821 * m - 2.99573225865283);
}

double ZuRackFx_PhaserEngine::centreToHz (double c) noexcept
{
    // Interpolating the logarithms makes equal steps of c equal frequency ratios: c = 0.5 gives
    // sqrt (80 * 6500), about 721 Hz. processPH() repeats this law inline, so change both
    // together.
    static const double lo = std::log (80.0), span = std::log (6500.0) - std::log (80.0);
    return std::exp (lo + c * span);
}

float ZuRackFx_PhaserEngine::feedbackGain (float b) noexcept
{
    // Runs from 0.1 at b = 0 to 0.95 at b = 1, so some feedback remains at the lowest setting. A
    // negative b would make the power NaN; the clamp in updateParams() prevents that.
    return 0.85f * std::pow (b, 0.7f) + 0.1f;
}

float ZuRackFx_PhaserEngine::sweepShapeAt (float p) noexcept
{
    // The exponent holds the sweep near its low end for longer: p = 0.25 gives 2 * (0.5^2.9 -
    // 0.5), about -0.73, not 0. p has to stay in 0..1, or the base turns negative.
    return 2.0f * (std::pow (1.0f - 2.0f * std::abs (p - 0.5f), 2.9f) - 0.5f);
}

float ZuRackFx_PhaserEngine::maxCutoff (double sampleRate) noexcept
{
    // The sections place cutoffs as if the rate were at least 4410 Hz; their tangent has its
    // pole at half that rate, so the sweep stays a safe margin below it.
    return juce::jmin (18000.0f, 0.45f * (float) juce::jmax (sampleRate, 4410.0));
}

void ZuRackFx_PhaserEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // Comes first, since everything below reads the rate and block size from spec.
    setSpec (newSpec);
    centreLo = 80.0f;
    centreHi = 6500.0f;
    cutoffLimit = maxCutoff (spec.sampleRate);

    const auto maxBlock = (size_t) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    // Reallocates only when the block size changes, because the rack may re-prepare a unit on the
    // audio thread.
    if (centreBuf.getNumSamples() != maxBlock || centreStore.get() == nullptr)
    {
        centreStore.free();
        centreBuf = juce::dsp::AudioBlock<float> (centreStore, 1, maxBlock, 16);
    }
    centreBuf.clear();

    for (auto& s : sections)
    {
        s.prepare (spec);
        // Just a starting value: processPH() sets the cutoff before each sample it filters. The Q
        // set below stays.
        s.setCutoff (4000.0f);
        s.setQ (sectionQ);
    }

    phasor = ZuSsePhasor<float>();
    phasor.prepare (spec);

    lowPass13k.setCutoff (13500.0f, (float) spec.sampleRate, false);
    lowPass45.setCutoff (45.0f, (float) spec.sampleRate, false);

    // At 44.1 kHz this is 44 steps. Wet and dry step per sample and finish in about 1 ms, but
    // rate, width and feedback step once per block and so need 44 blocks.
    const int perSecondBlocks = (int) std::floor (rampTime * spec.sampleRate);
    const int fiftyMs = (int) std::floor (0.05 * spec.sampleRate);
    rateSm.reset (perSecondBlocks);
    feedbackSm.reset (perSecondBlocks);
    widthSm.reset (perSecondBlocks);
    drySm.reset (perSecondBlocks);
    wetSm.reset (perSecondBlocks);
    centreSm.reset (fiftyMs);
    depthSm.reset (fiftyMs);

    // A re-prepared unit starts exactly like a new one; the rate glides up from 0.05 Hz.
    rateSm.setCurrentAndTargetValue (0.0f);
    for (auto* s : { &centreSm, &depthSm, &drySm, &wetSm })
        s->setCurrentAndTargetValue (restMid);
    widthSm.setCurrentAndTargetValue (restZero);
    feedbackSm.setCurrentAndTargetValue (restZero);
    feedbackValue = { 0.0f, 0.0f };

    reset();
}

void ZuRackFx_PhaserEngine::reset()
{
    for (auto& s : sections)
        s.reset();
    lowPass13k.reset();
    lowPass45.reset();
    // Makes the next updateParams() send the phasor its frequency even if the rate smoother is at
    // rest.
    firstBlock = true;
}

void ZuRackFx_PhaserEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) juce::jmin<size_t> (block.getNumSamples(), centreBuf.getNumSamples());
    // The sweeps are built in phBlk, so it needs two channels and n samples. Leaving here, before
    // runUnitBlock(), also leaves a power change pending for a later block.
    if (n <= 0 || phBlk.getNumChannels() < 2 || phBlk.getNumSamples() < (size_t) n)
        return;

    // The true asks for a copy of the input in dryBlk before the body runs; applyOutputGains()
    // needs it because processPH() overwrites the block.
    runUnitBlock (data, block, true, [&] (juce::dsp::AudioBlock<float>& b)
    {
        auto modView = viewOf (modSignalBlk, (size_t) n);
        bool unused = false;
        updateParams (modView, unused, n);
        const int channels = (int) juce::jmin<size_t> (2, b.getNumChannels());
        processPH (b, channels, n);
        applyOutputGains (b, channels, n);
    });
}

void ZuRackFx_PhaserEngine::updateParams (juce::dsp::AudioBlock<float>&, bool&, int numSamples) noexcept
{
    rateSm.setTargetValue (clampUnipolar (getModulated (data.rate, numSamples)));
    // Read before getNextValue(), which ends the ramp on its last step; read afterwards, that
    // final value would not reach the phasor.
    const bool rateMoving = rateSm.isSmoothing();
    const float m = rateSm.getNextValue();
    if (rateMoving || firstBlock)
        phasor.setFrequency ((float) rateToHz (m));

    centreSm.setTargetValue (juce::jlimit (0.0001f, 0.9999f, getModulated (data.centre, numSamples)));
    // The square root widens small depths: 0.25 sweeps by 0.5. The upper limit keeps the swing
    // below 1, so 1 + sweep stays positive in processPH().
    depthSm.setTargetValue (std::sqrt (juce::jlimit (0.0001f, 0.999999f, getModulated (data.depth, numSamples))));
    feedbackSm.setTargetValue (juce::jlimit (0.001f, 0.9999f, getModulated (data.feedback, numSamples)));
    widthSm.setTargetValue (juce::jlimit (0.0000001f, 0.9999999f, getModulated (data.width, numSamples)));

    const float mix = juce::jlimit (0.0000001f, 0.9999999f, getModulated (data.mix, numSamples));
    // Wet and dry add up to 1, and full mix gives 0.5 each, where opposed phases cancel most
    // deeply.
    wetSm.setTargetValue (0.5f * mix);
    drySm.setTargetValue (1.0f - 0.5f * mix);

    firstBlock = false;
}

void ZuRackFx_PhaserEngine::processPH (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept
{
    numChannels = juce::jlimit (0, 2, numChannels);
    const int n = juce::jmin (numSamples, (int) centreBuf.getNumSamples(), (int) block.getNumSamples());
    if (n <= 0 || numChannels == 0)
        return;

    const float g = feedbackGain (feedbackSm.getNextValue());

    // Centre frequency per sample; one exponential for the whole block while it rests.
    float* fc = centreBuf.getChannelPointer (0);
    const double lo = std::log ((double) centreLo), span = std::log ((double) centreHi) - lo;
    if (centreSm.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
            fc[i] = (float) std::exp (lo + (double) centreSm.getNextValue() * span);
    }
    else
    {
        juce::FloatVectorOperations::fill (fc, (float) std::exp (lo + (double) centreSm.getTargetValue() * span), n);
    }

    phasor.setWidth (widthSm.getNextValue());
    auto phases = viewOf (phBlk, (size_t) n).getSubsetChannelBlock (0, 2);
    // Fills both phase channels even for a mono block, so the view always takes two.
    phasor.processStereo (phases, n);

    // Shape and depth are applied in place, so phBlk holds phases first and finished sweeps
    // afterwards.
    float* sweep[2] { phases.getChannelPointer (0), phases.getChannelPointer (1) };
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < n; ++i)
            sweep[ch][i] = sweepShape.processSampleUnchecked (sweep[ch][i]);

    if (depthSm.isSmoothing())
    {
        // Samples form the outer loop so that both channels share one depth value and the smoother
        // steps once per sample.
        for (int i = 0; i < n; ++i)
        {
            const float d = depthSm.getNextValue();
            for (int ch = 0; ch < numChannels; ++ch)
                sweep[ch][i] *= d;
        }
    }
    else
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (sweep[ch], depthSm.getTargetValue(), n);
    }

    const float limit = cutoffLimit;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* x = block.getChannelPointer ((size_t) ch);
        const float* ds = sweep[ch];
        float fb = feedbackValue[(size_t) ch];

        for (int i = 0; i < n; ++i)
        {
            // The feedback comes from the previous sample, as this sample's output does not exist
            // yet.
            const float u = x[i] + fb;
            const float q = (1.0f + ds[i]) * fc[i];
            // With a centre of 721 Hz and sweeps of -0.5 and +0.5, the cutoff runs from about 461
            // to 1182 Hz. The two branches meet at 25 Hz, where q = -75.
            const float cutoff = q >= -75.0f ? juce::jmin (q + 100.0f, limit) : 25.0f;
            sections[0].setCutoff (cutoff);
            sections[1].setCutoff (cutoff);

            const float y = sections[1].processSample (sections[0].processSample (u, ch), ch);
            x[i] = y;

            const float t = softLimit (g * y);
            // Subtracting the 45 Hz low-pass leaves a high-pass, which keeps a constant offset
            // from circulating in the loop.
            const float h = t - lowPass45.lowpass (t, ch);
            fb = lowPass13k.lowpass (h, ch);
        }

        feedbackValue[(size_t) ch] = fb;
    }

    // Recirculating states that have decayed this far are let go, so silence ends in 0.
    constexpr float tiny = 1.0e-8f;
    for (auto& v : feedbackValue)
        if (std::abs (v) <= tiny)
            v = 0.0f;
    for (auto& s : sections)
        s.flushTinyStates (tiny);
    lowPass13k.flush (tiny);
    lowPass45.flush (tiny);
}

void ZuRackFx_PhaserEngine::applyOutputGains (juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    // Without a matching dry copy the block keeps the bare all-pass signal, and the mix smoothers
    // stand still.
    const bool haveDry = dryBlk.getNumChannels() >= (size_t) numChannels && dryBlk.getNumSamples() >= (size_t) n;
    if (! haveDry)
        return;

    float* out[2] { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    const float* dry[2] { dryBlk.getChannelPointer (0), numChannels > 1 ? dryBlk.getChannelPointer (1) : nullptr };

    if (wetSm.isSmoothing() || drySm.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float w = wetSm.getNextValue();
            const float d = drySm.getNextValue();
            for (int ch = 0; ch < numChannels; ++ch)
                out[ch][i] = out[ch][i] * w + dry[ch][i] * d;
        }
    }
    else
    {
        const float w = wetSm.getTargetValue(), d = drySm.getTargetValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // The wet signal is scaled before the dry is added, otherwise w would scale both.
            juce::FloatVectorOperations::multiply (out[ch], w, n);
            juce::FloatVectorOperations::addWithMultiply (out[ch], dry[ch], d, n);
        }
    }
}
