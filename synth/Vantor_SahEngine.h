#pragma once

#include "dsp/VantorTables.h"
#include "dsp/ZuSlide.h"
#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_ModEngineBase.h"
#include <atomic>

class SahData;
class SynthGlobalData;

/** The sample-and-hold unit (source SAH): at every cycle of a clock phasor it draws a new
    uniform random value and holds it ("Mode1") or glides to it linearly over one clock period
    ("Mode2"). The result can be made bipolar, scaled, offset, faded in after a retriggered note
    start (after an optional delay) and smoothed by a slew limiter. With retrigger and one-shot
    on, exactly one value is drawn per note.

    Reads SahData and the tempo and host position of SynthGlobalData; publishes to the source
    display and to `displayValue`. Audio thread only, apart from construction and reading
    `displayValue`; processBlock allocates nothing. */
class Vantor_SahEngine : public Vantor_ModEngineBase
{
public:
    Vantor_SahEngine (SahData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Sizes the clock scratch for the maximum block size and restarts the clock. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    /** Restarts the clock; the next block counts as a new cycle and draws a value. */
    void reset() override;
    /** Places a tempo-synced clock where the song position puts it (ppq: quarter notes). */
    void syncToHost (float ppq) override;
    /** Tempo of the clock, BPM (at least 10). */
    void setBpm (float newBpm) override;
    /** With retrigger on: restarts the clock and the slew, arms delay and fade-in, and makes
        the first block after them start with a fresh value. */
    void startNote (int) override;

    /** Writes numSamples values (-1..1, or 0..1 when unipolar) into channel 0 of the block
        from its start. Other arguments are not read. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;
    /** As the form above; the source row and modulation block are not read. */
    void processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& sourceRow,
                       juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples) override;

    SahData& data;
    SynthGlobalData& globalData;
    juce::Random sahRandom;                         // draws the held values; seeded at construction
    /** Latest output shown by the S&H display, 0..1 (bipolar output mapped from -1..1),
        written by the displayed instance on the audio thread and read by the editor. */

    static constexpr int displayEntry = 9;          // srcDisplayValues entry of the SAH source

private:
    void updatePhasorRate() noexcept;
    void renderValues (float* out, int n) noexcept;
    void shape (float* out, juce::dsp::AudioBlock<float>& block, int n) noexcept;
    void publish (const float* out, int n, bool bipolar) noexcept;
    void trigger (float* out, int start, int n) noexcept;
    void fillOld (float* out, int count) noexcept;
    float nextRampValue() noexcept;

    juce::SharedResourcePointer<VantorTables> tables;
    ZuSsePhasor<float> clock;
    juce::AudioBuffer<float> phaseScratch;          // one channel, maximum block size
    zu::zudsp::ZuSlide<float> slide;

    float heldValue = 0.0f;                         // latest drawn value, 0..1
    float lastPhase = 1.0f;                         // clock phase at the end of the previous block
    bool firstValuePending = false;                 // the next block starts with a fresh value
    int delayCounter = 0;                           // samples still to wait after a retrigger
    FadeIn fade;                                    // retrigger fade-in

    // Glide of "Mode2" toward the latest value.
    float rampValue = 0.0f;
    float rampTarget = 0.0f;
    float rampStep = 0.0f;
    int rampCounter = 0;
};
