#pragma once

#include "dsp/ZuSsePhasor.h"
#include "dsp/ZuSwinger.h"
#include "synth/Vantor_ModEngineBase.h"
#include "synth/ZuModSmoother.h"

#include <array>
#include <random>

class StepSeqData;
class SynthGlobalData;

/** One step-sequencer unit (sources SEQMENV1-3 in step mode): 32 step values played through
    a start/end window in one of six directions, one step per sixteenth of a master cycle,
    with swing, tempo sync, output smoothing and, on a retriggered note, a delay, a fade-in and
    an optional single pass.

    Directions: 0 forward, 1 backward, 2 ping-pong with the turning steps once, 3 ping-pong
    with them twice, 4 a random step each time (repeats allowed), 5 every window step once per
    pass in a new random order.

    The step orders live in fixed arrays of 32 entries, so advancing the sequence never
    allocates. The generator of the random pass order is seeded once when the engine is built;
    the audio thread only draws from it. */
class Vantor_StepSeqEngine : public Vantor_ModEngineBase
{
public:
    static constexpr int numSteps = 32;         // step values of a unit
    static constexpr int barSteps = 16;         // steps per master cycle

    Vantor_StepSeqEngine (StepSeqData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Sizes the phase buffer for the processing spec's maximum block size and sets up the phasor and the
        smoother; the only place the engine allocates after construction. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Back to the start of the pattern: bar position unknown, phase 0, order lists empty. */
    void reset() override;
    void initialize() override {}
    /** Not used by the engine itself: the step grid is never moved to the host position. */
    void syncToHost (float ppq) override;
    void setBpm (float bpm) override;
    /** With retrigger: restarts the pattern and arms delay and fade-in; without: only clears a
        finished single pass and any pending delay. */
    void startNote (int) override;

    /** Writes numSamples values (0..1, or -1..1 when bipolar) into channel 0 of the block and
        copies them to any further channels. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;

    /** Master cycle frequency in Hz from the rate controls; also sets the phasor's target. */
    void updateMasterPhaseInc() noexcept;

    /** Advances the sequence by one step of direction `dir` through the window of `len` steps
        from `start` and writes the new step (or -1 when none is found) into `step`. */
    void stepProcess (int& step, int dir, int start, int len) noexcept;
    /** True when `step` lies in the window of `len` steps from `start` (wrapping at 32). */
    static bool checkCurStepInRange (int step, int start, int len) noexcept;

    /** Bar position (0..barSteps - 1) of a master phase: min (barSteps - 1, trunc (max (phase, 0) x barSteps)). */
    static int barOf (float phase) noexcept     { return juce::jmin (barSteps - 1, (int) (juce::jmax (phase, 0.0f) * (float) barSteps)); }
    /** The first index in from..n - 1 whose barOf differs from `bar`, or n: four phases at a
        time, with barOf's arithmetic. */
    static int nextBarChange (const float* phase, int from, int n, int bar) noexcept;
    /** Refills both ordered lists with 0 .. 31. */
    void generateStepTrigList() noexcept;
    /** Refills the random pass list with 0 .. n - 1 in a new random order (n limited to 1..32). */
    void generateRndStepList (int n) noexcept;

    int getActiveStep() const noexcept                  { return activeStep; }     // step being output, -1 none

    StepSeqData& data;
    SynthGlobalData& globalData;

private:
    /** One stretch of at most the prepared block size. */
    void processChunk (juce::dsp::AudioBlock<float>& block, int n, bool publish) noexcept;
    float stepOutput (int step) const noexcept;
    void appendTrace() noexcept;
    void publishFirst (const juce::dsp::AudioBlock<float>& block, bool publish) noexcept;

    /** A list of at most 32 step offsets read from the front (ordered lists) or back (random). */
    struct StepList
    {
        std::array<int, numSteps> entries {};
        int head = 0;           // first entry still in the list
        int count = 0;          // entries stored

        bool empty() const noexcept                     { return head >= count; }
        void clear() noexcept                           { head = count = 0; }
        int popFront() noexcept                         { return entries[(size_t) head++]; }
        int popBack() noexcept                          { return entries[(size_t) --count]; }
    };

    ZuSsePhasor<float> masterPhasor;                    // one cycle spans 16 steps
    zu::zudsp::ZuSwinger<float> swinger;
    juce::HeapBlock<float> phaseMemory;
    int phaseCapacity = 0;                              // samples the phase buffer holds
    StepList stepOrderList, reverseOrderList, randomStepList;
    std::mt19937 orderGenerator;                        // seeded at construction only

    int curBarStep = -1;        // 0..15 bar position of the master phase seen last, -1 unknown
    int activeStep = -1;        // step being output, -1 none
    int stepCount = 0;          // step changes since the pass started
    bool oneshotDone = false;   // a single pass has ended
    bool wasOn = false;         // the unit was on in the previous block
    int delayCounter = 0;       // samples still to wait after a retriggered note start
    int displayEntry = 10;      // entry of srcDisplayValues (SEQMENV1-3)

    FadeIn fade;
    ZuModSmoother smoother;
};
