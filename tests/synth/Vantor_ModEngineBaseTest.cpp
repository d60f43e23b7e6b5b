#include "synth/Vantor_ModEngineBase.h"
#include "synth/zuWavetableHandler.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST (Vantor_ModEngineBase, SyncedRatesFollowTheNoteTable)
{
    struct Case { float value; int type; float bpm; float hz; };
    const Case cases[] = {
        { 1.0f, 0, 120.0f, 32.0f },                 // a sixty-fourth at 120 BPM
        { 0.0f, 0, 120.0f, 1.0f / 32.0f },          // sixteen bars
        { 0.5f, 1, 120.0f, 1.4999993f },            // triplet half note
        { 0.5f, 2, 120.0f, 1.0f / 1.5f },           // dotted half note
        { 0.5f, 0, 120.0f, 1.0f },                  // straight half note
        { 0.5f, 3, 120.0f, 1.0f },                  // unknown type counts as straight
        { 0.56f, 0, 60.0f, 1.0f },                  // quarter note at 60 BPM
        { 1.01f, 0, 120.0f, 1.0f },                 // index 11: outside the table
        { 1.01f, 0, 200.0f, 1.0f },                 // ... whatever the tempo
        { -0.05f, 0, 120.0f, 1.0f },                // negative values are outside too
        { 1.0e30f, 0, 120.0f, 1.0f },               // no overflow on the way to an index
        { std::numeric_limits<float>::quiet_NaN(), 0, 120.0f, 1.0f },
        { 1.0f, 0, 0.0f, 10.0f / 3.75f },           // no tempo: 10 BPM
        { 1.0f, 0, -50.0f, 10.0f / 3.75f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Vantor_ModEngineBase::getSyncedLfoRate (c.value, c.type, c.bpm), c.hz, 1.0e-6f * c.hz)
            << "value " << c.value << " type " << c.type << " bpm " << c.bpm;
}

TEST (Vantor_ModEngineBase, RetriggerDelayIsTenTimesTheSixthPowerInSeconds)
{
    struct Case { float amount; double rate; int samples; };
    const Case cases[] = {
        { 0.5f, 10000.0, 1563 },            // 0.15625 s
        { 0.5f, 48000.0, 7500 },
        { 1.0f, 48000.0, 480000 },          // the longest: 10 s
        { 0.0001f, 48000.0, 0 },            // below the threshold: none
        { 0.0f, 48000.0, 0 },
        { -3.0f, 48000.0, 0 },
        { 1.0e9f, 48000.0, 480000 },        // clamped to the range
        { std::numeric_limits<float>::infinity(), 48000.0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Vantor_ModEngineBase::retriggerDelaySamples (c.amount, c.rate), c.samples) << c.amount;
}

TEST (zuWavetableHandler, ShapesMatchTheirClosedForms)
{
    zuWavetableHandler handler;
    struct Case { int shape; float x; float expected; };
    const Case cases[] = {
        { 0, 0.0f, 0.0f }, { 0, 0.5f, 1.0f }, { 0, 0.25f, 0.42f }, { 0, 1.0f, 0.0f },   // bell
        { 2, 0.25f, 0.5f }, { 2, 0.5f, 1.0f }, { 2, 0.75f, 0.5f },                       // triangle
        { 6, 0.3f, 0.3f },                                                               // ramp
        { 9, 0.5f, 1.0f - 3.482202253184496f * std::pow (0.5f, 2.8f) }, { 9, 0.25f, 3.482202253184496f * std::pow (0.25f, 2.8f) },
        { 7, 0.2f, 0.371428f }, { 7, 0.5f, 0.5f }, { 7, 0.9f, 0.814286f },               // zigzag
        { 10, 0.25f, 0.0032f }, { 10, 0.75f, 0.9968f }, { 10, 0.5f, 0.5f },                 // soft square
        { 14, 0.2f, 0.0f }, { 14, 0.5f, 0.5f }, { 14, 0.9f, 1.0f },
        { 18, 0.2f, 0.0f }, { 18, 0.4f, 0.333333f }, { 18, 0.6f, 0.666666f }, { 18, 0.9f, 1.0f },
        { 3, 0.5f, 0.0f },                                                               // no such shape
    };

    for (const auto& c : cases)
        EXPECT_NEAR (handler.getWavetableFunc (c.shape) (c.x), c.expected, 2.0e-3f) << "shape " << c.shape << " x " << c.x;

    // The S-ramp's halves meet at 0.5.
    const auto s = handler.getWavetableFunc (9);
    EXPECT_NEAR (s (0.4999f), s (0.5f), 1.0e-3f);
}
