/*
 * Checks how a math unit combines two selected modulation signals, and how macro values become
 * constant channels. The fixture keeps one 16-channel block in which the math engine finds its
 * sources and also writes its results, to channels 10 and 11. A test fills channels and the source
 * row, chooses sources and operation with setUnit, calls run, then reads results through math and
 * the published displayValue.
 */
#include "model/MacroData.h"
#include "model/MathData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_MacroEngine.h"
#include "synth/Vantor_MathEngine.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr int blockLen = 8;

/** A voice's math engine over a 16-channel modulation block and a seven-value source row. */
struct MathFixture
{
    // The last engine argument makes this voice 3, so a test decides through currentVoiceIndex
    // whether its values are displayed. The blocks refer to the vectors' storage without owning
    // it, so neither vector may reallocate afterwards.
    MathFixture()
        : engine (data, global, 0, 3), modMemory (16 * blockLen, 0.0f), rowMemory (7, 0.0f)
    {
        for (size_t c = 0; c < 16; ++c)
            modPtrs[c] = modMemory.data() + c * blockLen;
        rowPtr[0] = rowMemory.data();
        mod = { modPtrs, 16, (size_t) blockLen };
        row = { rowPtr, 1, 7 };
        engine.prepare ({ 48000.0, (juce::uint32) blockLen, 2 });
    }

    void setUnit (int u, int src1, int src2, int op)
    {
        auto& m = data.mathUnits[(size_t) u];
        m.mathN_src1 = src1;
        m.mathN_src2 = src2;
        m.mathN_op = op;
        // Source 0 means none; one chosen source is enough to make the unit run.
        m.unitActive = src1 != 0 || src2 != 0;
    }

    void run()
    {
        auto out = mod.getSubsetChannelBlock (10, 2);
        engine.processBlock (out, row, mod, 0.0f, true, 0, false, blockLen);
    }

    float math (int u, int i) const { return modPtrs[10 + u][i]; }

    MathData data;
    SynthGlobalData global;
    Vantor_MathEngine engine;
    std::vector<float> modMemory, rowMemory;
    float* modPtrs[16] {};
    float* rowPtr[1] {};
    juce::dsp::AudioBlock<float> mod, row;
};
} // namespace

TEST (Vantor_MathEngine, OperationsCombineSourcesAndLimit)
{
    struct Case { int src1; int src2; int op; float expected; const char* what; };
    // Sources 1 to 7 read the row, 8 to 17 read channels 0 to 9, and 18 to 21 read channels 12 to
    // 15, skipping the math outputs. So 14 minus 17 is channel 6 minus channel 9: 0.75 - 0.5 =
    // 0.25. A missing source counts as 1 in a product and as 0 in a sum or difference.
    const Case cases[] = {
        { 8, 9, 1, 1.0f, "add of two +1 signals is clipped" },
        { 10, 8, 2, -1.0f, "subtract +1 from -1 is clipped" },
        { 10, 11, 0, -0.5f, "multiply of -1 and 0.5" },
        { 4, 8, 0, 0.8f, "constant velocity times LFO1" },
        { 8, 5, 1, 0.2f, "LFO1 plus a negative constant (key track)" },
        { 18, 21, 1, 0.9f, "macros 1 and 4 read channels 12 and 15" },
        { 14, 17, 2, 0.25f, "ENV1 - ENV4" },
        { 0, 11, 0, 0.5f, "no first source: the product passes source 2" },
        { 0, 11, 2, -0.5f, "no first source: the difference negates source 2" },
        { 11, 0, 1, 0.5f, "no second source: the sum passes source 1" },
        { 11, 30, 0, 0.5f, "a source beyond the list counts as none" },
        { 11, 8, 7, 0.5f, "an unknown operation passes source 1" },
    };

    for (const auto& c : cases)
    {
        MathFixture f;
        // Exactly seven values, so they fit the storage that rowPtr already points to.
        f.rowMemory = { 0.1f, 0.2f, 0.3f, 0.8f, -0.8f, 0.6f, 0.7f };    // PB, MW, PS, V, KT, A, R
        for (int i = 0; i < blockLen; ++i)
        {
            f.modPtrs[0][i] = 1.0f;     // LFO1
            f.modPtrs[1][i] = 1.0f;     // LFO2
            f.modPtrs[2][i] = -1.0f;    // S&H
            f.modPtrs[3][i] = 0.5f;     // SEQMENV1
            f.modPtrs[6][i] = 0.75f;    // ENV1
            f.modPtrs[9][i] = 0.5f;     // ENV4
            f.modPtrs[12][i] = 0.5f;    // MACRO1
            f.modPtrs[15][i] = 0.4f;    // MACRO4
        }
        f.global.currentVoiceIndex = 3;
        f.setUnit (1, c.src1, c.src2, c.op);
        f.run();

        for (int i = 0; i < blockLen; ++i)
            EXPECT_FLOAT_EQ (f.math (1, i), c.expected) << c.what;
        EXPECT_FLOAT_EQ (f.data.mathUnits[1].displayValue, c.expected) << c.what;
    }
}

TEST (Vantor_MathEngine, FollowsSignalsSampleBySampleAndLeavesIdleUnitsAlone)
{
    MathFixture f;
    for (int i = 0; i < blockLen; ++i)
    {
        f.modPtrs[0][i] = (float) i / 8.0f;     // rising LFO1
        f.modPtrs[11][i] = 0.3f;                // last block's MATH2
    }
    // A leftover value, so that the reset to 0 shows; it happens even though another voice is on
    // display.
    f.data.mathUnits[1].displayValue = 0.7f;
    f.setUnit (0, 8, 8, 0);                     // LFO1 squared
    f.global.currentVoiceIndex = 5;             // another voice is shown
    f.run();

    for (int i = 0; i < blockLen; ++i)
    {
        EXPECT_FLOAT_EQ (f.math (0, i), ((float) i / 8.0f) * ((float) i / 8.0f));
        EXPECT_FLOAT_EQ (f.math (1, i), 0.3f);  // inactive: untouched
    }
    EXPECT_EQ (f.data.mathUnits[0].displayValue, 0.0f);     // not this voice's display
    EXPECT_EQ (f.data.mathUnits[1].displayValue, 0.0f);     // inactive shows 0
}

TEST (Vantor_MacroEngine, FillsTheFourMacroChannels)
{
    MacroData macros;
    macros.macro1 = -1.0f;
    macros.macro2 = 0.25f;
    macros.macro3 = 0.0f;
    macros.macro4 = 1.0f;
    Vantor_MacroEngine engine (macros, 0, 0);
    engine.prepare ({ 48000.0, 16, 2 });

    // Prefilled with a value no macro has, so a sample left unwritten fails the exact comparison.
    std::vector<float> memory (4 * 16, -9.0f);
    float* ptrs[4] { memory.data(), memory.data() + 16, memory.data() + 32, memory.data() + 48 };
    juce::dsp::AudioBlock<float> block (ptrs, 4, 16);
    engine.processBlock (block);

    const float expected[4] = { -1.0f, 0.25f, 0.0f, 1.0f };
    for (size_t c = 0; c < 4; ++c)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (ptrs[c][i], expected[c]) << "macro " << c + 1;
}
