/*
 * Colours a signal with three parallel resonances placed by a vowel and a voice character. A block
 * is cut into pieces no longer than the work rows; for each piece the parameters are read, the
 * bands filter one shared copy of the input, and their weighted sum takes the output gain before
 * it is mixed with the dry signal. Ramps and filter states run on from piece to piece. prepare
 * allocates the work rows and has to come before process.
 */
#include "fx/ZuRackFx_FormantEngine.h"

namespace
{
// Average formant measurements of adult male, adult female and child voices, F1..F3 in Hz.
constexpr float formantTable[5][3][3] {
    { { 640, 1190, 2390 }, { 760, 1400, 2780 }, { 850, 1590, 3360 } },  // A
    { { 530, 1840, 2480 }, { 610, 2330, 2990 }, { 690, 2610, 3570 } },  // E
    { { 390, 1990, 2550 }, { 430, 2480, 3070 }, { 530, 2730, 3600 } },  // I
    { { 570,  840, 2410 }, { 590,  920, 2710 }, { 680, 1060, 3180 } },  // O
    { { 440, 1020, 2240 }, { 470, 1160, 2680 }, { 560, 1410, 3310 } },  // U
};

// Band levels in dB by vowel, the same for every character.
constexpr float levelTable[5][3] { { 0, -1, -10 }, { 0, -1, -5 }, { 0, -1, -12 }, { 0, -2, -17 }, { 0, -5, -15 } };

constexpr float bandDamping = 0.1f;     // Q of 5
} // namespace

ZuRackFx_FormantEngine::ZuRackFx_FormantEngine (FxFormantData& model) : data (model)
{
    restoreInitialState();
}

std::array<float, 3> ZuRackFx_FormantEngine::formantsFor (int vowel, int character) noexcept
{
    // Indices out of range take the nearest row instead of reading past the table.
    const auto& row = formantTable[juce::jlimit (0, 4, vowel)][juce::jlimit (0, 2, character)];
    return { row[0], row[1], row[2] };
}

std::array<float, 3> ZuRackFx_FormantEngine::bandLevelsDb (int vowel) noexcept
{
    const auto& row = levelTable[juce::jlimit (0, 4, vowel)];
    return { row[0], row[1], row[2] };
}

int ZuRackFx_FormantEngine::vowelIndexFor (float x) noexcept
{
    // The factor 4.99 cuts the range into five nearly equal steps: 0.5 gives 2.495 and so vowel 2,
    // and the top of the range still gives 4.
    return juce::jmin ((int) (juce::jlimit (1.0e-8f, 0.999999f, x) * 4.99f), 4);
}

float ZuRackFx_FormantEngine::outputGainFor (float x) noexcept
{
    // 0.6 decades are 12 dB: 0.5 gives 10^0.3, about 2, and 1 gives about 3.98.
    return std::exp (juce::jlimit (-0.999999f, 0.999999f, x) * 0.6f * 2.3025851f);
}

void ZuRackFx_FormantEngine::restoreInitialState() noexcept
{
    formantHz = formantsFor (0, 0);
    smoothRamp.setCurrentAndTargetValue (0.0f);
    for (auto& b : bandLevel)
        b.setCurrentAndTargetValue (0.5f);
    // Output gain and dry level start at 0, so after prepare both paths fade in over one ramp
    // rather than starting at full level.
    outGain.setCurrentAndTargetValue (0.0f);
    dryLevel.setCurrentAndTargetValue (0.0f);
    wetLevel.setCurrentAndTargetValue (1.0f);
    firstBlock = true;
    processedSinceReset = false;
}

void ZuRackFx_FormantEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);

    const auto length = (size_t) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    if (workBlock.getNumSamples() != length || workBlock.getNumChannels() != 4)
    {
        workStore.free();
        workBlock = juce::dsp::AudioBlock<float> (workStore, 4, length);
    }
    workBlock.clear();

    for (auto& b : bandUnit)
    {
        b.prepare (spec);
        b.smoothTime = 0.03f;
    }

    // smoothRamp takes one step per piece and the gains one per sample, so the same count lasts
    // far longer for the glide control.
    const int steps = (int) std::floor (spec.sampleRate * rampSeconds);
    for (auto* r : { &smoothRamp, &outGain, &dryLevel, &wetLevel })
        r->reset (steps);
    for (auto& b : bandLevel)
        b.reset ((int) std::floor (spec.sampleRate * 0.003));

    // Runs after the ramp lengths are set, so the ramps begin from the start values, and the
    // raised firstBlock makes the next piece hand the glide control to the bands.
    restoreInitialState();
}

void ZuRackFx_FormantEngine::reset()
{
    // The ramps and firstBlock are left as they are.
    for (auto& b : bandUnit)
        b.reset();
}

void ZuRackFx_FormantEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();

    runUnitBlock (data, block, true, [this] (juce::dsp::AudioBlock<float>& b)
    {
        const auto numChannels = juce::jmin<size_t> (b.getNumChannels(), 2);
        if (numChannels == 0 || dryBlk.getNumChannels() < numChannels)
            return;

        // The work and dry rows hold one maximum block; a longer block (the rack never sends
        // one) is processed in pieces rather than read past their end.
        const auto rows = juce::jmin (workBlock.getNumSamples(), dryBlk.getNumSamples());
        const auto total = b.getNumSamples();
        size_t start = 0;
        // With rows of 512 a block of 1200 runs as 512, 512 and 176. An empty block still passes
        // once with length 0, which refreshes the targets.
        do
        {
            const auto len = juce::jmin (rows, total - start);
            auto part = b.getSubBlock (start, len).getSubsetChannelBlock (0, numChannels);
            auto dry = dryBlk.getSubBlock (start, len).getSubsetChannelBlock (0, numChannels);
            processChunk (part, dry);
            start += len;
        } while (start < total);
    });
}

void ZuRackFx_FormantEngine::processChunk (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& dry) noexcept
{
    const int n = (int) block.getNumSamples();
    const int numChannels = (int) block.getNumChannels();

    updateParams (n);

    // The bands work at a quarter of the level, as the saturating filters of the rack do.
    block.multiplyBy (0.25f);
    processFormant (block, numChannels, n);
    block.multiplyBy (4.0f);

    applyRamp (block, outGain);
    applyRamp (dry, dryLevel);
    applyRamp (block, wetLevel);
    block.add (dry);
}

void ZuRackFx_FormantEngine::applyRamp (juce::dsp::AudioBlock<float>& block, Smoother& ramp) noexcept
{
    if (! ramp.isSmoothing())
    {
        block.multiplyBy (ramp.getTargetValue());
        return;
    }

    // Each frame takes one step, shared by its channels, so the ramp advances by the block length;
    // applying a ramp twice to one piece would halve its duration.
    const auto numChannels = block.getNumChannels();
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const float v = ramp.getNextValue();
        for (size_t c = 0; c < numChannels; ++c)
            block.getChannelPointer (c)[i] *= v;
    }
}

void ZuRackFx_FormantEngine::updateParams (int numSamples) noexcept
{
    const int v = vowelIndexFor (getModulated (data.vowel, numSamples));
    formantHz = formantsFor (v, data.character);
    const auto levels = bandLevelsDb (v);
    for (size_t k = 0; k < 3; ++k)
        bandLevel[k].setTargetValue (levels[k] <= -100.0f ? 0.0f : std::pow (10.0f, levels[k] / 20.0f));

    if (v != data.vowelIndex.load (std::memory_order_relaxed))
    {
        // Index before flag: a thread that finds vowelNew set can then already read the new index.
        data.vowelIndex.store (v);
        data.vowelNew.store (true);
    }

    smoothRamp.setTargetValue (juce::jlimit (1.0e-5f, 0.999999f, getModulated (data.smooth, numSamples)));
    outGain.setTargetValue (outputGainFor (getModulated (data.gain, numSamples)));

    const float w = juce::jlimit (1.0e-8f, 0.999999f, getModulated (data.dryWet, numSamples));
    wetLevel.setTargetValue (w);
    dryLevel.setTargetValue (1.0f - w);
}

void ZuRackFx_FormantEngine::processFormant (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept
{
    const auto n = (size_t) numSamples;
    const auto c = (size_t) numChannels;
    auto input = workBlock.getSubsetChannelBlock (0, c).getSubBlock (0, n);
    // Rows 0-1 and 2-3 stay apart because process passes on at most two channels.
    auto band = workBlock.getSubsetChannelBlock (2, c).getSubBlock (0, n);
    input.copyFrom (block);

    // Read before the step, so that the ramp's last value also reaches the bands.
    const bool moved = smoothRamp.isSmoothing();
    const float x = smoothRamp.getNextValue();
    if (moved || firstBlock)
    {
        for (auto& b : bandUnit)
            b.setCutoffSmth (x);
        firstBlock = false;
    }

    // All three bands filter the same input copy and their weighted outputs are summed.
    for (size_t k = 0; k < 3; ++k)
    {
        bandUnit[k].processBlock (input, band, formantHz[k], bandDamping, numSamples);
        applyRamp (band, bandLevel[k]);
        // The first band overwrites the input still held in the block; the other two add to it.
        if (k == 0)
            block.copyFrom (band);
        else
            block.add (band);
    }
}
