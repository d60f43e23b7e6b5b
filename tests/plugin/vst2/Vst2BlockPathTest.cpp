#include "plugin/vst2/Vst2BlockPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
/** The framework's switches as the path makes them, in order. */
struct RecordingFramework final : Vst2BlockPath::Framework
{
    void switchOn (bool on) override
    {
        calls.push_back (on ? "on" : "off");
        if (duringSwitch)
            std::exchange (duringSwitch, nullptr)();
    }
    void setSampleRate (float rate) override { calls.push_back ("rate " + std::to_string ((int) rate)); }
    void setBlockSize (VstIntPtr frames) override { calls.push_back ("size " + std::to_string ((int) frames)); }

    std::vector<std::string> calls;
    std::function<void()> duringSwitch;
};

using Calls = std::vector<std::string>;
using Settled = Vst2BlockPath::Settled;

struct BlockPath : ::testing::Test
{
    BlockPath()
    {
        path.reset();
        path.setOutputChannels (2);
    }

    Settled settle()
    {
        bool resumed = false;
        return path.settle (framework, resumed);
    }

    Vst2BlockPath path;
    RecordingFramework framework;
};
} // namespace

TEST_F (BlockPath, ASwitchedOffInstanceLetsNoBlockInAndTheFrameworkHearsTheRateBeforeItsResume)
{
    EXPECT_FALSE (path.enter());
    path.hostSetsSampleRate (96000.0f);
    path.hostSetsBlockSize (128);
    EXPECT_EQ (settle(), Settled::done);
    EXPECT_FALSE (path.enter()) << "the rate alone opened the path";

    path.hostSwitches (1);
    bool resumed = false;
    EXPECT_EQ (path.settle (framework, resumed), Settled::done);
    EXPECT_TRUE (resumed);
    EXPECT_EQ (framework.calls, (Calls { "rate 96000", "size 128", "on" }));
    ASSERT_TRUE (path.enter());
    EXPECT_NE (path.standIn<float> (1, 256), nullptr) << "stand-ins for twice the block size";
    EXPECT_EQ (path.standIn<float> (1, 257), nullptr);
    path.leave();
}

// A switch never waits for a block (it may be out in the host's callback, waiting for the host's
// thread that switches): it closes the path at once and leaves the framework as it is until the
// block has left; the next settle then makes it.
TEST_F (BlockPath, ASwitchThatMeetsABlockWaitsForItToLeaveAndNoNewBlockGoesIn)
{
    path.hostSwitches (1);
    settle();
    framework.calls.clear();
    ASSERT_TRUE (path.enter());

    path.hostSwitches (0);
    path.hostSwitches (1);
    EXPECT_FALSE (path.enter()) << "a block went in beside a switch";
    EXPECT_EQ (settle(), Settled::waitsForBlocks);
    EXPECT_TRUE (framework.calls.empty()) << "the framework switched beside a block";
    EXPECT_TRUE (path.requestWaits());

    path.leave();
    EXPECT_EQ (settle(), Settled::done);
    EXPECT_EQ (framework.calls, (Calls { "off", "on" })) << "a restart reaches the framework whole";
    EXPECT_FALSE (path.requestWaits());
    EXPECT_TRUE (path.enter());
    path.leave();
}

// One thread at the framework: a switch asked while another thread is at it (here, from inside
// the framework's resume) is left to that thread, which makes it before it opens the path.
TEST_F (BlockPath, ASwitchAskedWhileAnotherIsMadeIsMadeAfterItBeforeThePathOpens)
{
    bool innerResumed = true;
    Settled inner = Settled::done;
    framework.duringSwitch = [&]
    {
        EXPECT_FALSE (path.enter());
        path.hostSwitches (0);
        inner = path.settle (framework, innerResumed);
    };
    path.hostSwitches (1);
    EXPECT_EQ (settle(), Settled::done);
    EXPECT_EQ (inner, Settled::byAnotherThread);
    EXPECT_FALSE (innerResumed);
    EXPECT_EQ (framework.calls, (Calls { "on", "off" }));
    EXPECT_FALSE (path.enter()) << "the path opened for an instance switched off";
}

TEST_F (BlockPath, AShutPathNeverOpensAgain)
{
    path.hostSwitches (1);
    settle();
    path.shut();
    EXPECT_FALSE (path.enter());
    path.hostSwitches (1);
    settle();
    EXPECT_FALSE (path.enter());
}
