#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <thread>
#include "fx/Zu3BandEQ.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
struct EqFixture : FxUnitFixture<EqData, Zu3BandEQ>
{
    using FxUnitFixture<EqData, Zu3BandEQ>::FxUnitFixture;

    /** Gain in dB of a sine through the settled EQ. */
    double gainDbAt (double hz)
    {
        const int length = (int) rig.spec.sampleRate;
        auto b = sineBuffer (hz, rig.spec.sampleRate, length, 0.1f);
        rig.run (engine, b);
        double sum = 0.0;
        for (int i = length / 2; i < length; ++i)
            sum += (double) b.getSample (0, i) * b.getSample (0, i);
        return 20.0 * std::log10 (std::sqrt (sum / (length / 2)) / (0.1 / std::sqrt (2.0)));
    }
};
} // namespace

TEST (EqData, ListsTheCatalogueRowsWithCompanionsGroupedBySlot)
{
    EqData m;
    startModel (m);
    EXPECT_EQ (m.ids.size(), 33);

    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_eq3_" });
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;

    const std::pair<int, const char*> positions[] { { 0, "fx_eq3_onoff" }, { 1, "fx_eq3_lofreq" }, { 2, "fx_eq3_logain" },
        { 6, "fx_eq3_higain" }, { 7, "fx_eq3_logain_modsrc1" }, { 10, "fx_eq3_logain_moddep2" },
        { 11, "fx_eq3_midgain_modsrc1" }, { 19, "fx_eq3_lofreq_modsrc1" }, { 30, "fx_eq3_hifreq_moddep2" },
        { 31, "fx_eq3_hp" }, { 32, "fx_eq3_lp" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_EQ3");

    m.isContain ("fx_eq3_lofreq_modsrc1", 9.7f);
    EXPECT_FALSE (m.slotActive[3]);                 // a source without depth does nothing
    m.isContain ("fx_eq3_lofreq_moddep1", -0.5f);
    EXPECT_TRUE (m.slotActive[3]);
    EXPECT_EQ (m.slotSource[3][0], 9);
    m.isContain ("fx_eq3_logain_modsrc1", 4.0f);
    m.isContain ("fx_eq3_hp", 0.25f);
    EXPECT_FLOAT_EQ (m.highPass, 0.25f);
    EXPECT_FALSE (m.isContain ("fx_eq3_nothing", 1.0f));

    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_eq3_lofreq_modsrc1"), 9);
    EXPECT_DOUBLE_EQ ((double) m.unitTree.getProperty ("fx_eq3_lofreq_moddep1"), -0.5);
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_eq3_logain_modsrc1"), 4);
    EXPECT_DOUBLE_EQ ((double) m.unitTree.getProperty ("fx_eq3_hp"), 0.25);
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_eq3_onoff"));
    EXPECT_EQ (m.unitTree.getNumProperties(), 32);
}

TEST (Zu3BandEQ, LawsReproduceTheWorkedValues)
{
    const std::tuple<float, float, float, float> freqs[] {  // v, min, max, Hz
        { 0.5f, 20.0f, 350.0f, 83.666f }, { 0.5f, 25.0f, 500.0f, 111.80f }, { 0.5f, 220.0f, 5500.0f, 1100.0f },
        { 0.5f, 1500.0f, 16000.0f, 4898.98f }, { 0.5f, 2000.0f, 20000.0f, 6324.56f },
        { 1.0e-8f, 25.0f, 500.0f, 25.0f }, { 1.0e-8f, 220.0f, 5500.0f, 220.0f }, { 0.0f, 10.0f, 350.0f, 20.0f } };
    for (const auto& [v, lo, hi, hz] : freqs)
        EXPECT_NEAR (Zu3BandEQ::freqLaw (v, lo, hi), hz, hz * 5.0e-5f) << lo << ".." << hi;

    EXPECT_NEAR (20.0 * std::log10 (Zu3BandEQ::gainFactor (0.999999f)), 11.99999, 2.0e-5);  // gain 1, clamped
    EXPECT_NEAR (Zu3BandEQ::gainFactor (-1.0f), 0.2512f, 1.0e-4f);
    EXPECT_FLOAT_EQ (Zu3BandEQ::gainFactor (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (Zu3BandEQ::gainFactor (-9.0f), 0.0f);
}

TEST (Zu3BandEQ, BandGainsAtTheirCentresAndModulationClamp)
{
    struct Case { const char* id; float value; int source; float sourceValue; double hz; double db; double tol; };
    const Case cases[] {
        { "fx_eq3_midgain", 1.0f, 0, 0.0f, 1100.0, 11.99999, 0.15 },      // peak centre at 0.5
        { "fx_eq3_midgain", -0.5f, 0, 0.0f, 1100.0, -6.0, 0.15 },
        { "fx_eq3_midgain", 0.8f, 4, 1.0f, 1100.0, 11.99999, 0.15 },      // 0.8 + 1 clamps to 0.999999
        { "fx_eq3_midgain", 0.8f, 8, 1.0f, 1100.0, 11.99999, 0.15 },      // signal source: its block maximum
        { "fx_eq3_logain", 1.0f, 0, 0.0f, 20.0, 11.5, 0.6 },              // low shelf at 111.8 Hz, near full at 20 Hz
        { "fx_eq3_higain", -1.0f, 0, 0.0f, 18000.0, -11.5, 0.6 },         // high shelf at 4899 Hz
    };
    for (const auto& c : cases)
    {
        EqFixture f;
        f.set (c.id, c.value);
        if (c.source > 0)
        {
            f.set ("fx_eq3_midgain_modsrc1", (float) c.source);
            f.set ("fx_eq3_midgain_moddep1", 1.0f);
            if (c.source >= 8)
            {
                // A swinging source: only its block maximum counts.
                auto channel = f.rig.modSignal.getSingleChannelBlock ((size_t) (c.source - 8));
                for (size_t i = 0; i < channel.getNumSamples(); ++i)
                    channel.setSample (0, (int) i, i == 100 ? c.sourceValue : -1.0f);
            }
            else
                f.rig.setSource (c.source, c.sourceValue);
        }
        f.runBlocks (40);
        EXPECT_NEAR (f.gainDbAt (c.hz), c.db, c.tol) << c.id << " " << c.value << " src " << c.source;
    }
}

TEST (Zu3BandEQ, HighAndLowPassSwitchOutAtTheirEnds)
{
    EqFixture f;
    f.runBlocks (30);
    EXPECT_TRUE (f.engine.isStageBypassed (0));
    EXPECT_TRUE (f.engine.isStageBypassed (4));
    EXPECT_NEAR (f.gainDbAt (30.0), 0.0, 0.05);

    f.set ("fx_eq3_hp", 1.0f);      // 350 Hz first-order high-pass: -3 dB at 350 Hz
    f.set ("fx_eq3_lp", 0.0f);      // 2 kHz first-order low-pass
    f.runBlocks (30);
    EXPECT_FALSE (f.engine.isStageBypassed (0));
    EXPECT_FALSE (f.engine.isStageBypassed (4));
    EXPECT_NEAR (f.gainDbAt (350.0), -3.0, 0.5);
    EXPECT_NEAR (f.gainDbAt (2000.0), -3.0, 0.5);

    // Back to the ends: switched out from the next block although the ramps still glide.
    f.set ("fx_eq3_hp", 0.0f);
    f.set ("fx_eq3_lp", 1.0f);
    f.runBlocks (1);
    EXPECT_TRUE (f.engine.isStageBypassed (0));
    EXPECT_TRUE (f.engine.isStageBypassed (4));
}

TEST (Zu3BandEQ, ChangesRedesignForSeventeenBlocksAndHandOverEachCurve)
{
    EqFixture f (44100.0);
    f.runBlocks (30, 64);
    std::vector<double> curve;
    f.model.getMagList (curve);
    ASSERT_EQ (curve.size(), 256u);
    for (int i = 0; i < 80; ++i)
        EXPECT_NEAR (curve[(size_t) i], 1.0, 1.0e-6) << i;     // defaults are flat
    for (int i = 80; i < 256; ++i)
        EXPECT_EQ (curve[(size_t) i], 0.0) << i;

    f.set ("fx_eq3_midgain", 1.0f);
    int blocksWithDesign = 0, curves = 0;
    for (int b = 0; b < 30; ++b)
    {
        const int before = f.engine.getDesignCount();
        f.runBlocks (1, 64);
        blocksWithDesign += f.engine.getDesignCount() > before ? 1 : 0;
        if (f.model.curveNew.load())
        {
            ++curves;
            f.model.getMagList (curve);
        }
    }
    EXPECT_EQ (blocksWithDesign, 17);   // floor (0.0004 * 44100) blocks
    EXPECT_EQ (curves, 17);

    // The curve peaks near 1100 Hz at the full gain (display point 48 sits at 1104 Hz).
    const auto& freqs = f.engine.getCurveFreqs();
    const auto peak = std::max_element (curve.begin(), curve.begin() + 80) - curve.begin();
    EXPECT_NEAR (freqs[(size_t) peak], 1100.0, 60.0);
    EXPECT_NEAR (20.0 * std::log10 (curve[(size_t) peak]), 12.0, 0.1);
    EXPECT_NEAR (freqs[1], 21.817, 1.0e-3);
    EXPECT_NEAR (freqs[40], 648.07, 1.0e-2);
    EXPECT_NEAR (freqs[79], 19251.0, 1.0);
}

TEST (EqData, MagnitudeReadOutCopiesAndClearsTheFlag)
{
    EqData m;
    EXPECT_TRUE (m.curveNew.load());
    std::vector<double> out;
    m.getMagList (out);
    EXPECT_EQ (out.size(), 256u);
    EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (double v) { return v == 0.0; }));
    EXPECT_FALSE (m.curveNew.load());

    std::vector<double> deposit (256, 0.5);
    EXPECT_TRUE (m.tryDepositMagList (deposit));
    EXPECT_TRUE (m.curveNew.load());
    m.getMagList (m.magList);           // into itself: only the flag changes
    EXPECT_FALSE (m.curveNew.load());
    EXPECT_EQ (m.magList[10], 0.5);

    std::vector<double> big (1000, 2.0);
    m.getMagList (big);
    EXPECT_EQ (big.size(), 256u);
    EXPECT_EQ (big[255], 0.5);

    // While the editor holds the lock the engine does not wait: the deposit is refused.
    {
        const juce::ScopedLock sl (m.curveLock);
        std::thread audio ([&] { EXPECT_FALSE (m.tryDepositMagList (deposit)); });
        audio.join();
    }
}

// At 22.05 kHz the high shelf's 16 kHz top and the low-pass's 20 kHz top lie above Nyquist:
// the shelf is held at 0.499 of the rate (11,003 Hz), the low-pass at the same (10,984 Hz at
// 0.999). Worked from the two designs' digital responses, the chain then stays flat below
// 10 kHz and bends only at the very top: -0.007 dB at 10 kHz, -0.47 dB at 10.9 kHz (a shelf
// held at 0.99 of Nyquist would give +4.1 dB there, one at 0.45 of the rate +6.8 dB at 10 kHz).
TEST (Zu3BandEQ, TopFrequenciesStayBelowNyquistAtLowRates)
{
    EqFixture f (22050.0);
    f.set ("fx_eq3_hifreq", 1.0f);
    f.set ("fx_eq3_higain", 1.0f);
    f.set ("fx_eq3_lp", 0.999f);
    f.runBlocks (40);
    for (const auto& [hz, db] : { std::pair { 2000.0, 0.0 }, { 10000.0, -0.0074 }, { 10900.0, -0.469 } })
        EXPECT_NEAR (f.gainDbAt (hz), db, 0.03) << hz << " Hz";
    std::vector<double> curve;
    f.model.getMagList (curve);
    for (double v : curve)
        EXPECT_TRUE (std::isfinite (v));
}
} // namespace vantor::test
