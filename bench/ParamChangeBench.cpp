#include "plugin/PluginProcessor.h"
#include "tests/plugin/ParamThreadStress.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <chrono>
#include <memory>
#include <thread>

// The cost of one parameter change as a host makes it during automation: the parameter takes
// the normalised value and tells its listeners, off the message thread (the processor's
// follow-ups then only raise flags). Every parameter is set in turn, each to a value other
// than its last, so that none is skipped as unchanged. "ns_per_change" is the mean time.

namespace
{
using Clock = std::chrono::steady_clock;

struct ParamChangeRig
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    juce::Array<juce::AudioProcessorParameter*> params = processor->getParameters();
    int round = 0;

    /** Runs one sweep over every parameter on a thread of its own; returns its seconds. */
    template <typename Change>
    double sweep (Change&& change)
    {
        const float value = (round++ & 1) != 0 ? 0.25f : 0.75f;
        double seconds = 0.0;
        std::thread automation ([&]
        {
            const auto start = Clock::now();
            for (int i = 0; i < params.size(); ++i)
                change (i, value);
            seconds = std::chrono::duration<double> (Clock::now() - start).count();
        });
        automation.join();
        return seconds;
    }
};

void reportPerChange (benchmark::State& state, double seconds, int changesPerIteration)
{
    const double changes = (double) state.iterations() * changesPerIteration;
    state.counters["ns_per_change"] = changes > 0.0 ? 1.0e9 * seconds / changes : 0.0;
}

void BM_HostParameterChange (benchmark::State& state)
{
    ParamChangeRig rig;

    double total = 0.0;

    for (auto _ : state)
    {
        const double seconds = rig.sweep ([&rig] (int i, float v)
        {
            auto* p = rig.params.getUnchecked (i);
            p->setValue (v);
            p->sendValueChangedMessageToListeners (v);
        });
        state.SetIterationTime (seconds);
        total += seconds;
    }

    reportPerChange (state, total, rig.params.size());
}

/** The listener call alone, with the ID object a host change hands it. */
void BM_ParameterChangedCall (benchmark::State& state)
{
    ParamChangeRig rig;
    std::vector<const juce::String*> ids;
    for (auto* p : rig.params)
        ids.push_back (&dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID);

    double total = 0.0;

    for (auto _ : state)
    {
        const double seconds = rig.sweep ([&] (int i, float v) { rig.processor->parameterChanged (*ids[(size_t) i], v); });
        state.SetIterationTime (seconds);
        total += seconds;
    }

    reportPerChange (state, total, rig.params.size());
}

/** A host's parameter thread-safety check: 500 blocks of 512 samples at 44.1 kHz rendered
    behind four held notes while two threads set every parameter to random values until the
    blocks are done. One iteration is the whole run, on a fresh instance and with the same
    seeds each time. "sets" is the number of values the two threads set in a run, "sounding"
    the number of its blocks that were not silent (the random values end notes and change
    sections, voice counts and effects, so the render's share of the time varies). */
void BM_TwoThreadAutomationRun (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioBuffer<float> buffer;
    std::int64_t sets = 0, sounding = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<VantorAudioProcessor>();
        param_thread_stress::prepare (*processor, buffer);
        state.ResumeTiming();

        sets += param_thread_stress::run (*processor, buffer, 500, 0, 1, [&sounding] (const juce::AudioBuffer<float>& b)
        {
            sounding += b.getMagnitude (0, b.getNumSamples()) > 0.0f ? 1 : 0;
        });

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }

    state.counters["sets"] = benchmark::Counter ((double) sets, benchmark::Counter::kAvgIterations);
    state.counters["sounding"] = benchmark::Counter ((double) sounding, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK (BM_HostParameterChange)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ParameterChangedCall)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TwoThreadAutomationRun)->UseRealTime()->Unit (benchmark::kMillisecond);
