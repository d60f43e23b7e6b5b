#pragma once

#include <juce_dsp/juce_dsp.h>
#include <algorithm>
#include <vector>

/** Renders `total` samples of a one-channel modulation engine in calls of `block` samples:
    processBlock (block, n) makes one call. Samples a call leaves unwritten keep -99, far
    outside any modulation range, so a short write cannot pass for a value. */
template <typename ProcessBlock>
std::vector<float> renderModulation (int total, int block, ProcessBlock&& processBlock)
{
    std::vector<float> out ((size_t) total, -99.0f);
    for (int done = 0; done < total; done += block)
    {
        const int n = std::min (block, total - done);
        float* ch[1] = { out.data() + done };
        juce::dsp::AudioBlock<float> b (ch, 1, (size_t) n);
        processBlock (b, n);
    }
    return out;
}

/** Starts the fixture's engine, asks it for more samples than the prepared block and than the
    output it is given (both must be safe), then renders `tail` more samples in calls of 7;
    returns all of it, for checks that every value stays finite and in range. */
template <typename Fixture>
std::vector<float> renderPastTheLimits (Fixture& f, int tail)
{
    f.engine.startNote (-1);
    std::vector<float> out (500, 0.0f);
    float* ch[1] = { out.data() };
    juce::dsp::AudioBlock<float> b (ch, 1, out.size());
    f.engine.processBlock (b, 0.0f, true, 0, false, 500);
    f.engine.processBlock (b, 0.0f, true, 0, false, 100000);
    const auto more = f.render (tail, 7);
    out.insert (out.end(), more.begin(), more.end());
    return out;
}
