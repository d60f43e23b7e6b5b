// What an instance keeps for its host's next call, and what the host then hears: every gesture
// whole (one beginning, the newest value, one end), one update of each kind, and nothing after
// the instance has let go of it.
#include "plugin/vst2/DeferredHostCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
struct Heard
{
    VstInt32 opcode;
    VstInt32 index;
    float value;

    bool operator== (const Heard& o) const { return std::tie (opcode, index, value) == std::tie (o.opcode, o.index, o.value); }
};

void PrintTo (const Heard& h, std::ostream* os)
{
    const char* name = h.opcode == audioMasterBeginEdit ? "begin"
                     : h.opcode == audioMasterEndEdit ? "end"
                     : h.opcode == audioMasterAutomate ? "value"
                     : h.opcode == audioMasterUpdateDisplay ? "display"
                     : h.opcode == audioMasterIOChanged ? "io" : "?";
    *os << name << "(" << h.index;
    if (h.opcode == audioMasterAutomate || h.value != 0.0f)
        *os << ", " << h.value;
    *os << ")";
}

Heard begin (int i) { return { audioMasterBeginEdit, i, 0.0f }; }
Heard value (int i, float v) { return { audioMasterAutomate, i, v }; }
Heard end (int i) { return { audioMasterEndEdit, i, 0.0f }; }
// A beginning or end kept with the parameter's value as it was made: the value it stands for.
Heard beginAt (int i, float v) { return { audioMasterBeginEdit, i, v }; }
Heard endAt (int i, float v) { return { audioMasterEndEdit, i, v }; }

/** One step of the plug-in's or the host's. */
struct Step
{
    enum Kind { keep, tellNow, hostSets, endOpen, clear } kind;
    VstInt32 opcode = 0;
    int index = 0;
    float v = 0.0f;
};

Step kept (Heard h) { return { Step::keep, h.opcode, h.index, h.value }; }
Step onHostThread (Heard h) { return { Step::tellNow, h.opcode, h.index, h.value }; }
Step hostSets (int i) { return { Step::hostSets, 0, i }; }
Step endOpenGestures() { return { Step::endOpen }; }
Step clearAll() { return { Step::clear }; }

struct Case
{
    const char* what;
    std::vector<Step> steps;
    std::vector<Heard> heard;   // by the host, through the steps and the next call after them
};

class DeferredHostCallsTable : public ::testing::TestWithParam<Case>
{
};

TEST_P (DeferredHostCallsTable, TheHostHearsEveryGestureWholeAndInOrder)
{
    DeferredHostCalls calls;
    calls.reset (8);
    std::vector<Heard> heard;
    const auto host = [&] (VstInt32 opcode, VstInt32 index, float v) { heard.push_back ({ opcode, index, v }); };

    for (const auto& step : GetParam().steps)
        switch (step.kind)
        {
            case Step::keep:     calls.keep (step.opcode, step.index, 0, nullptr, step.v); break;
            case Step::tellNow:  calls.keep (step.opcode, step.index, 0, nullptr, step.v); calls.tellParameters (host, step.index); break;
            case Step::hostSets: calls.hostSets (step.index); break;
            case Step::endOpen:  calls.endOpenGestures ([] (int) { return 0.0f; }); break;
            case Step::clear:    calls.clear(); break;
        }

    // The host's next call.
    calls.tellParameters (host);
    calls.tellUpdates (host);
    EXPECT_EQ (heard, GetParam().heard);
    EXPECT_FALSE (calls.anythingWaits());
}

INSTANTIATE_TEST_SUITE_P (
    Gestures, DeferredHostCallsTable,
    ::testing::Values (
        Case { "a gesture made off the host's threads is told whole at the next call",
               { kept (begin (3)), kept (value (3, 0.2f)), kept (value (3, 0.4f)), kept (endAt (3, 0.4f)) },
               { begin (3), value (3, 0.4f), endAt (3, 0.4f) } },
        Case { "two gestures while waiting are told as two, in their order, each with its own last value",
               { kept (begin (3)), kept (value (3, 0.2f)), kept (endAt (3, 0.2f)), kept (beginAt (3, 0.2f)), kept (value (3, 0.7f)), kept (endAt (3, 0.7f)) },
               { begin (3), value (3, 0.2f), endAt (3, 0.2f), beginAt (3, 0.2f), value (3, 0.7f), endAt (3, 0.7f) } },
        Case { "a third gesture while two wait goes on with the second",
               { kept (begin (2)), kept (end (2)), kept (begin (2)), kept (end (2)), kept (begin (2)), kept (value (2, 0.5f)), kept (endAt (2, 0.5f)) },
               { begin (2), end (2), begin (2), value (2, 0.5f), endAt (2, 0.5f) } },
        Case { "begun on the host's thread, ended off it: the end follows its value",
               { onHostThread (begin (2)), onHostThread (value (2, 0.1f)), kept (value (2, 0.5f)), kept (endAt (2, 0.5f)) },
               { begin (2), value (2, 0.1f), value (2, 0.5f), endAt (2, 0.5f) } },
        Case { "begun off the host's thread, ended on it: the beginning comes first",
               { kept (begin (2)), kept (value (2, 0.3f)), onHostThread (value (2, 0.6f)), onHostThread (end (2)) },
               { begin (2), value (2, 0.6f), end (2) } },
        Case { "an end whose beginning the host never heard is not told",
               { kept (end (5)), onHostThread (end (6)), kept (value (5, 0.9f)) },
               { value (5, 0.9f) } },
        Case { "a second beginning while the gesture is open is not told",
               { onHostThread (begin (1)), onHostThread (begin (1)), kept (begin (1)), onHostThread (end (1)), onHostThread (end (1)) },
               { begin (1), end (1) } },
        Case { "begun again before the end was told: the end, then a gesture of its own",
               { onHostThread (begin (4)), kept (end (4)), kept (begin (4)), kept (value (4, 0.25f)) },
               { begin (4), end (4), begin (4), value (4, 0.25f) } },
        Case { "the host's own set drops the value waiting, not the gesture",
               { kept (begin (0)), kept (value (0, 0.68f)), hostSets (0), kept (end (0)) },
               { begin (0), end (0) } },
        Case { "the host's state drops every value waiting",
               { kept (value (0, 0.1f)), kept (value (7, 0.2f)), hostSets (-1) },
               {} },
        Case { "a closing editor ends the gestures the host heard begin and those waiting to",
               { onHostThread (begin (1)), onHostThread (value (1, 0.3f)), kept (begin (6)), endOpenGestures() },
               { begin (1), value (1, 0.3f), end (1), begin (6), end (6) } },
        Case { "a closing editor ends a gesture begun again after a waiting end",
               { onHostThread (begin (5)), kept (end (5)), kept (begin (5)), endOpenGestures() },
               { begin (5), end (5), begin (5), end (5) } },
        Case { "nothing waits after clear, and an open gesture stays open for its end",
               { onHostThread (begin (1)), kept (value (1, 0.3f)), kept (begin (2)), kept (value (3, 0.5f)), clearAll(), kept (end (1)) },
               { begin (1), end (1) } },
        Case { "a beginning stands for the value at the press and an end for the gesture's last value",
               { kept (beginAt (3, 0.5f)), kept (value (3, 0.6f)), kept (value (3, 0.7f)), kept (endAt (3, 0.7f)) },
               { beginAt (3, 0.5f), value (3, 0.7f), endAt (3, 0.7f) } },
        Case { "a gesture begun again keeps values of its own, and one going on keeps its first",
               { kept (beginAt (4, 0.5f)), kept (value (4, 0.6f)), kept (endAt (4, 0.6f)), kept (beginAt (4, 0.6f)),
                 kept (beginAt (4, 0.65f)), kept (value (4, 0.2f)), kept (endAt (4, 0.2f)) },
               { beginAt (4, 0.5f), value (4, 0.6f), endAt (4, 0.6f), beginAt (4, 0.6f), value (4, 0.2f), endAt (4, 0.2f) } },
        Case { "the last parameter is told like the first",
               { kept (begin (7)), kept (value (7, 0.9f)), kept (endAt (7, 0.9f)), kept (value (0, 0.1f)) },
               { value (0, 0.1f), begin (7), value (7, 0.9f), endAt (7, 0.9f) } },
        Case { "indices outside the parameters are not kept",
               { kept (value (-1, 0.5f)), kept (value (8, 0.5f)), kept (begin (99)) },
               {} }),
    [] (const auto& test)
    {
        std::string name;
        for (const char* c = test.param.what; *c != 0; ++c)
            name += std::isalnum ((unsigned char) *c) ? *c : '_';
        return name;
    });

TEST (DeferredHostCalls, UpdatesAreToldOnceEachAndTheNewestSizeIsTaken)
{
    DeferredHostCalls calls;
    calls.reset (4);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (calls.keep (audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ (calls.keep (audioMasterIOChanged, 0, 0, nullptr, 0.0f), 0);
    }
    // A size request counts as granted until the host answers it.
    EXPECT_EQ (calls.keep (audioMasterSizeWindow, 800, 500, nullptr, 0.0f), 1);
    EXPECT_EQ (calls.keep (audioMasterSizeWindow, 1204, 750, nullptr, 0.0f), 1);
    EXPECT_TRUE (calls.updatesWait());
    EXPECT_FALSE (calls.parametersWait());

    std::vector<Heard> heard;
    calls.tellUpdates ([&] (VstInt32 opcode, VstInt32 index, float v) { heard.push_back ({ opcode, index, v }); });
    EXPECT_EQ (heard, (std::vector<Heard> { { audioMasterUpdateDisplay, 0, 0.0f }, { audioMasterIOChanged, 0, 0.0f } }));

    int width = 0, height = 0;
    ASSERT_TRUE (calls.takeSize (width, height));
    EXPECT_EQ (width, 1204);
    EXPECT_EQ (height, 750);
    EXPECT_FALSE (calls.takeSize (width, height));

    // Questions are answered plainly now, and nothing of them waits.
    char sizeWindow[] = "sizeWindow";
    EXPECT_EQ (calls.keep (audioMasterCanDo, 0, 0, sizeWindow, 0.0f), 1);
    EXPECT_EQ (calls.keep (audioMasterGetTime, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ (calls.keep (audioMasterVersion, 0, 0, nullptr, 0.0f), kVstVersion);
    EXPECT_FALSE (calls.anythingWaits());

    calls.keep (audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    calls.keep (audioMasterSizeWindow, 10, 10, nullptr, 0.0f);
    calls.clear();
    EXPECT_FALSE (calls.anythingWaits());
}

// The thread that renders blocks tells values only, and only those whose gesture's beginning the
// host has heard: a beginning or end (where a host may open an undo step) and a value ahead of
// its beginning wait for a call on another thread.
TEST (DeferredHostCalls, OnlyValuesOfGesturesTheHostHeardBeginAreToldOnTheBlocksThread)
{
    using Reach = DeferredHostCalls::Reach;
    DeferredHostCalls calls;
    calls.reset (8);
    std::vector<Heard> heard;
    const auto host = [&] (VstInt32 opcode, VstInt32 index, float v) { heard.push_back ({ opcode, index, v }); };

    calls.keep (audioMasterBeginEdit, 1, 0, nullptr, 0.25f);
    calls.tellParameters (host);
    heard.clear();

    calls.keep (audioMasterAutomate, 1, 0, nullptr, 0.5f);    // of the gesture the host heard begin
    calls.keep (audioMasterEndEdit, 1, 0, nullptr, 0.5f);
    calls.keep (audioMasterBeginEdit, 2, 0, nullptr, 0.1f);   // a beginning still waiting, and its value
    calls.keep (audioMasterAutomate, 2, 0, nullptr, 0.3f);
    calls.keep (audioMasterAutomate, 6, 0, nullptr, 0.9f);    // a value of no gesture
    calls.tellParameters (host, -1, Reach::valuesOnly);
    EXPECT_EQ (heard, (std::vector<Heard> { value (1, 0.5f), value (6, 0.9f) }));

    heard.clear();
    calls.tellParameters (host);   // a call on another thread
    EXPECT_EQ (heard, (std::vector<Heard> { endAt (1, 0.5f), beginAt (2, 0.1f), value (2, 0.3f) }));
    EXPECT_FALSE (calls.anythingWaits());
}

// A thread that finds another one telling leaves its call to that one or to the next call:
// nothing is told twice, nothing is lost, and a gesture's calls keep their order.
TEST (DeferredHostCalls, ACallMadeWhileAnotherThreadTellsWaitsForTheNextCall)
{
    DeferredHostCalls calls;
    calls.reset (4);
    calls.keep (audioMasterBeginEdit, 1, 0, nullptr, 0.0f);
    calls.keep (audioMasterAutomate, 0, 0, nullptr, 0.5f);

    std::vector<Heard> heard;
    bool nested = false;
    const auto host = [&] (VstInt32 opcode, VstInt32 index, float v)
    {
        heard.push_back ({ opcode, index, v });
        if (! nested)
        {
            // The host calls back in while it is being told (or another thread tells now).
            nested = true;
            calls.keep (audioMasterAutomate, 1, 0, nullptr, 0.75f);
            calls.keep (audioMasterEndEdit, 1, 0, nullptr, 0.75f);
            calls.tellParameters ([&] (VstInt32 o, VstInt32 i, float x) { heard.push_back ({ o, i, x }); }, 1);
        }
    };
    calls.tellParameters (host);
    calls.tellParameters (host);
    EXPECT_EQ (heard, (std::vector<Heard> { value (0, 0.5f), begin (1), value (1, 0.75f), endAt (1, 0.75f) }));
    EXPECT_FALSE (calls.anythingWaits());
}

// One teller at a time. While the host hears a gesture's beginning, the musician goes on and lets
// go, and the host calls back in (or another thread tells): what the first teller took, a value,
// is still to be told. Told by the second meanwhile, the gesture's end would come before that
// value, and the host would write a value outside the touch.
TEST (DeferredHostCalls, WhatOneTellerTookIsToldBeforeASecondTellsTheGesturesEnd)
{
    DeferredHostCalls calls;
    calls.reset (4);
    calls.keep (audioMasterBeginEdit, 1, 0, nullptr, 0.0f);
    calls.keep (audioMasterAutomate, 1, 0, nullptr, 0.25f);

    std::vector<Heard> heard;
    const std::function<void (VstInt32, VstInt32, float)> host = [&] (VstInt32 opcode, VstInt32 index, float v)
    {
        heard.push_back ({ opcode, index, v });
        if (opcode == audioMasterBeginEdit)
        {
            calls.keep (audioMasterAutomate, 1, 0, nullptr, 0.75f);
            calls.keep (audioMasterEndEdit, 1, 0, nullptr, 0.75f);
            calls.tellParameters (host);
        }
    };
    calls.tellParameters (host);
    calls.tellParameters (host);   // the host's next call
    EXPECT_EQ (heard, (std::vector<Heard> { begin (1), value (1, 0.75f), value (1, 0.75f), endAt (1, 0.75f) }));
    EXPECT_FALSE (calls.anythingWaits());
}
} // namespace
