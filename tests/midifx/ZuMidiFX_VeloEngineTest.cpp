/*
 * Drives the velocity unit from its parameter model through to the velocities it leaves in the
 * note lists. The tests set parameters by ID, hand over a curve either as saved text or the way
 * the panel does, then run the engine and read back what became of a known velocity. Model and
 * engine meet in the curve hand-over: a writer fills it and raises curveChanged, and a run with
 * the unit switched on takes the curve and clears the flag. A curve therefore has to be in place
 * before the run that is meant to show it.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/ZuMidiFX_VeloEngine.h"
#include "midifx/MidiFxVeloData.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
using NoteEvent::velocity;

/** One velocity unit with the block lists the chain hands it. */
struct VeloRig : MidiFxBlockLists
{
    // Declared before the engine because members are initialised in declaration order and the
    // engine's initialiser uses the model.
    MidiFxVeloData model;
    ZuMidiFX_VeloEngine engine { model };

    // Tests that set parameters by ID need the ID list filled first; the curve text tests use a
    // bare model without it.
    VeloRig() { model.createParamMap(); }

    void run() { runUnit (engine); }

    // Sends a single note-on of velocity v through the whole unit and returns what is left of it.
    // The engine lives on between calls, so a curve taken over in one call still shapes the next.
    float reshaped (float v)
    {
        events.clear();
        events.emplace_back (60, 60, v, false, 0, 1, true);
        run();
        return std::get<velocity> (events[0]);
    }

    /** The panel's hand-over: exchange under the lock, keep a copy for saving, raise the flag. */
    void drawCurve (const std::function<float (int)>& f)
    {
        // The curve is built in full before the lock is taken, so the lock covers just the
        // exchange, the copy and the flag.
        juce::Array<float> curve;
        for (int i = 0; i < MidiFxVeloData::tableSize; ++i)
            curve.add (f (i));
        const juce::ScopedLock sl (model.modelLock);
        // The swap leaves the previous curve in the local array. That array is declared before the
        // lock, so it is freed after the lock has been released.
        curve.swapWith (model.curveHandover);
        model.curveStored = model.curveHandover;
        model.curveChanged = true;
    }
};

// Builds curve text as a model would save it: the size in bytes, a dot, then the base64 form of
// 32-bit floats. A count other than tableSize gives well-formed text of the wrong size.
juce::String textOf (const std::function<float (int)>& f, int count = MidiFxVeloData::tableSize)
{
    juce::MemoryBlock bytes ((size_t) count * 4);
    for (int i = 0; i < count; ++i)
    {
        const float v = f (i);
        juce::uint32 bits;
        std::memcpy (&bits, &v, 4);
        // The stored floats are little-endian. Nothing changes on a little-endian host, and a
        // big-endian one swaps so that the text is the same everywhere.
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (static_cast<char*> (bytes.getData()) + i * 4, &bits, 4);
    }
    return bytes.toBase64Encoding();
}
} // namespace

TEST (ZuMidiFX_VeloEngine, ModelIdsAndPresetTree)
{
    MidiFxVeloData model;
    model.createParamMap();
    EXPECT_EQ (model.ids.size(), 16);
    EXPECT_EQ (model.ids[6], "fx_vel_rnghi");
    // A range bound takes five places, the value and then two sources and two depths, so rnglo
    // starts at 6 + 5 = 11 and its last depth is at 11 + 4 = 15.
    EXPECT_EQ (model.ids[11], "fx_vel_rnglo");
    EXPECT_EQ (model.ids[15], "fx_vel_rnglo_moddep2");
    // 0.25, 0.75 and 0.125 are exact in binary, so the values read back from the tree can be
    // compared for equality.
    model.isContain ("fx_vel_rnd", 0.25f);
    model.isContain ("fx_vel_rnghi", 0.75f);
    model.isContain ("fx_vel_rnglo", 0.125f);
    model.isContain ("fx_vel_rnd_modsrc1", 1.0f);   // stores nothing
    model.updateVtState();
    EXPECT_EQ (model.unitTree.getType().toString(), "MidiFX_Velocity");
    EXPECT_EQ ((float) model.unitTree.getProperty ("fx_vel_rnd"), 0.25f);
    EXPECT_EQ ((float) model.unitTree.getProperty ("fx_vel_rnghi"), 0.75f);
    EXPECT_EQ ((float) model.unitTree.getProperty ("fx_vel_rnglo"), 0.125f);
}

TEST (ZuMidiFX_VeloEngine, UntouchedUnitLeavesVelocitiesAsPlayed)
{
    VeloRig r;
    for (float v : { 0.0f, 0.1f, 0.49f, 0.5f, 0.8f, 1.0f })
        EXPECT_NEAR (r.reshaped (v), v, 1.0e-6f) << v;
}

TEST (ZuMidiFX_VeloEngine, CurveTextOfAnUntouchedModelIsTheIdentity)
{
    MidiFxVeloData model;
    juce::String text;
    model.getTabelStateAsString (text);
    EXPECT_TRUE (text.startsWith ("4096."));
    // 4096 bytes are 32768 bits. At six bits a character that is 5461.3, rounded up to 5462, and
    // the 5 is the "4096." in front.
    EXPECT_EQ (text.length(), 5 + 5462);
    EXPECT_EQ (text, textOf ([] (int i) { return (float) i / 1023.0f; }));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (bytes.fromBase64Encoding (text));
    ASSERT_EQ (bytes.getSize(), 4096u);
}

TEST (ZuMidiFX_VeloEngine, LoadedCurveTextRoundTripsAndIsLimited)
{
    // What point 5 holds in the text and what it must hold once loaded. Values are limited to
    // 0..1, and NaN becomes 0.
    struct Case { float stored; float loaded; };
    for (const auto c : { Case { 0.3f, 0.3f }, Case { 1.7f, 1.0f }, Case { -0.2f, 0.0f },
                          Case { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                          Case { std::numeric_limits<float>::infinity(), 1.0f } })
    {
        MidiFxVeloData model;
        // The other points are 0.5, so the table is never all zeros, which would load as the
        // identity and hide the result at point 5.
        model.setTableStateFromString (textOf ([c] (int i) { return i == 5 ? c.stored : 0.5f; }));
        EXPECT_TRUE (model.curveChanged.load());
        EXPECT_EQ (model.curveStored[5], c.loaded) << c.stored;
        EXPECT_EQ (model.curveHandover[5], c.loaded);
        EXPECT_EQ (model.curveStored[6], 0.5f);

        juce::String saved;
        model.getTabelStateAsString (saved);
        MidiFxVeloData again;
        again.setTableStateFromString (saved);
        // Exact equality is right here: the text carries the bits of each float, and limited
        // values are not changed by a second load.
        EXPECT_EQ (again.curveStored, model.curveStored);
    }
}

TEST (ZuMidiFX_VeloEngine, TableOfZerosLoadsAsIdentity)
{
    MidiFxVeloData model;
    model.setTableStateFromString (textOf ([] (int) { return 0.0f; }));
    EXPECT_EQ (model.curveStored[0], 0.0f);
    EXPECT_EQ (model.curveStored[1023], 1.0f);
    EXPECT_FLOAT_EQ (model.curveStored[511], 511.0f / 1023.0f);
}

TEST (ZuMidiFX_VeloEngine, UnusableTextLeavesTheCurve)
{
    // The size a text announces is what the decoder reserves: a count that overflows, is
    // negative or promises more bytes than the text holds is refused before decoding.
    const auto whole = textOf ([] (int) { return 0.5f; });
    // Keeps the dot, so a different count can be put in front of the same data.
    const auto payload = whole.fromFirstOccurrenceOf (".", true, false);
    // The 1000-point text announces 4000 bytes. The last one announces 4096 but has lost eight
    // characters, leaving 5454, which hold fewer than 4091 bytes.
    for (const auto& text : { juce::String(), juce::String ("not a curve"), textOf ([] (int) { return 0.5f; }, 1000),
                              juce::String ("77777777777777777777777777."), "77777777777777777777777777" + payload,
                              "-1" + payload, "4097" + payload, "99999999" + payload, juce::String ("4096."), "4096" + payload.dropLastCharacters (8) })
    {
        MidiFxVeloData model;
        model.setTableStateFromString (text);
        EXPECT_FALSE (model.curveChanged.load()) << text;
        // The identity ends at 1.0 while the refused texts carry 0.5, so one point tells whether
        // anything was loaded.
        EXPECT_EQ (model.curveStored[1023], 1.0f);
    }
}

TEST (ZuMidiFX_VeloEngine, LoadedStateReachesTheEngine)
{
    VeloRig r;
    r.model.setTableStateFromString (textOf ([] (int i) { return 1.0f - (float) i / 1023.0f; }));
    // 0.25 falls at 255.75 in the table, between two points. The curve is a straight line, so
    // interpolation gives 0.75 up to rounding.
    EXPECT_NEAR (r.reshaped (0.25f), 0.75f, 1.0e-5f);
    EXPECT_FALSE (r.model.curveChanged.load());
}

TEST (ZuMidiFX_VeloEngine, DrawnCurveIsInterpolatedAndTopReadsLastPoint)
{
    VeloRig r;
    r.drawCurve ([] (int i) { return i == 1023 ? 0.7f : (i < 512 ? 0.2f : 0.6f); });
    EXPECT_NEAR (r.reshaped (1.0f), 0.7f, 1.0e-6f);   // the guard (0.2) contributes nothing
    EXPECT_NEAR (r.reshaped (0.1f), 0.2f, 1.0e-6f);
    const float x = 511.5f / 1023.0f;                 // half way between points 511 and 512
    // The position is 511.5, so the result is half of 0.2 plus half of 0.6. The tolerance is wider
    // because the curve climbs 0.4 within one point, which magnifies the rounding of x.
    EXPECT_NEAR (r.reshaped (x), 0.4f, 1.0e-4f);
}

TEST (ZuMidiFX_VeloEngine, OnlyVelocitiesInsideTheWindowAreReshaped)
{
    struct Case { float lo; float hi; float v; bool reshaped; };
    // Equal bounds still leave a window: with both at 0.5, 0.5 and 0.507 are inside and 0.509 is
    // not. The low bound itself is inside. Bounds the wrong way round reshape nothing and are not
    // swapped.
    const Case cases[] = {
        { 0.5f, 0.5f, 0.5f, true }, { 0.5f, 0.5f, 0.507f, true }, { 0.5f, 0.5f, 0.509f, false },
        { 0.5f, 0.5f, 0.49f, false }, { 0.8f, 0.2f, 0.8f, false }, { 0.8f, 0.2f, 0.5f, false },
        { 0.0f, 1.0f, 1.0f, true }, { 0.0f, 1.0f, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        VeloRig r;
        // No case plays 0.9, so a result of 0.9 can only come from the curve.
        r.drawCurve ([] (int) { return 0.9f; });
        r.model.isContain ("fx_vel_rnglo", c.lo);
        r.model.isContain ("fx_vel_rnghi", c.hi);
        EXPECT_EQ (r.reshaped (c.v) == 0.9f, c.reshaped) << c.lo << ".." << c.hi << " v " << c.v;
    }
}

// The bounds the panel shows are the edges of what the engine reshapes: the shown high bound
// is the highest MIDI velocity reshaped, the one above it is not; likewise below the low bound.
TEST (ZuMidiFX_VeloEngine, ShownRangeBoundsAreTheReshapedEdges)
{
    for (float bound : { 0.0f, 0.1f, 0.25f, 0.5f, 0.503f, 0.75f, 0.9f, 0.999f, 1.0f })
    {
        // Each rig moves one bound and keeps the other at its end of the range, so a note left
        // alone is due to the bound under test.
        VeloRig hiRig, loRig;
        for (auto* r : { &hiRig, &loRig })
            r->drawCurve ([] (int) { return 0.9f; });
        hiRig.model.isContain ("fx_vel_rnglo", 0.0f);
        hiRig.model.isContain ("fx_vel_rnghi", bound);
        loRig.model.isContain ("fx_vel_rnglo", bound);
        loRig.model.isContain ("fx_vel_rnghi", 1.0f);
        // 0.9 * 127 is 114.3, so no whole MIDI velocity is 0.9 by itself and the comparison cannot
        // be met by an untouched note.
        const auto reshaped = [] (VeloRig& r, int n) { return r.reshaped (ZuMidiFX_VeloEngine::velocityOf (n)) == 0.9f; };

        const int hi = ZuMidiFX_VeloEngine::highestMidiVelocityBelow (bound);
        EXPECT_TRUE (reshaped (hiRig, hi)) << "high " << bound;
        if (hi < 127)
        {
            EXPECT_FALSE (reshaped (hiRig, hi + 1)) << "high " << bound;
        }
        const int lo = ZuMidiFX_VeloEngine::lowestMidiVelocityAbove (bound);
        EXPECT_TRUE (reshaped (loRig, lo)) << "low " << bound;
        if (lo > 0)
        {
            EXPECT_FALSE (reshaped (loRig, lo - 1)) << "low " << bound;
        }
    }
}

TEST (ZuMidiFX_VeloEngine, RandomAmountStaysWithinItsSpread)
{
    struct Case { float rnd; float spread; };
    // The spread is 0.5 * rnd^1.3. An amount of 0.5 gives about 0.203, so 0.6 may land between
    // 0.397 and 0.803. An amount of 1 gives 0.1 to 1.1, cut to 1.0.
    for (const auto c : { Case { 1.0f, 0.5f }, Case { 0.5f, 0.5f * std::pow (0.5f, 1.3f) } })
    {
        VeloRig r;
        r.model.isContain ("fx_vel_rnd", c.rnd);
        float lowest = 1.0f, highest = 0.0f;
        for (int n = 0; n < 2000; ++n)
        {
            const float v = r.reshaped (0.6f);
            ASSERT_TRUE (std::isfinite (v));
            ASSERT_GE (v, std::max (0.6f - c.spread, 0.0f) - 1.0e-5f);
            ASSERT_LE (v, std::min (0.6f + c.spread, 1.0f) + 1.0e-5f);
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);
        }
        // The allowed widths are 0.9 and about 0.406, so the draws must reach across more than
        // half of them; a unit that ignored the amount would fail here.
        EXPECT_GT (highest - lowest, c.spread);   // the draws cover most of the spread
    }
}

TEST (ZuMidiFX_VeloEngine, GeneratedAndHarmonyNotesAreReshapedOthersNot)
{
    VeloRig r;
    r.drawCurve ([] (int) { return 0.3f; });
    r.events.emplace_back (60, 60, 0.8f, false, 0, 1, false);   // note-off
    r.events.emplace_back (61, -1, 0.8f, false, 0, 2, true);    // muted
    r.gen.push_back ({ 60, 0.8f, 0, 1, true });
    r.harmA.push_back ({ 64, 0.8f, 0, 1 });
    r.harmB.push_back ({ 67, 0.8f, 0, 9 });
    // Differs from the note before it in the last field alone: with 9 there the velocity is
    // reshaped, with -1 it stays at 0.8.
    r.harmB.push_back ({ 67, 0.8f, 0, -1 });
    r.run();
    EXPECT_EQ (std::get<velocity> (r.events[0]), 0.8f);
    EXPECT_EQ (std::get<velocity> (r.events[1]), 0.8f);
    EXPECT_EQ (r.gen[0].velocity, 0.3f);
    EXPECT_EQ (r.harmA[0].velocity, 0.3f);
    EXPECT_EQ (r.harmB[0].velocity, 0.3f);
    EXPECT_EQ (r.harmB[1].velocity, 0.8f);
}

TEST (ZuMidiFX_VeloEngine, SwitchedOffTakesNoCurveOver)
{
    VeloRig r;
    r.model.isContain ("fx_vel_onoff", 0.0f);
    r.drawCurve ([] (int) { return 0.3f; });
    EXPECT_EQ (r.reshaped (0.8f), 0.8f);
    // The flag stays up, so the curve is not lost: the first run after switching on takes it over.
    EXPECT_TRUE (r.model.curveChanged.load());

    r.model.isContain ("fx_vel_onoff", 1.0f);
    EXPECT_EQ (r.reshaped (0.8f), 0.3f);
}
