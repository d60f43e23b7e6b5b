#include "fx/ZuRackFx_RevDelayEngine.h"
#include <cmath>

namespace
{
/** Keeps an existing two-channel buffer when its size fits, so re-preparing does not allocate. */
void sizeBuffer (juce::dsp::AudioBlock<float>& block, juce::HeapBlock<char>& storage, size_t numSamples)
{
    numSamples = juce::jmax<size_t> (1, numSamples);
    if (block.getNumChannels() != 2 || block.getNumSamples() != numSamples || storage.get() == nullptr)
    {
        storage.free();
        block = juce::dsp::AudioBlock<float> (storage, 2, numSamples, 16);
    }
    block.clear();
}
} // namespace

ZuRackFx_RevDelayEngine::ZuRackFx_RevDelayEngine (FxRevDelayData& model)
    : ZuRackFx_DelayEngine (model, 1.5, 1.07f)
{
    // Built here rather than in prepare: the table does not depend on the rate.
    reverseWindow.initialise ([] (float x) { return std::sqrt (std::abs (std::sin (6.2831855f * x))); },
                              0.0f, 1.0f, 128);
}

void ZuRackFx_RevDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    ZuRackFx_DelayEngine::prepare (newSpec);

    sizeBuffer (reverseBuf, reverseBufStorage, (size_t) std::floor (2.0 * newSpec.sampleRate));
    sizeBuffer (reverseOut, reverseOutStorage, (size_t) newSpec.maximumBlockSize);
    segmentPos = 0;
    segmentTime = {};
    segmentLen = 0;
    segmentInv = 0.0f;
    changePending = true;
}

void ZuRackFx_RevDelayEngine::applySegmentTime() noexcept
{
    // The left time sets the length; the ring holds 2 s, times stay at or below 1 s.
    const int ringLength = (int) reverseBuf.getNumSamples();
    segmentLen = juce::jlimit (1, juce::jmax (1, ringLength - 1), (int) std::floor (segmentTime[0] * (float) spec.sampleRate));
    segmentInv = 1.0f / (float) segmentLen;
}

void ZuRackFx_RevDelayEngine::updateDelayTime (juce::dsp::AudioBlock<float>& modSignal, int n)
{
    ZuRackFx_DelayEngine::updateDelayTime (modSignal, n);

    if (firstBlock)
    {
        segmentTime = { timeL, timeR };
        applySegmentTime();
    }
}

void ZuRackFx_RevDelayEngine::processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modSignal, int n)
{
    const auto gains = beginDelayLoop (modSignal, n);
    reverse (block, n);
    processDL (block, reverseOut.getChannelPointer (0), reverseOut.getChannelPointer (1), n, gains);
}

void ZuRackFx_RevDelayEngine::reverse (juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    n = juce::jmin (n, (int) reverseOut.getNumSamples());
    const float* in[2] { block.getChannelPointer (0), block.getChannelPointer (1) };
    float* ring[2] { reverseBuf.getChannelPointer (0), reverseBuf.getChannelPointer (1) };
    float* out[2] { reverseOut.getChannelPointer (0), reverseOut.getChannelPointer (1) };
    const float times[2] { timeL, timeR };
    int p = segmentPos;

    for (int j = 0; j < n; ++j)
    {
        if (p >= segmentLen)
            p = 0;

        for (size_t c = 0; c < 2; ++c)
        {
            // Register a new time; it is applied at the next zero of the window.
            if (times[c] != segmentTime[c] && ! changePending)
            {
                changePending = true;
                segmentTime[c] = juce::jmax (times[c], 0.01f);
            }

            ring[c][p] = in[c][j];
            const float v = reverseWindow.processSample ((float) p * segmentInv);
            if (v < 0.006f && changePending)
            {
                applySegmentTime();
                changePending = false;
            }

            // Read backwards from the segment's end: the previous chunk, reversed.
            out[c][j] = v * ring[c][juce::jmax (0, segmentLen - p)];
        }
        ++p;
    }

    segmentPos = p;
}
