/*
 * Plays a window of stored step values as a modulation signal. A sounding chunk fills a buffer
 * with clock phases, bends them when swing is on, searches them for samples that enter another
 * sixteenth of the cycle and has stepProcess choose a step at each; the value is held in between,
 * then smoothed and faded. curBarStep carries the last sixteenth seen from chunk to chunk, and -1
 * makes the next searched chunk step on its first sample. prepare must run before rendering,
 * because it allocates the phase buffer and sets the chunk limit.
 */
#include "synth/Vantor_StepSeqEngine.h"

#include "dsp/ZuSwingCurve.h"
#include "model/StepSeqData.h"
#include "model/SynthGlobalData.h"

#include <climits>
#include <cmath>
#include <immintrin.h>

namespace
{
// Keeps every access to seqUnits within bounds, whatever index the engine was built with.
int unitSlot (int unit) noexcept { return juce::jlimit (0, StepSeqData::numUnits - 1, unit); }

std::mt19937::result_type makeSeed()
{
    // Drawn once on the thread that builds the engine, never on the audio thread.
    try
    {
        std::random_device device;
        return device();
    }
    catch (...)
    {
        // std::random_device may throw; the tick count then supplies a seed, so building the
        // engine still succeeds.
        return (std::mt19937::result_type) juce::Time::getHighResolutionTicks();
    }
}

void copyToOtherChannels (juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    for (size_t c = 1; c < block.getNumChannels(); ++c)
        juce::FloatVectorOperations::copy (block.getChannelPointer (c), block.getChannelPointer (0), n);
}
} // namespace

Vantor_StepSeqEngine::Vantor_StepSeqEngine (StepSeqData& d, SynthGlobalData& g, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), data (d), globalData (g), orderGenerator (makeSeed()),
      displayEntry (10 + unitSlot (unit))
{
    // The synthesiser builds its units before the data models exist, so nothing is read
    // through the model references here; prepare sets the rate.
}

void Vantor_StepSeqEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    phaseCapacity = (int) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);
    phaseMemory.allocate ((size_t) phaseCapacity, true);

    masterPhasor.prepare (newSpec);
    masterPhasor.setSyncedState (0.0f);
    smoother.prepare (newSpec.sampleRate);
    fade.settle();
    updateMasterPhaseInc();
}

void Vantor_StepSeqEngine::reset()
{
    curBarStep = -1;
    masterPhasor.reset();
    stepOrderList.clear();
    reverseOrderList.clear();

    // The buffer is null until prepare has run, and a reset may come before that.
    if (phaseMemory != nullptr)
        juce::FloatVectorOperations::clear (phaseMemory.get(), phaseCapacity);
}

void Vantor_StepSeqEngine::syncToHost (float ppq)
{
    masterPhasor.syncToHost ((double) ppq);
}

void Vantor_StepSeqEngine::setBpm (float newBpm)
{
    Vantor_ModEngineBase::setBpm (newBpm);
    masterPhasor.setBpm (newBpm);
    updateMasterPhaseInc();     // the synthesiser's tempo prevails
}

void Vantor_StepSeqEngine::startNote (int)
{
    const auto& u = data.seqUnits[(size_t) unitSlot (unitIndex)];

    if (! u.stepseqmenvN_retrig)
    {
        // Phase, position and order lists stay as they are, so without retrigger the pattern runs
        // on across notes.
        oneshotDone = false;
        delayCounter = 0;
        return;
    }

    // These resets belong together: phase 0 with an unknown position makes the first rendered
    // sample a step, and the empty lists make an ordered direction begin at its first window step.
    // The phasor is not advanced during the delay, so the pattern still starts at phase 0
    // afterwards.
    masterPhasor.reset();
    stepCount = 0;
    curBarStep = -1;
    stepOrderList.clear();
    reverseOrderList.clear();
    delayCounter = retriggerDelaySamples (u.stepseqmenvN_delay, spec.sampleRate);
    fade.start (u.stepseqmenvN_fade, spec.sampleRate);
    oneshotDone = false;
}

//==============================================================================
void Vantor_StepSeqEngine::updateMasterPhaseInc() noexcept
{
    const auto& u = data.seqUnits[(size_t) unitSlot (unitIndex)];
    // Must come before the synced branch below, which reads the tempo back from the phasor.
    masterPhasor.setBpm (globalData.bpm);

    const float rateValue = u.stepseqmenvN_rate;
    // jlimit lets a NaN through because its comparisons are all false, hence the separate test.
    const float rate = std::isnan (rateValue) ? 0.0f : juce::jlimit (0.0f, 1.0f, rateValue);
    float hz;

    // The free rate rises exponentially from 0.05 Hz at 0 to 10 Hz at 1, with about 0.92 Hz at
    // 0.5. The synced rate counts single steps, so it is divided by 16 to get the cycle: 8 steps
    // per second need a cycle of 0.5 Hz.
    if (u.stepseqmenvN_sync == 0)
        hz = 0.05f + 9.95f * (float) ((std::exp ((double) rate * std::log (108.0)) - 1.0) / 107.0);
    else
        hz = getSyncedLfoRate (rate, juce::jmax (0, u.stepseqmenvN_sync - 1), masterPhasor.getBpm()) * 0.0625f;

    masterPhasor.setFrequency (hz);
}

bool Vantor_StepSeqEngine::checkCurStepInRange (int step, int start, int len) noexcept
{
    if (step < 0 || step >= numSteps || len <= 0)
        return false;
    if (len >= numSteps)
        return true;

    // The remainder of a negative number is negative in C++, so 32 is added and the remainder
    // taken again. Step 1 in a window of 4 from 30 gives -29, then 3, which is inside.
    const int offset = ((step - start) % numSteps + numSteps) % numSteps;
    return offset < len;
}

void Vantor_StepSeqEngine::generateStepTrigList() noexcept
{
    // Both lists hold all 32 offsets, not just the window's; stepProcess skips those outside, so
    // the window can change in mid-pass without rebuilding them.
    for (int k = 0; k < numSteps; ++k)
    {
        stepOrderList.entries[(size_t) k] = k;
        reverseOrderList.entries[(size_t) k] = k;
    }

    stepOrderList.head = reverseOrderList.head = 0;
    stepOrderList.count = reverseOrderList.count = numSteps;
}

void Vantor_StepSeqEngine::generateRndStepList (int n) noexcept
{
    n = juce::jlimit (1, numSteps, n);
    auto& e = randomStepList.entries;

    for (int k = 0; k < n; ++k)
        e[(size_t) k] = k;

    // Fisher-Yates over the fixed storage: a uniform order, no allocation.
    for (int k = n - 1; k > 0; --k)
    {
        const int j = (int) (orderGenerator() % (std::mt19937::result_type) (k + 1));
        std::swap (e[(size_t) k], e[(size_t) j]);
    }

    randomStepList.head = 0;
    randomStepList.count = n;
}

// Takes offsets from the lists until one lands in the window. With start 4 and len 4, forward
// gives 4, 5, 6, 7 and then skips 28 offsets before the refill; backward skips 3 down to 0 and 31
// down to 8, then gives 7, 6, 5, 4. Ping-pong empties the forward list first and the reverse list
// after it.
void Vantor_StepSeqEngine::stepProcess (int& step, int dir, int start, int len) noexcept
{
    start = juce::jlimit (0, numSteps - 1, start);
    len = juce::jlimit (1, numSteps, len);
    const int last = (start + len - 1) % numSteps;

    // Candidates outside the window are skipped; a valid window is found well within this
    // many attempts, the bound only keeps a damaged state from spinning.
    for (int attempt = 0; attempt < 256; ++attempt)
    {
        int candidate = -1;

        switch (dir)
        {
            case 2:
            case 3:
                if (! stepOrderList.empty())
                {
                    candidate = (start + stepOrderList.popFront()) % numSteps;
                }
                else if (! reverseOrderList.empty())
                {
                    // Adding 31 means one step back modulo 32, and keeps the sum from going
                    // negative for offsets up to 31.
                    candidate = (start - reverseOrderList.popFront() + 31) % numSteps;
                    if (dir == 2 && (candidate == last || candidate == start))
                        continue;   // the turning steps play once per cycle
                }
                else
                {
                    generateStepTrigList();
                    continue;
                }
                break;

            case 0:
            case 1:
                if (stepOrderList.empty())
                    generateStepTrigList();
                candidate = dir == 0 ? (start + stepOrderList.popFront()) % numSteps
                                     : (start - stepOrderList.popFront() + 31) % numSteps;
                break;

            case 4:
                candidate = (start + random.nextInt (len)) % numSteps;
                if (! stepOrderList.empty())
                    stepOrderList.popFront();
                break;

            case 5:
                if (randomStepList.empty())
                    generateRndStepList (len);
                // A pass drawn for a longer window may still hold offsets beyond a shortened one;
                // the range check below drops them.
                candidate = (start + randomStepList.popBack()) % numSteps;
                if (randomStepList.empty())
                    generateRndStepList (len);
                break;

            default:
                // An unknown direction leaves the step unchanged, so the current value goes on
                // sounding.
                return;
        }

        if (checkCurStepInRange (candidate, start, len))
        {
            step = candidate;
            return;
        }
    }

    step = -1;
}

//==============================================================================
float Vantor_StepSeqEngine::stepOutput (int step) const noexcept
{
    const auto& u = data.seqUnits[(size_t) unitSlot (unitIndex)];
    const float raw = u.stepValues[(size_t) juce::jlimit (0, numSteps - 1, step)];
    // A NaN counts as 0, which becomes -1 in bipolar mode; a stored 0.25 becomes -0.5 there.
    const float v = std::isnan (raw) ? 0.0f : juce::jlimit (0.0f, 1.0f, raw);
    return u.stepseqmenvN_bipolar ? 2.0f * v - 1.0f : v;
}

void Vantor_StepSeqEngine::appendTrace() noexcept
{
    if (! data.traceRecording.load (std::memory_order_relaxed))
        return;

    auto& trace = data.seqUnits[(size_t) unitSlot (unitIndex)].stepTrace;
    if (trace.size() < trace.capacity())    // never grows on the audio thread
        trace.push_back (activeStep);
}

void Vantor_StepSeqEngine::publishFirst (const juce::dsp::AudioBlock<float>& block, bool publish) noexcept
{
    if (publish && block.getNumSamples() > 0)
        globalData.srcDisplayValues[(size_t) displayEntry] = block.getSample (0, 0);
}

void Vantor_StepSeqEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    const bool publish = displayRuleHolds (data.seqUnits[(size_t) unitSlot (unitIndex)].stepseqmenvN_trig, globalData);
    // Chunks never exceed phaseCapacity, which is what keeps the phasor from writing past
    // phaseMemory.
    processInChunks (block, numSamples, phaseCapacity,
                     [&] (juce::dsp::AudioBlock<float>& part, int n) { processChunk (part, n, publish); });
}

int Vantor_StepSeqEngine::nextBarChange (const float* phase, int from, int n, int bar) noexcept
{
    const __m128 zero = _mm_setzero_ps(), steps = _mm_set1_ps ((float) barSteps);
    const __m128i top = _mm_set1_epi32 (barSteps - 1), seen = _mm_set1_epi32 (bar);
    int i = juce::jmax (0, from);

    for (; i + 4 <= n; i += 4)
    {
        // max (0, p) keeps a NaN as max (p, 0.0f) does; the truncation is the scalar one's.
        __m128i b = _mm_cvttps_epi32 (_mm_mul_ps (_mm_max_ps (zero, _mm_loadu_ps (phase + i)), steps));
        // Limits each lane to 15 with a mask and blend, since SSE2 has no 32-bit integer minimum.
        const __m128i over = _mm_cmpgt_epi32 (b, top);
        b = _mm_or_si128 (_mm_and_si128 (over, top), _mm_andnot_si128 (over, b));
        // One bit per lane, set where the bar is unchanged, so the lowest clear bit is the first
        // change: 0011 in binary returns i + 2.
        const int same = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (b, seen)));
        if (same != 0xf)
        {
            int k = 0;
            while ((same >> k) & 1)
                ++k;
            return i + k;
        }
    }

    for (; i < n; ++i)
        if (barOf (phase[i]) != bar)
            return i;
    return n;
}

void Vantor_StepSeqEngine::processChunk (juce::dsp::AudioBlock<float>& block, int n, bool publish) noexcept
{
    const auto& u = data.seqUnits[(size_t) unitSlot (unitIndex)];
    auto out = block.getSingleChannelBlock (0);

    // Handled before the early returns, so a transport start during a switched-off or delayed
    // chunk is not lost.
    if (globalData.transportStarted)
    {
        stepCount = 0;
        curBarStep = -1;
        stepOrderList.clear();
    }

    if (! u.stepseqmenvN_onoff)
    {
        writeSwitchedOff (block, wasOn, publish, globalData, displayEntry);
        return;
    }

    wasOn = true;

    // The delay ends on a chunk boundary: with 100 samples left and chunks of 64, the first is
    // silent and the second, where the count reaches 0, sounds from its first sample.
    if (delayCounter > 0)
        delayCounter = juce::jmax (0, delayCounter - n);

    if (delayCounter > 0 || oneshotDone)
    {
        block.clear();
        publishFirst (block, publish);
        appendTrace();
        return;
    }

    updateMasterPhaseInc();

    const int start = juce::jlimit (0, numSteps - 1, u.stepseqmenvN_strt.load());
    const int end = juce::jlimit (0, numSteps - 1, u.stepseqmenvN_end.load());
    // An end before the start gives a window of one step, the start step.
    const int len = juce::jmax (1, end - start + 1);
    const int dir = u.stepseqmenvN_dir;

    // The same shuffle law as the arpeggiator, on a 0..1 control whose middle is straight.
    const float shuffle = zu::zudsp::ZuSwingCurve::shuffleFromUnitControl (u.stepseqmenvN_shuffle);
    const bool swing = ! zu::zudsp::ZuSwingCurve::isStraight (shuffle);

    if (swing)
    {
        swinger.setSwingDepth (zu::zudsp::ZuSwingCurve::depthForShuffle (shuffle));
        swinger.updateSwingTable();
    }

    float* phaseChannels[1] { phaseMemory.get() };
    juce::dsp::AudioBlock<float> phases (phaseChannels, 1, (size_t) n);
    masterPhasor.setSyncedState (u.stepseqmenvN_sync > 0 ? 1.0f : 0.0f);
    // Swing is applied to the phases before the search, so it moves the samples where steps begin
    // and not their values.
    masterPhasor.process (phases, n);
    if (swing)
        swinger.processBlock (phases, n);

    // Steps in a single pass: a window of 4 gives 6 for direction 2, 8 for direction 3 and 4
    // otherwise. One step in direction 2 gives 0, which the >= test below meets at the first step.
    const int limit = dir == 2 ? 2 * len - 2 : (dir == 3 ? 2 * len : len);
    const bool singlePass = u.stepseqmenvN_retrig && u.stepseqmenvN_oneshot;
    const float* phase = phaseMemory.get();
    float* y = out.getChannelPointer (0);
    // Read anew for each chunk, so an edit to the held step takes effect without waiting for the
    // next step.
    float current = stepOutput (activeStep);
    int written = 0;

    // Every crossing of a sixteenth of the cycle is a step, however many fall in one block;
    // the block that holds the host's loop end keeps its step.
    if (! globalData.loopEndInBlock)
    {
        // With curBarStep 3 and bars 3 3 3 4 4 4 5 5, steps begin at samples 3 and 6, and each
        // fill covers the stretch before them. Any difference counts, so the wrap from 15 to 0 is
        // a step too.
        for (int i = nextBarChange (phase, 0, n, curBarStep); i < n; i = nextBarChange (phase, i + 1, n, curBarStep))
        {
            const int bar = barOf (phase[i]);

            juce::FloatVectorOperations::fill (y + written, current, i - written);
            written = i;
            curBarStep = bar;
            stepProcess (activeStep, dir, start, len);
            activeStep = juce::jlimit (-1, numSteps - 1, activeStep);
            appendTrace();
            current = stepOutput (juce::jmax (0, activeStep));

            stepCount = stepCount < INT_MAX ? stepCount + 1 : stepCount;

            if (singlePass && stepCount >= limit)
            {
                oneshotDone = true;     // this step still sounds to the end of the block
                break;
            }
        }
    }

    juce::FloatVectorOperations::fill (y + written, current, n - written);

    smoother.process (out, u.stepseqmenvN_smth, n);
    fade.apply (y, n);
    // Smoothing and fading work on channel 0 alone, so the copy has to follow them.
    copyToOtherChannels (block, n);

    publishFirst (block, publish);
    appendTrace();
}
