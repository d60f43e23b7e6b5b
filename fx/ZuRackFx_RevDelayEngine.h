#pragma once

#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/FxRevDelayData.h"

/** Audio-effect unit of type 11: the simple delay with a reverser in front of its lines.

    The reverser cuts the input into chunks of half the delay time and plays each chunk
    backwards during the next one, shaped by a sqrt |sin| window with one hump per chunk, so
    every repeat (the first included) is heard backwards. A new delay time takes effect at
    the next window zero, so chunk lengths never change mid-chunk. */
class ZuRackFx_RevDelayEngine : public ZuRackFx_DelayEngine
{
public:
    explicit ZuRackFx_RevDelayEngine (FxRevDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Current segment (two chunks) length in samples. */
    int getSegmentLength() const noexcept   { return segmentLen; }

protected:
    void updateDelayTime (juce::dsp::AudioBlock<float>& modSignal, int n) override;
    void processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modSignal, int n) override;

private:
    void applySegmentTime() noexcept;
    void reverse (juce::dsp::AudioBlock<float>& block, int n) noexcept;

    std::array<float, 2> segmentTime {};    // left / right times last registered, seconds
    int segmentLen = 0;                     // samples per segment
    float segmentInv = 0.0f;                // 1 / segmentLen
    bool changePending = true;              // a new time waits for the next window zero

    juce::dsp::AudioBlock<float> reverseBuf;        // 2 s ring per channel
    juce::HeapBlock<char> reverseBufStorage;
    juce::dsp::AudioBlock<float> reverseOut;        // reversed input of the current block
    juce::HeapBlock<char> reverseOutStorage;
    int segmentPos = 0;                     // write position inside the segment
    juce::dsp::LookupTableTransform<float> reverseWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_RevDelayEngine)
};
