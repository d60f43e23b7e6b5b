#include "synth/ZuModSig.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
struct ModFixture
{
    ModFixture()
        : modData (16 * 8, 0.0f), rowData (7, 0.0f)
    {
        for (int c = 0; c < 16; ++c)
            modPtrs[c] = modData.data() + c * 8;
        rowPtr[0] = rowData.data();
        mod = juce::dsp::AudioBlock<float> (modPtrs, 16, 8);
        row = juce::dsp::AudioBlock<float> (rowPtr, 1, 7);
    }

    std::vector<float> modData, rowData;
    float* modPtrs[16] {};
    float* rowPtr[1] {};
    juce::dsp::AudioBlock<float> mod, row;
};
} // namespace

TEST (ZuModSig, SlotsReadConstantsSignalsAndClamp)
{
    ModFixture f;
    f.rowData = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f };
    for (int i = 0; i < 8; ++i)
        f.modPtrs[0][i] = 0.8f - 0.6f * (float) i / 7.0f;   // falling ramp 0.8 .. 0.2 on LFO1
    f.modPtrs[2][7] = 0.6f;                                 // SAH: only the last sample set

    struct Case { int src1; float dep1; int src2; float dep2; int index; float expected; };
    const Case cases[] = {
        { 0, 1.0f, 0, 1.0f, 0, 0.0f },           // no source
        { 5, 0.0f, 0, 0.0f, 0, 0.0f },           // zero depth
        { 5, 1.0f, 0, 0.0f, 0, 0.5f },           // KT is row entry 4, not a block channel
        { 4, -0.5f, 0, 0.0f, 0, -0.2f },         // constant times a negative depth
        { 8, 1.0f, 0, 0.0f, -1, 0.8f },          // whole-block form takes the ramp's largest value
        { 8, 1.0f, 0, 0.0f, 7, 0.2f },           // last sample
        { 10, 1.0f, 0, 0.0f, 100, 0.6f },        // beyond the block reads the last sample
        { 6, 1.0f, 6, 1.0f, 0, 0.999999f },      // 0.6 + 0.6 clamps below 1
        { 6, -1.0f, 6, -1.0f, 0, -0.999999f },
        { 24, 1.0f, -3, 1.0f, 0, 0.0f },         // out-of-range sources are ignored
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (getModSig (f.mod, f.row, c.src1, c.dep1, c.src2, c.dep2, 8, c.index), c.expected)
            << "sources " << c.src1 << ", " << c.src2 << " at " << c.index;
}

TEST (ZuModSig, SampleBySampleFormAddsConstantOrSignal)
{
    ModFixture f;
    f.rowData[1] = 0.5f;                             // MW
    for (int i = 0; i < 8; ++i)
        f.modPtrs[6][i] = (float) i;                 // ENV1

    std::vector<float> target (8, 1.0f);
    float* targetPtr[1] { target.data() };
    juce::dsp::AudioBlock<float> block (targetPtr, 1, 8);

    addModSig (block, f.row, f.mod, 2, 0.5f);       // + 0.25 everywhere
    addModSig (block, f.row, f.mod, 14, 0.1f);      // + 0.1 x i
    addModSig (block, f.row, f.mod, 0, 1.0f);       // no source: nothing
    addModSig (block, f.row, f.mod, 30, 1.0f);      // out of range: nothing

    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (target[(size_t) i], 1.25f + 0.1f * (float) i);
}
