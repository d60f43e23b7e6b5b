/*
 * Changes the pitch of a mono or stereo block by writing it to a ring and reading it back through
 * overlapping windowed taps whose delays sweep. process() has updateParams() turn the model's
 * values into ramp targets; processGS() then stores each sample, sums the taps and replaces the
 * block with the wet sound, and the dry signal is mixed in last. Ring, phase and tap states
 * persist between blocks, and prepare() must have built the ring beforehand.
 */
#include "fx/ZuRackFx_GrainShifterEngine.h"
#include <cmath>

ZuRackFx_GrainShifterEngine::ZuRackFx_GrainShifterEngine (FxGshiftData& model) : data (model)
{
    window.initialise ([] (float x) { return std::pow (std::abs (std::sin (3.1415927f * x)), 0.6f); },
                       0.0f, 1.0f, 256);
    restoreInitialState();
}

void ZuRackFx_GrainShifterEngine::restoreInitialState() noexcept
{
    // Makes the next updateParams() set pitch and grain size directly, which overrides the neutral
    // ramp values below.
    firstBlock = true;
    processedSinceReset = false;
    phase = 0.0f;
    rateHz = 0.0f;
    negative = false;
    increment = 0.0f;

    for (int t = 0; t < tapCount; ++t)
    {
        taps[(size_t) t] = Tap {};
        // The taps are spread evenly over the cycle, so their windows reach zero at different
        // times. lastPhase gets the same value, so the first sample does not look like a jump
        // back.
        taps[(size_t) t].offset = (float) t / (float) tapCount;
        taps[(size_t) t].lastPhase = taps[(size_t) t].offset;
    }

    grainRamp.setCurrentAndTargetValue (0.5f);
    pitchRamp.setCurrentAndTargetValue (0.0f);
    rateRamp.setCurrentAndTargetValue (0.0f);
    dryRamp.setCurrentAndTargetValue (0.0f);
    wetRamp.setCurrentAndTargetValue (0.0f);
}

void ZuRackFx_GrainShifterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    restoreInitialState();

    // 250 ms, which is 12000 samples at 48 kHz. The minimum of 4 leaves room for the interpolated
    // read, which reaches up to length - 1 samples back.
    lineLength = juce::jmax (4, (int) (0.25 * spec.sampleRate));
    createDelayLine (line, lineStorage, lineStart, lineEnd, lineWrite, lineLength, 2);

    sampleRate = (float) spec.sampleRate;
    invSampleRate = 1.0f / sampleRate;

    const int oneMs = (int) std::floor (0.001 * spec.sampleRate);
    grainRamp.reset (oneMs);
    // The pitch ramp steps once per block, so its 4 steps at 48 kHz mean 4 blocks. The rate ramp
    // below steps once per sample and lasts 10 ms.
    pitchRamp.reset ((int) std::floor (0.0001 * spec.sampleRate));
    rateRamp.reset ((int) std::floor (sampleRate * 0.01f));
    dryRamp.reset (oneMs);
    wetRamp.reset (oneMs);
}

float ZuRackFx_GrainShifterEngine::modOffset (const FxModParam& p, int numSamples) const noexcept
{
    // Subtracting the static value leaves the bare offset, which the callers then apply with range
    // laws of their own, partly to cubed values.
    return p.active ? getModulated (p, numSamples) - p.value : 0.0f;
}

void ZuRackFx_GrainShifterEngine::updateParams (juce::dsp::AudioBlock<float>&, bool& needDry, int numSamples) noexcept
{
    // Random pitch: a fixed offset of up to a semitone, or, while its amount is modulated, a
    // new random offset of up to +-12 a semitones every block.
    float a = data.pitchRandom.value * data.pitchRandom.value * data.pitchRandom.value;
    float offset = a;
    if (data.pitchRandom.active)
    {
        const float m = modOffset (data.pitchRandom, numSamples);
        a = juce::jlimit (0.000001f, 0.999999f, m >= 0.0f ? a + m * (1.0f - a) : a * (1.0f + m));
        // An amount of 0.5 cubes to 0.125. That is a fixed 0.125 semitone without modulation, and
        // a spread of -1.5 to +1.5 semitones once modulation is active with an offset of zero.
        offset = a * (random.nextFloat() - 0.5f) * 24.0f;
    }

    float coarse = data.tune.value + offset;
    if (data.tune.active)
    {
        const float m = modOffset (data.tune, numSamples);
        // The offset covers a share of the distance to the nearer limit in its direction: from 2
        // semitones, m = 0.5 leads to 7 and m = -0.5 to -5.
        coarse += m >= 0.0f ? m * (12.0f - coarse) : m * (12.0f + coarse);
        // Rounding down keeps a modulated tune on whole semitones; without modulation the fraction
        // stays.
        coarse = juce::jlimit (-12.0f, 12.0f, std::floor (coarse));
    }

    float fine = data.fine.value * data.fine.value * data.fine.value;
    if (data.fine.active)
    {
        const float m = modOffset (data.fine, numSamples);
        fine = juce::jlimit (-0.999999f, 0.999999f, m >= 0.0f ? fine + m * (1.0f - fine) : fine + m * (1.0f + fine));
    }

    // Only the coarse part is limited to 12, so the fine control can still add up to half a
    // semitone beyond it.
    const float semitones = juce::jlimit (-12.0f, 12.0f, coarse) + 0.5f * fine;
    const float ratio = std::exp2 (semitones * 0.083333f);

    float grain = data.grain.value;
    if (data.grain.active)
    {
        const float m = modOffset (data.grain, numSamples);
        grain = juce::jlimit (0.000001f, 0.999999f, m >= 0.0f ? grain + m * (1.0f - grain) : grain * (1.0f + m));
    }
    // This limit also covers the unmodulated value, which has not been clamped so far, and keeps
    // the grain setting above zero.
    grain = juce::jlimit (0.0001f, 1.0f, grain);

    if (firstBlock)
    {
        // A fresh unit starts at its setting: no glide in from another pitch or grain size.
        pitchRamp.setCurrentAndTargetValue (ratio - 1.0f);
        grainRamp.setCurrentAndTargetValue (grain);
        // Taps that start in mid-sweep would otherwise keep their initial length until they first
        // latch a new one.
        for (auto& t : taps)
            t.grainLength = windowLength (grain);
    }
    else
    {
        pitchRamp.setTargetValue (ratio - 1.0f);
        grainRamp.setTargetValue (grain);
    }

    // The upper limit is exactly 1, so the comparison for needDry can recognise a fully wet
    // setting.
    const float wet = juce::jlimit (0.000001f, 1.0f, data.dryWet.value + modOffset (data.dryWet, numSamples));
    wetRamp.setTargetValue (wet);
    dryRamp.setTargetValue (1.0f - wet);
    needDry = wet != 1.0f;

    // Cleared only after the branch above has used it, so the direct start happens once after each
    // restoreInitialState().
    firstBlock = false;
}

void ZuRackFx_GrainShifterEngine::processGS (juce::dsp::AudioBlock<float>& block, int length, float,
                                             int numChannels, int n) noexcept
{
    // The grain ramp takes one step here and another whenever a tap latches a new length in the
    // sample loop.
    const float W = windowLength (grainRamp.getNextValue());
    const float P = pitchRamp.getNextValue();
    // With a 50 ms window an octave up (P = 1) gives 20 sweeps a second, and an octave down (P =
    // -0.5) gives -10.
    rateHz = P / W;
    negative = rateHz < 0.0f;
    const float sign = negative ? -1.0f : 1.0f;
    increment = rateHz * invSampleRate;
    // The ramp carries the size alone. The sign is applied in the loop below, so a change of
    // direction takes effect at once while the speed glides.
    rateRamp.setTargetValue (std::abs (rateHz));

    float* phases = phBlk.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        phases[i] = phase;
        phase += sign * rateRamp.getNextValue() * invSampleRate;
        while (phase > 1.0f)  phase -= 1.0f;
        while (phase < 0.0f)  phase += 1.0f;
    }

    // Each tap may latch a new length at most once per block.
    for (auto& t : taps)
        t.armed = true;

    const int maxWhole = juce::jmax (1, length - 2);   // x[n + 1] must still be an older sample
    for (int i = 0; i < n; ++i)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            float* io = block.getChannelPointer ((size_t) c);
            float* const start = lineStart[(size_t) c];
            // The current sample is stored here before the taps read, so a whole delay of 1 refers
            // to the sample before it.
            float* const write = lineWrite[(size_t) c];
            *write = io[i];

            float out = 0.0f;
            for (auto& t : taps)
            {
                const float p = std::fmod (phases[i] + t.offset, 1.0f);
                const float w = window.processSample (p);

                // Channel 0 decides on the latch and channel 1 follows with the same length, which
                // holds only because the channels run in this order.
                if (c == 0)
                {
                    // The jump back also re-latches when a fast phase steps over the window's zero zone.
                    const bool jumpedBack = std::abs (p - t.lastPhase) > 0.5f;
                    t.lastPhase = p;
                    if (t.armed && (w < 0.05f || jumpedBack))
                    {
                        // A new length moves the read position. Within the zero zone the tap's
                        // weight is below 0.05, so that jump is hardly heard.
                        t.grainLength = windowLength (grainRamp.getNextValue());
                        t.armed = false;
                    }
                }

                // A rising phase shortens the delay and raises the pitch; a falling one lengthens
                // it and lowers the pitch. A 50 ms grain at p = 0.25 reads 37.5 ms back, 1800
                // samples at 48 kHz.
                const float d = t.grainLength * (1.0f - p);
                // The position is worked out again only when the delay has changed; at zero pitch
                // it stands still.
                if (d != t.lastDelay[(size_t) c])
                {
                    const float s = sampleRate * d;
                    const float whole = std::floor (s);
                    t.whole[(size_t) c] = juce::jlimit (1, maxWhole, (int) whole);
                    t.frac[(size_t) c] = juce::jmin (s - whole, 1.0f);
                    t.lastDelay[(size_t) c] = d;
                }

                // Both reads wrap within the ring, never before its start.
                float* x0 = write - t.whole[(size_t) c];
                if (x0 < start) x0 += length;
                float* x1 = x0 - 1;
                if (x1 < start) x1 += length;
                // Linear interpolation towards the older neighbour x1: a fraction of 0.25 takes
                // three quarters of x0 and one quarter of x1.
                out += (*x0 + t.frac[(size_t) c] * (*x1 - *x0)) * w;
            }
            // The input may be overwritten now because the ring already holds it. The output does
            // not go back into the ring.
            io[i] = 0.8f * out;
        }

        // The write pointers move on only after all channels have read this sample. lineEnd is one
        // past the last sample, so reaching it wraps to the start.
        for (int c = 0; c < numChannels; ++c)
            if (++lineWrite[(size_t) c] >= lineEnd[(size_t) c])
                lineWrite[(size_t) c] = lineStart[(size_t) c];
    }
}

void ZuRackFx_GrainShifterEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    const int numChannels = (int) juce::jmin<size_t> (2, block.getNumChannels());

    // Without a ring, or with scratch buffers shorter than the block, the audio is left as it is.
    if (numChannels == 0 || line.getNumChannels() == 0 || phBlk.getNumChannels() < 1
        || (int) phBlk.getNumSamples() < n || (int) dryBlk.getNumSamples() < n)
        return;

    runUnitBlock (data, block, true, [&] (juce::dsp::AudioBlock<float>& io)
    {
        auto src = viewOf (modSignalBlk, (size_t) n);
        bool needDry = false;
        updateParams (src, needDry, n);

        auto stereo = io.getSubsetChannelBlock (0, (size_t) numChannels);
        processGS (stereo, lineLength, sampleRate, numChannels, n);

        if (needDry)
        {
            auto dry = viewOf (dryBlk, (size_t) n);
            for (int i = 0; i < n; ++i)
            {
                // Both ramps advance once per sample, outside the channel loop, so left and right
                // get the same mix.
                const float dg = dryRamp.getNextValue();
                const float wg = wetRamp.getNextValue();
                for (int c = 0; c < numChannels; ++c)
                    stereo.setSample (c, i, stereo.getSample (c, i) * wg + dry.getSample (c, i) * dg);
            }
        }
    });
}
