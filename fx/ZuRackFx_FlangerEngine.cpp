/*
 * Delays each channel by a swept, fractional time and blends the result with the dry signal. Once
 * per block the parameters become ramp targets; the LFO then fills two rows of sweep positions,
 * which are shaped and scaled by depth before the sample loop adds them to the base delay. Each
 * delayed sample, limited and band-limited, is kept in feedbackValue and joins the next input, so
 * the loop has to run in sample order.
 */
#include "fx/ZuRackFx_FlangerEngine.h"
#include "fx/FxRampGain.h"

ZuRackFx_FlangerEngine::ZuRackFx_FlangerEngine (FxFlangerData& model) : data (model)
{
    // Rises from 0 at phase 0 to 1 at 0.5 and returns to 0 at 1, so the wrap of the phase makes no
    // jump; 0.25 gives 0.5^1.9, about 0.27.
    sweepShape.initialise ([] (float p) { return std::pow (1.0f - 2.0f * std::abs (p - 0.5f), 1.9f); },
                           0.0f, 1.0f, 128);
    restoreInitialState();
}

void ZuRackFx_FlangerEngine::restoreInitialState() noexcept
{
    rateRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (0.5f);
    delayRamp.setCurrentAndTargetValue (100.0f);
    feedbackRamp.setCurrentAndTargetValue (0.0f);
    stereoRamp.setCurrentAndTargetValue (0.0f);
    wetRamp.setCurrentAndTargetValue (0.5f);
    dryRamp.setCurrentAndTargetValue (0.5f);
    feedbackValue[0] = feedbackValue[1] = 0.0f;
    processedSinceReset = false;
}

float ZuRackFx_FlangerEngine::rateToHz (float m) noexcept
{
    const auto e = (float) ((std::exp (4.852030263919617 * (double) m) - 1.0) / 127.0);
    return std::abs (e * 19.95f + 0.05f);
}

float ZuRackFx_FlangerEngine::feedbackGain (float v) noexcept
{
    // Stays below 0.95, so the feedback gain is under 1; 0.5 gives about 0.62. Crossing zero jumps
    // between -0.1 and 0.1, which feedbackRamp spreads out.
    const float magnitude = std::pow (std::abs (v), 0.7f) * 0.85f + 0.1f;
    return v >= 0.0f ? magnitude : -magnitude;
}

void ZuRackFx_FlangerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    const float fs = (float) newSpec.sampleRate;
    srRatio = fs * 2.2675737e-5f;
    delayScale = fs * 0.0017f;

    // 100 ms, and never shorter than the farthest read at very low rates.
    const int farthest = (int) (minDelaySamples + sweepSamples + delayScale) + 4;
    // At 48 kHz this is 4800 against 265; the farthest read only wins below about 1.9 kHz.
    const int ringLength = juce::jmax ((int) (srRatio * 4410.0f), farthest);
    line[0].setLength (ringLength);
    line[1].setLength (ringLength);

    lfoPhasor = ZuSsePhasor<float>();
    lfoPhasor.prepare (newSpec);

    const float filterRate = juce::jmax (fs, 1000.0f);
    lowCut.setCutoff (180.0f, filterRate, true);
    highCut.setCutoff (12000.0f, filterRate, true);

    const int steps = (int) std::floor (rampTime * newSpec.sampleRate);
    // Depth and delay move the read position, and a quick move is heard as a pitch bend, hence 50
    // ms.
    const int slowSteps = (int) std::floor (0.05 * newSpec.sampleRate);
    for (auto* r : { &rateRamp, &stereoRamp, &feedbackRamp, &wetRamp, &dryRamp })
        r->reset (steps);
    depthRamp.reset (slowSteps);
    delayRamp.reset (slowSteps);

    reset();
}

void ZuRackFx_FlangerEngine::reset()
{
    line[0].clear();
    line[1].clear();
    tapState[0] = tapState[1] = 0.0f;
    lowCut.reset();
    highCut.reset();
    feedbackValue[0] = feedbackValue[1] = 0.0f;
    firstBlock = true;
}

void ZuRackFx_FlangerEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    if (n == 0)
        return;

    runUnitBlock (data, block, true, [this, n] (juce::dsp::AudioBlock<float>& b)
    {
        auto mod = viewOf (modSignalBlk, (size_t) n);
        bool unused = false;
        updateParams (mod, unused, n);

        processFlanger (b, (int) b.getNumChannels(), n);

        auto dry = dryViewFor (b);
        FxRampGain::mix (b, dry, wetRamp, dryRamp, n);
    });
}

void ZuRackFx_FlangerEngine::updateParams (juce::dsp::AudioBlock<float>&, bool&, int n) noexcept
{
    rateRamp.setTargetValue (clampUnipolar (getModulated (data.rate, n)));
    // Taken before getNextValue, because the last step ends the ramp yet its value still has to
    // reach the LFO. firstBlock covers a rate already at its target, which would otherwise leave
    // the frequency unset.
    const bool rateMoves = rateRamp.isSmoothing();
    const float m = rateRamp.getNextValue();
    if (rateMoves || firstBlock)
        lfoPhasor.setFrequency (rateToHz (m));

    depthRamp.setTargetValue (0.1f + 0.899999f * clampUnipolar (getModulated (data.depth, n)));

    const float d = clampUnipolar (getModulated (data.delay, n));
    // Squaring gives finer control of short delays: 0.5 becomes 0.2575, about 21 samples at 48
    // kHz.
    delayRamp.setTargetValue ((0.99f * d * d + 0.01f) * delayScale);

    stereoRamp.setTargetValue (0.999f * clampUnipolar (getModulated (data.stereo, n)));
    feedbackRamp.setTargetValue (feedbackGain (juce::jlimit (-0.9999999f, 0.9999999f, getModulated (data.feedback, n))));

    const float mix = juce::jlimit (1e-7f, 0.9999999f, getModulated (data.mix, n));
    wetRamp.setTargetValue (0.707f * mix);
    dryRamp.setTargetValue (1.0f - mix);

    firstBlock = false;
}

void ZuRackFx_FlangerEngine::processFlanger (juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    lfoPhasor.setWidth2 (0.5f * stereoRamp.getNextValue());

    auto sweep = viewOf (phBlk, (size_t) n);
    if (sweep.getNumChannels() < 2 || numChannels < 1)
        return;
    lfoPhasor.processStereo (sweep, n);

    float* sweepL = sweep.getChannelPointer (0);
    float* sweepR = sweep.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        sweepL[i] = sweepShape.processSample (sweepL[i]);
        sweepR[i] = sweepShape.processSample (sweepR[i]);
    }
    FxRampGain::apply (sweep, depthRamp, n);

    float* out[2] { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    const float* sweeps[2] { sweepL, sweepR };

    for (int i = 0; i < n; ++i)
    {
        const float b = delayRamp.getNextValue();
        const float g = feedbackRamp.getNextValue();
        // Saved before the left output overwrites it, since in a mono block the second line is fed
        // from the same input.
        const float monoIn = out[0][i];

        for (int c = 0; c < 2; ++c)
        {
            const float x = out[c] != nullptr ? out[c][i] : monoIn;
            line[c].push (x + feedbackValue[c]);

            const float d = sweepSamples * sweeps[c][i] + minDelaySamples + b;
            // A delay of 100.3 samples reads tap 100 with coefficient 0.7.
            const float whole = std::floor (d);
            const float y = line[c].readAllpass ((int) whole, 1.0f - (d - whole), tapState[c]);

            if (out[c] != nullptr)
                out[c][i] = y;

            // tanh keeps the signal sent back within -1..1 whatever the input level.
            const float t = softLimit (y * g);
            const float hp = t - lowCut.lowpass (t, c);
            feedbackValue[c] = highCut.lowpass (hp, c);
        }
    }

    lowCut.flush (1e-15f);
    highCut.flush (1e-15f);
}
