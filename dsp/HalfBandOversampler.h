#pragma once

#include <juce_dsp/juce_dsp.h>

#include <xmmintrin.h>

/** Two-times oversampling through half-band polyphase allpass IIR filters, with up to four
    channels processed together in the lanes of one SSE register. Its filters, latency and
    per-channel arithmetic are those of juce::dsp::Oversampling with one
    filterHalfBandPolyphaseIIR stage at normal quality, so it can stand in for that class
    where several channels pass through at once (a voice filter's stereo pair and its cutoff
    signal): one pass does the work of one pass per channel, and the filter states stay in
    registers instead of being reloaded every sample. */
class HalfBandOversampler
{
public:
    static constexpr int maxChannels = 4;

    /** Designs the filters and sizes the upsampled buffer for numChannels (1..4) and blocks
        of up to maxBlockSize input samples. stage is the position of this two-times stage in
        a chain (0 = at the host rate, 1 = between two and four times, ...): later stages get
        the wider transition bands and shallower stopbands JUCE's multi-stage oversampler gives
        them, so a chain of these matches JUCE's oversampler of that order. Allocates; call
        before processing. */
    void prepare (int numChannels, int maxBlockSize, int stage = 0);

    /** Clears the filter states of count channels from first on (all by default). */
    void reset (int first = 0, int count = maxChannels) noexcept;

    /** Upsamples numSamples samples of each of the first getNumChannels() input channels and
        returns the 2 * numSamples upsampled samples per channel. */
    juce::dsp::AudioBlock<float> processSamplesUp (const float* const* input, int numSamples) noexcept;

    /** Downsamples the upsampled buffer's first output.getNumChannels() channels (at most 4)
        back into output, which holds output.getNumSamples() host samples. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    /** The upsampled buffer (getNumChannels() channels of 2 * numSamples samples) for a caller
        that renders at the high rate directly: writing it and then downsampling costs no
        upward pass, and since nothing went up the upward filter states stay as they are. */
    juce::dsp::AudioBlock<float> getUpsampledBlock (int numSamples) noexcept;

    /** Downsamples numSamples output samples of the lanes set in activeLanes (bit c = channel
        c, c < getNumChannels()) into outputs[c], all lanes in one pass. The other lanes' filter
        states are left exactly as they were, as if their channels had not been processed, and
        their outputs are not written (they may be null). */
    void processSamplesDown (float* const* outputs, int numSamples, unsigned activeLanes) noexcept;

    /** processSamplesUp of two three-channel oversamplers (a stereo pair and one more channel
        each) in one pass. When each one's pair is alike (the same input samples in channels 0
        and 1 and the same states in their lanes), channels 0 and 2 of both share one register
        and channel 1 is copied from channel 0; otherwise both stereo pairs share one register
        and both third channels another. Outputs (each one's getUpsampledBlock (numSamples))
        and the states of channels 0 to 2 are bit for bit what two calls of processSamplesUp
        leave; oversamplers of different designs or channel counts simply take those two
        calls. */
    static void processSamplesUpPair (HalfBandOversampler& a, const float* const* inputA,
                                      HalfBandOversampler& b, const float* const* inputB, int numSamples) noexcept;

    /** processSamplesDown of two oversamplers' stereo pairs in one pass: each one's serial
        chain of stages runs beside the other's, so the pair costs little more than one.
        Outputs and states are bit for bit what two calls of processSamplesDown leave;
        oversamplers of different designs, more or fewer than two channels or lanes 2 and 3
        not at rest simply take those two calls. */
    static void processSamplesDownPair (HalfBandOversampler& a, juce::dsp::AudioBlock<float>& outputA,
                                        HalfBandOversampler& b, juce::dsp::AudioBlock<float>& outputB) noexcept;

    /** Group delay at low frequencies of the up and down filters together, in host samples. */
    float getLatencyInSamples() const noexcept { return latency; }

    int getNumChannels() const noexcept { return numChannels; }

private:
    struct Path
    {
        std::vector<float> coefficients;    // direct-path stages first, then the delayed path's
        int directStages = 0;
        int numStages = 0;
    };

    static Path design (float transitionWidth, float stopbandDb, double& latencyOut);
    void downGeneric (juce::dsp::AudioBlock<float>& output, int channels, int numSamples) noexcept;

    /** One register of lane states per stage. A vector of the register type itself would
        drop the type's attributes from its template argument, so the registers are kept in
        blocks of one register each (same size, alignment and layout) and handed out as the
        register type. */
    class StageStates
    {
    public:
        void assign (size_t count, __m128 value) { blocks.assign (count, Block { value }); }
        size_t size() const noexcept { return blocks.size(); }
        __m128* data() noexcept { return reinterpret_cast<__m128*> (blocks.data()); }
        const __m128* data() const noexcept { return reinterpret_cast<const __m128*> (blocks.data()); }
        __m128& operator[] (size_t index) noexcept { return data()[index]; }
        __m128* begin() noexcept { return data(); }
        __m128* end() noexcept { return data() + size(); }

    private:
        struct Block { __m128 value; };
        static_assert (sizeof (Block) == sizeof (__m128) && alignof (Block) == alignof (__m128));
        std::vector<Block> blocks;
    };

    Path up, down;
    StageStates stateUp, stateDown;
    __m128 delayDown = _mm_setzero_ps();        // the delayed path's last output, per lane
    juce::AudioBuffer<float> buffer;            // upsampled samples, one channel per lane
    std::vector<float> discard;                 // output of lanes nobody reads
    int numChannels = 0;
    float latency = 0.0f;
};
