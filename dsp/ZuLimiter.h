#pragma once

#include "dsp/EnvDetectorForLimiter.h"
#include <juce_dsp/juce_dsp.h>

/** Look-ahead peak limiter closing the synthesiser's output.

    The audio is delayed by a look-ahead of L samples (L = trunc(attack time x rate), 96 at
    48 kHz with a 2 ms attack). The gain comes from the undelayed input: its peak across
    channels is held for L samples and followed with an attack and a release time, and the
    delayed audio is multiplied by ceiling / max(envelope, ceiling). The gain therefore
    starts to fall before the peak that caused it leaves the delay.

    One or two channels (more are left untouched); blocks of any length are accepted and
    processed in pieces of the prepared size. Only prepare allocates. Audio thread only. */
class ZuLimiter : public juce::dsp::ProcessorBase
{
public:
    /** Follower whose difference to its target shrinks to 1 % (-40 dB) in one time constant. */
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        FastEnvelope (float timeConstantSeconds, float sampleRateHz) noexcept;
        void setCoef() noexcept override;
    };

    /** Length of the circular look-ahead line; the look-ahead is limited to one less. */
    static constexpr int delayLength = 1024;
    static constexpr int maxLookAheadSamples = delayLength - 1;

    ZuLimiter();
    ~ZuLimiter() override = default;

    /** Back to the construction state: 1000 Hz, 1 ms attack, 10 ms release. */
    void initialize();

    /** Sizes the work buffers (allocates), passes the rate to both followers and clears the
        state. The look-ahead is not recomputed: set the attack time afterwards. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Limits the block in place. A bypassed context keeps the delayed, unlimited audio. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the delay and the follower state; does nothing unless a block was processed
        since the last clear. */
    void reset() override;

    /** Ceiling in dB; -100 dB or below mutes. Takes effect on the envelope at the next reset. */
    void setThreshDB (float dB) noexcept;
    /** Attack time in seconds; also sets the look-ahead, trunc(seconds x rate) samples,
        limited to 0 .. maxLookAheadSamples. */
    void setAtkSec (float seconds) noexcept;
    /** Release time in seconds. */
    void setRelSec (float seconds) noexcept             { release.setTc (seconds); }

    float getThreshDB() const noexcept                  { return threshDB; }
    /** Linear ceiling. */
    float getThreshGain() const noexcept                { return threshGain; }
    /** Look-ahead delay in samples. */
    int getLookAheadSamples() const noexcept            { return lookAheadSamples; }

private:
    void processPiece (const juce::dsp::AudioBlock<const float>& input,
                       juce::dsp::AudioBlock<float>& output,
                       int numChannels, bool bypassed) noexcept;

    struct WorkBuffer
    {
        void allocate (size_t numChannels, size_t numSamples);
        void clear() noexcept                           { block.clear(); }
        float* channel (size_t c) noexcept              { return block.getChannelPointer (c); }

        juce::HeapBlock<char> storage;
        juce::dsp::AudioBlock<float> block;
    };

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool dirty = false;
    float threshDB = 0.0f;
    float threshGain = 1.0f;
    int lookAheadSamples = 1;
    int holdCounter = 0;
    float heldPeak = 1.0f;
    FastEnvelope attack { 0.001f, 44100.0f };
    FastEnvelope release { 0.001f, 44100.0f };
    float envelope = 1.0f;
    int minBufferSize = delayLength;
    int delayMask = delayLength - 1;
    int writeIndex = 0;
    int bufferSize = 0;   // samples per channel of the work buffers; 0 until prepared
    WorkBuffer inputCopy, delayLines, gainBuffer, peakBuffer, magnitude;

    JUCE_DECLARE_NON_COPYABLE (ZuLimiter)
};
