/*
 * Routes a voice's four stereo sources through two filters, in series or in parallel, and leaves
 * the mix in the first two work channels. `process` wraps its arguments in a single job;
 * `processVoices` drops unusable jobs and groups the rest into passes sharing one FilterData, and
 * `processJobs` does the mixing around two calls of `runEngines`. Within a pass, filter 1 has
 * finished for every voice before filter 2 starts for any. Settings come from the shared
 * FilterData, while engines and balance ramps belong to each handler. `prepare` sets the ramp
 * length, so it must run before the first block.
 */
#include "synth/Vantor_Synth_FilterHandler.h"

#include "model/FilterData.h"
#include "synth/ZuModSig.h"

#include <cmath>

Vantor_Synth_FilterHandler::Vantor_Synth_FilterHandler (FilterData& f, SynthGlobalData& g, int voiceIndex)
    : filterData (f),
      engines { Vantor_Synth_FilterEngine (f, g, voiceIndex, 0), Vantor_Synth_FilterEngine (f, g, voiceIndex, 1) }
{
    // 128 evenly spaced points, read with linear interpolation. The call operator limits its input
    // to 0..1, so a balance outside that range reads an end point.
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
}

void Vantor_Synth_FilterHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& e : engines)
        e.prepare (spec);

    for (auto& g : balanceGain)
    {
        // A glide still running was counted in samples of the previous rate, so it is ended at its
        // target before the length changes.
        g.jumpTo (g.target);
        // 50 ms in whole samples, rounded down: 2400 at 48 kHz.
        g.length = (int) std::floor (0.05 * spec.sampleRate);
    }
}

void Vantor_Synth_FilterHandler::reset() noexcept
{
    for (auto& e : engines)
        e.reset();
}

void Vantor_Synth_FilterHandler::startNote (SynthGlobalData&, int, float) noexcept
{
    for (auto& e : engines)
        e.startNote();
}

void Vantor_Synth_FilterHandler::newPresetLoaded() noexcept
{
    for (auto& e : engines)
        e.newPresetLoaded();
}

int Vantor_Synth_FilterHandler::getLatencySamples() const noexcept
{
    const float one = engines[0].getLatencySamples();

    switch (filterData.synth_filter_route)
    {
        // Doubled before rounding, so fractions add up: a latency of 2.4 per filter would give 5,
        // where rounding first would give 4. Filter 1's figure stands for both.
        case 0:  return juce::roundToInt (2.0f * one);   // both filters in a row
        case 1:  return juce::roundToInt (one);
        default: return 0;
    }
}

// Scales a stereo pair in place: sample by sample while the ramp has steps left, then the rest
// with vector multiplies by its target. If the steps run out after 100 samples of a 512-sample
// block, the multiplies cover the last 412. The ramp keeps its position, so a glide longer than
// the block carries on in the next call.
void Vantor_Synth_FilterHandler::applyGain (Ramp& ramp, juce::dsp::AudioBlock<float>& pair, int n) noexcept
{
    float* left = pair.getChannelPointer (0);
    float* right = pair.getChannelPointer (1);
    int i = 0;

    for (; i < n && ramp.steps > 0; ++i)
    {
        // One advance serves both channels, which keeps left and right at the same gain.
        const float g = ramp.advance();
        left[i] *= g;
        right[i] *= g;
    }

    if (i < n)
    {
        juce::FloatVectorOperations::multiply (left + i, ramp.target, n - i);
        juce::FloatVectorOperations::multiply (right + i, ramp.target, n - i);
    }
}

void Vantor_Synth_FilterHandler::process (juce::dsp::AudioBlock<float>& sources, juce::dsp::AudioBlock<float>& work,
                                          juce::dsp::AudioBlock<float>& envelopes, juce::dsp::AudioBlock<float>& modBlock,
                                          juce::dsp::AudioBlock<float>& sourceRow, int note, int, int numSamples) noexcept
{
    // An AudioBlock only refers to its samples, so the copies in the job still write into the
    // caller's `work`.
    Job job { this, sources, work, envelopes, modBlock, sourceRow, note, numSamples };
    processVoices (&job, 1);
}

// Collects the engines whose prepareBlock returns true and takes that list through begin, filter
// and end; an engine that returns false is left out of all three. `started` has maxJobsPerPass
// slots, so `count` must not exceed that, which processVoices ensures.
template <typename PairOf>
void Vantor_Synth_FilterHandler::runEngines (Job* jobs, int count, int index, PairOf&& pairOf) noexcept
{
    std::array<Vantor_Synth_FilterEngine*, maxJobsPerPass> started {};
    int numStarted = 0;

    for (int j = 0; j < count; ++j)
    {
        auto& job = jobs[j];
        auto& engine = job.handler->engines[(size_t) index];
        const auto& f = job.handler->filterData.filter[(size_t) index];

        auto envelope = job.envelopes;
        // Limits the choice to the channels present: with four envelopes, a setting of 6 reads
        // channel 3. With no envelopes, the empty block is passed on.
        if (envelope.getNumChannels() > 0)
            envelope = envelope.getSubsetChannelBlock ((size_t) juce::jlimit (0, (int) envelope.getNumChannels() - 1, (int) f.synth_filterN_envsrc), 1);

        auto pair = pairOf (job);
        if (engine.prepareBlock (pair, envelope, job.modBlock, job.sourceRow, job.note, job.numSamples))
            started[(size_t) numStarted++] = &engine;
    }

    Vantor_Synth_FilterEngine::beginBlocks (started.data(), numStarted);
    Vantor_Synth_FilterEngine::filterBlocks (started.data(), numStarted);
    Vantor_Synth_FilterEngine::endBlocks (started.data(), numStarted);
}

void Vantor_Synth_FilterHandler::processVoices (Job* allJobs, int allCount) noexcept
{
    // Jobs that have something to filter, in their order, a pass's worth at a time.
    std::array<Job, maxJobsPerPass> jobs;

    // Only the inner loop moves `first`. A break on different settings leaves it on the job that
    // did not fit, which then opens the next pass; the count > 0 test lets an empty pass accept
    // that job, so the loop cannot stall. Thirty usable jobs with shared settings run as 24 and 6.
    for (int first = 0; first < allCount;)
    {
        int count = 0;

        for (; first < allCount && count < maxJobsPerPass; ++first)
        {
            auto& job = allJobs[first];
            // A pass reads one set of filter settings.
            if (count > 0 && job.handler != nullptr && &job.handler->filterData != &jobs[0].handler->filterData)
                break;

            // This shortens the caller's own job too; the later steps use numSamples without
            // checking it against these blocks again.
            job.numSamples = juce::jmin (job.numSamples, (int) job.sources.getNumSamples(), (int) job.work.getNumSamples());
            if (job.handler != nullptr && job.numSamples > 0 && job.sources.getNumChannels() >= 8 && job.work.getNumChannels() >= 4)
                jobs[(size_t) count++] = job;
        }

        processJobs (jobs.data(), count);
    }
}

void Vantor_Synth_FilterHandler::processJobs (Job* jobs, int count) noexcept
{
    if (count <= 0)
        return;

    // Every voice reads the same filter settings.
    const auto& filterData = jobs[0].handler->filterData;
    const auto& f1 = filterData.filter[0];
    const auto& f2 = filterData.filter[1];
    // Read once per pass, so the loops that feed a filter and the loops that add dry sources agree
    // on where each source goes.
    const std::array<bool, 4> in1 { f1.synth_filterN_osc1in, f1.synth_filterN_osc2in, f1.synth_filterN_osc3in, f1.synth_filterN_noizin };
    const std::array<bool, 4> in2 { f2.synth_filterN_osc1in, f2.synth_filterN_osc2in, f2.synth_filterN_osc3in, f2.synth_filterN_noizin };

    auto pair1Of = [] (Job& job) { return job.work.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) job.numSamples); };
    auto pair2Of = [] (Job& job) { return job.work.getSubsetChannelBlock (2, 2).getSubBlock (0, (size_t) job.numSamples); };

    // Source s sits in channels 2s and 2s + 1, so noise (3) is channels 6 and 7; hence the
    // eight-channel test in processVoices.
    auto addSource = [] (Job& job, juce::dsp::AudioBlock<float> pair, size_t source)
    {
        for (size_t c = 0; c < 2; ++c)
            juce::FloatVectorOperations::add (pair.getChannelPointer (c), job.sources.getChannelPointer (2 * source + c), job.numSamples);
    };

    switch (filterData.synth_filter_route)
    {
        case 0:
        {
            for (int j = 0; j < count; ++j)
                for (size_t s = 0; s < 4; ++s)
                    if (in1[s])
                        addSource (jobs[j], pair1Of (jobs[j]), s);

            // Both filters work in place on pair 1, so filter 2 receives filter 1's output and the
            // order of these calls is the routing. Filter 2's own source switches have no effect
            // here.
            runEngines (jobs, count, 0, pair1Of);
            runEngines (jobs, count, 1, pair1Of);

            for (int j = 0; j < count; ++j)
                for (size_t s = 0; s < 4; ++s)
                    if (! in1[s])
                        addSource (jobs[j], pair1Of (jobs[j]), s);
            break;
        }

        case 1:
        {
            for (int j = 0; j < count; ++j)
            {
                auto& job = jobs[j];
                auto& handler = *job.handler;
                const int n = job.numSamples;

                float balance = filterData.synth_filter_parabal;
                if (filterData.synth_filter_parabal_modActive)
                {
                    auto& sc = *handler.scurve;
                    // These limits keep both the balance and 1 - balance above zero, however far
                    // the modulation swings.
                    balance = juce::jlimit (1.0e-7f, 0.9999999f,
                                            balance + getModSig (job.modBlock, job.sourceRow,
                                                                 filterData.synth_filter_parabal_modsrc1,
                                                                 sc.calcModDep (filterData.synth_filter_parabal_moddep1),
                                                                 filterData.synth_filter_parabal_modsrc2,
                                                                 sc.calcModDep (filterData.synth_filter_parabal_moddep2),
                                                                 n, -1));
                }

                // Targets are set before this block's applyGain calls. Once settled at a balance
                // of 0.25, filter 1 is scaled by sqrt (0.75) = 0.866, and filter 2 by 0.5 twice,
                // which is 0.25.
                handler.balanceGain[0].retarget (handler.sqrtTable (1.0f - balance));
                handler.balanceGain[1].retarget (handler.sqrtTable (balance));

                for (size_t s = 0; s < 4; ++s)
                    if (in1[s])
                        addSource (job, pair1Of (job), s);
            }

            runEngines (jobs, count, 0, pair1Of);

            for (int j = 0; j < count; ++j)
            {
                auto& job = jobs[j];
                auto pair1 = pair1Of (job), pair2 = pair2Of (job);
                // Scaled after filtering, so the balance changes filter 1's output and not the
                // level going into it.
                applyGain (job.handler->balanceGain[0], pair1, job.numSamples);

                // Filter 2's input is built from silence here, whatever the scratch channels hold.
                pair2.clear();
                for (size_t s = 0; s < 4; ++s)
                    if (in2[s])
                        addSource (job, pair2, s);
            }

            runEngines (jobs, count, 1, pair2Of);

            for (int j = 0; j < count; ++j)
            {
                auto& job = jobs[j];
                auto pair1 = pair1Of (job), pair2 = pair2Of (job);

                // Filter 2's gain is applied twice, so it follows the balance itself while filter 1
                // follows its square root; presets are voiced with this law.
                applyGain (job.handler->balanceGain[1], pair2, job.numSamples);
                applyGain (job.handler->balanceGain[1], pair2, job.numSamples);
                pair1.add (pair2);

                // Added after the gains, so the balance leaves dry sources alone. If filter 1
                // takes oscillators 1 and 2 and filter 2 takes only 2, oscillator 2 is heard
                // through both and oscillator 3 and noise pass dry.
                for (size_t s = 0; s < 4; ++s)
                    if (! in1[s] && ! in2[s])
                        addSource (job, pair1, s);
            }
            break;
        }

        default:
            break;
    }
}
