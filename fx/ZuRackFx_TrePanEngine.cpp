/*
 * Multiplies one or two channels by a periodic gain, with a phase offset between left and right
 * that turns tremolo into panning. For each block updateParams() sets the oscillator's rate and
 * the ramp targets, the phasor writes phases into phBlk, and the wave table and gainFor() replace
 * them there with gains for the audio. A left/right pair of values is also handed to the display
 * whenever the previous one has been taken. prepare() must run before process(), since it sets up
 * the oscillator and the ramp lengths.
 */
#include "fx/ZuRackFx_TrePanEngine.h"
#include <cmath>

ZuRackFx_TrePanEngine::ZuRackFx_TrePanEngine (FxTrePanData& model) : data (model)
{
    depthSm.setCurrentAndTargetValue (1.0f);
    initialize();
}

void ZuRackFx_TrePanEngine::initialize()
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const auto frac = [] (float p) { return p - std::floor (p); };

    waveTables[0].initialise ([=] (float p) { return std::sin (twoPi * p); }, 0.0f, 1.0f, 128);
    // Triangle: -1 at phase 0, 0 at 0.25, 1 at 0.5, and back to -1 at phase 1.
    waveTables[1].initialise ([=] (float p) { return 1.0f - 4.0f * std::abs (frac (p) - 0.5f); }, 0.0f, 1.0f, 128);
    // Falling ramp from 1 towards -1. The last table point is p = 1, where frac() gives 0, so the
    // final 1/127 of the cycle climbs back to 1 instead of ending in a jump.
    waveTables[2].initialise ([=] (float p) { return 1.0f - 2.0f * frac (p); }, 0.0f, 1.0f, 128);
    displayTable.initialise ([=] (float p) { return std::cos (twoPi * (p + 0.75f)); }, 0.0f, 1.0f, 128);
}

double ZuRackFx_TrePanEngine::freeRateHz (double m) noexcept
{
    // Exponential law from 0.05 Hz at m = 0 through 1 Hz at 0.5 to 20 Hz at 1.
    return std::exp (5.991464532206821 * m - 2.99573225865283);
}

void ZuRackFx_TrePanEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);

    // The oscillator as constructed, then prepared: phase 0, tempo 120, no offset or width.
    phasor.setSyncedState (0.0f);
    phasor.setPhaseOffset (0.0f);
    phasor.setWidth2 (0.0f);
    phasor.setBpm (120.0f);
    phasor.setFrequencyWithoutSmooth (0.1f);
    phasor.prepare (spec);

    const int shortRamp = (int) std::floor (rampTime * spec.sampleRate);
    rateSm.reset (shortRamp);
    shapeSm.reset (shortRamp);
    rightPhaseSm.reset (shortRamp);
    startSm.reset (shortRamp);
    // Depth is stepped per sample, so this is a true 10 ms: 441 steps at 44100 Hz. The rate,
    // right-phase and start ramps step at most once per block.
    depthSm.reset ((int) std::floor (0.01 * spec.sampleRate));

    // The rate speeds up from 0 Hz; the other ramps rest where a new unit has them.
    rateSm.setCurrentAndTargetValue (0.0f);
    shapeSm.setCurrentAndTargetValue (0.0f);
    rightPhaseSm.setCurrentAndTargetValue (0.0f);
    startSm.setCurrentAndTargetValue (0.0f);
    depthSm.setCurrentAndTargetValue (1.0f);

    reset();
}

void ZuRackFx_TrePanEngine::reset()
{
    // Only makes the next block write the oscillator frequency again; phase and ramps run on.
    firstBlock = true;
}

void ZuRackFx_TrePanEngine::updateParams (juce::dsp::AudioBlock<float>&, bool&, int numSamples) noexcept
{
    const int sync = juce::jlimit (0, 3, data.sync.load());
    float m = getModulated (data.rate, numSamples);
    if (sync > 0)
        m = clampUnipolar (m);

    const auto unit6 = [] (float v) { return juce::jlimit (0.000001f, 0.999999f, v); };
    const float shape = unit6 (getModulated (data.shape, numSamples));
    const float rightPhase = unit6 (getModulated (data.rightPhase, numSamples));
    const float start = unit6 (getModulated (data.startPos, numSamples));
    const float depth = juce::jlimit (0.0000001f, 0.9999999f, getModulated (data.depth, numSamples));

    phasor.setSyncedState (sync > 0 ? 1.0f : 0.0f);

    float f;
    if (sync == 0)
    {
        f = (float) freeRateHz (m);
    }
    else
    {
        // Resync with the host's own tempo, so the phase matches the cycles elapsed since the
        // song's start at any tempo.
        const float tempo = juce::jmax (1.0f, data.bpm.load());
        // A negative position skips the resync, and the oscillator continues from its own phase.
        if (data.hostPosition >= 0.0)
        {
            phasor.setBpm (tempo);
            phasor.syncToHost (data.hostPosition);
        }
        f = getSyncedRate2 (sync - 1, m, tempo);
    }

    if (f != rateSm.getTargetValue())
        rateSm.setTargetValue (f);
    // A settled ramp leaves the frequency alone, except on the first block, when it has to be
    // written once.
    if (rateSm.isSmoothing() || firstBlock)
        phasor.setFrequencyWithoutSmooth (std::abs (rateSm.getNextValue()));

    shapeSm.setTargetValue (shape);
    depthSm.setTargetValue (depth);
    rightPhaseSm.setTargetValue (rightPhase);
    startSm.setTargetValue (start);

    firstBlock = false;
}

void ZuRackFx_TrePanEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    const int channels = (int) juce::jmin<size_t> (2, block.getNumChannels());
    // Returning here leaves the audio untouched and the ramps and phase where they were.
    if (n <= 0 || channels == 0 || phBlk.getNumChannels() < (size_t) channels || phBlk.getNumSamples() < (size_t) n)
        return;

    runUnitBlock (data, block, false, [&] (juce::dsp::AudioBlock<float>& b)
    {
        auto modView = viewOf (modSignalBlk, (size_t) n);
        bool unused = false;
        updateParams (modView, unused, n);

        phasor.setWidth2 (rightPhaseSm.getNextValue());
        phasor.setPhaseOffset (startSm.getNextValue());

        auto gains = viewOf (phBlk, (size_t) n).getSubsetChannelBlock (0, (size_t) channels);
        phasor.process (gains, n);

        if (! data.newData.load())
        {
            // A try-lock, so the audio thread does not wait for the display; if it fails, a later
            // block tries again.
            const juce::ScopedTryLock lock (data.displayLock);
            if (lock.isLocked())
            {
                const float p = phasor.getCurPhasePos();
                const float left = -displayTable.processSample (p);
                float right = left;
                if (channels == 2)
                {
                    const float q = p + rightPhaseSm.getTargetValue();
                    // Wraps the sum into one cycle: 0.8 + 0.5 = 1.3 reads the table at 0.3.
                    right = -displayTable.processSample (q - std::floor (q));
                }
                data.leftDisplay.store (left);
                data.rightDisplay.store (right);
                // Set last, so that a reader seeing the flag finds both values stored.
                data.newData.store (true);
            }
        }

        const auto& table = waveTables[(size_t) juce::jlimit (0, 2, data.wave.load())];
        // Shape is taken from the target, not the ramp, so it is constant within a block and
        // changes in steps between blocks.
        const float a = juce::jlimit (0.0f, 0.99f, shapeSm.getTargetValue());
        float* g[2] { gains.getChannelPointer (0), channels > 1 ? gains.getChannelPointer (1) : nullptr };

        for (int i = 0; i < n; ++i)
        {
            // Drawn once per frame, outside the channel loop; otherwise stereo would run the ramp
            // twice as fast and give the sides different depths.
            const float K = depthSm.getNextValue();
            // The unchecked lookup relies on phases within 0 to 1, the range the tables were built
            // for.
            for (int ch = 0; ch < channels; ++ch)
                g[ch][i] = gainFor (table.processSampleUnchecked (g[ch][i]), a, K);
        }

        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::multiply (b.getChannelPointer ((size_t) ch), g[ch], n);
    });
}
