// What the host hears of parameter values: a restore of the host's (its state, a document it
// hands over) reaches the plug-in's own listeners value by value but the host only as one
// request to read every value again; an edit made outside one is reported to the host as ever.
// (The musician's loads and undo steps are edits: tests/gui/plugin/HostHearsEditsTest.cpp.)
#include <gtest/gtest.h>
#include "StateTestHelpers.h"
#include "plugin/HostReportMute.h"

#include <atomic>
#include <thread>

namespace statetest
{
namespace
{
std::atomic<int> displayRequests { 0 };
std::atomic<void*> displayRequestedFor { nullptr };

void countDisplayRequest (void* effect)
{
    ++displayRequests;
    displayRequestedFor = effect;
}

/** Listens to the processor as the host wrapper does, and asks the mute about each report as
    the plug-in's side of the host callback does. */
struct HostSide : juce::AudioProcessorListener
{
    int reported = 0, dropped = 0;

    void forget() { reported = dropped = 0; }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (HostReportMute::dropsReportFrom (this))
            ++dropped;
        else
            ++reported;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

struct HostReportMuteTest : ::testing::Test
{
    void SetUp() override
    {
        HostReportMute::setDisplayRequest (&countDisplayRequest);
        displayRequests = 0;
        displayRequestedFor = nullptr;
    }

    void TearDown() override { HostReportMute::setDisplayRequest (nullptr); }
};

TEST_F (HostReportMuteTest, OnlyTheHoldingThreadIsMutedAndTheOutermostScopeAsksOnce)
{
    int effect = 0, other = 0;
    EXPECT_FALSE (HostReportMute::dropsReportFrom (&effect));
    {
        const HostReportMute outer;
        {
            const HostReportMute inner;
            EXPECT_TRUE (HostReportMute::dropsReportFrom (&effect));
        }
        EXPECT_EQ (displayRequests.load(), 0) << "an inner scope ends inside the restore";

        bool otherThreadMuted = true;
        std::thread ([&] { otherThreadMuted = HostReportMute::dropsReportFrom (&other); }).join();
        EXPECT_FALSE (otherThreadMuted) << "a report made on another thread meanwhile reaches the host";
        EXPECT_TRUE (HostReportMute::dropsReportFrom (&effect));
    }
    EXPECT_EQ (displayRequests.load(), 1);
    EXPECT_EQ (displayRequestedFor.load(), &effect);
    EXPECT_FALSE (HostReportMute::dropsReportFrom (&effect));

    // A scope that dropped nothing changed nothing the host shows: nothing to read again.
    {
        const HostReportMute quiet;
    }
    EXPECT_EQ (displayRequests.load(), 1);
}

TEST_F (HostReportMuteTest, RestoresReachTheHostAsOneRequestAndEditsValueByValue)
{
    VantorAudioProcessor p;
    HostSide host;
    p.addListener (&host);

    VantorAudioProcessor other;
    const int vol = indexOf (other, "synth_mastervol"), cutoff = indexOf (other, "synth_filter1_cf");
    ASSERT_GE (vol, 0);
    ASSERT_GE (cutoff, 0);
    other.setValueToValueTree (vol, otherValue (other, vol));
    other.setValueToValueTree (cutoff, otherValue (other, cutoff));
    const auto chunk = chunkOf (other);
    const auto defaults = documentOf (p);

    const auto treeCaughtUp = [&p] { return vantor::test::parameterTreeCaughtUp (p.parameters); };

    // An edit, closed as the undo timer closes it, reaches the host as ever.
    ASSERT_TRUE (vantor::test::pumpUntil (treeCaughtUp));
    p.undoManager.clearUndoHistory();
    p.setNewTransaction();
    p.setValueToValueTree (vol, otherValue (p, vol));
    ASSERT_TRUE (vantor::test::pumpUntil (treeCaughtUp));
    p.setNewTransaction();
    EXPECT_EQ (host.reported, 1) << "an edit is reported to the host";
    EXPECT_EQ (host.dropped, 0);

    struct Step { const char* what; std::function<void()> run; };
    const Step restores[] = {
        { "the host's state", [&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); } },
        { "a document restored as it is (a program of the host's)", [&] { p.loadStateFromXML (defaults.get()); } },
    };
    for (const auto& step : restores)
    {
        SCOPED_TRACE (step.what);
        host.forget();
        displayRequests = 0;
        const auto before = parameterSnapshot (p);
        step.run();
        EXPECT_NE (parameterSnapshot (p), before) << "the step changed values";
        EXPECT_EQ (host.reported, 0) << "no value reaches the host as an edit";
        EXPECT_GT (host.dropped, 0) << "the values were reported, and the mute took them";
        EXPECT_EQ (displayRequests.load(), 1) << "the host is asked once to read the values again";
        EXPECT_EQ (displayRequestedFor.load(), &host);
    }

    // After them, an edit from the editor (a gesture around the change) reaches the host again.
    host.forget();
    displayRequests = 0;
    auto* param = p.parameters.getParameter (p.profile.getParamID (cutoff));
    param->beginChangeGesture();
    param->setValueNotifyingHost (param->getValue() > 0.5f ? 0.25f : 0.75f);
    param->endChangeGesture();
    EXPECT_EQ (host.reported, 1);
    EXPECT_EQ (host.dropped, 0);
    EXPECT_EQ (displayRequests.load(), 0);

    p.removeListener (&host);
}
} // namespace
} // namespace statetest
