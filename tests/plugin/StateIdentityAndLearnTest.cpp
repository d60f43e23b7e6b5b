// Preset identity with its tweak mark, the processor's own timers, and MIDI learn: arming,
// unlearning, the shared map guard and the range law of learned moves.
#include <gtest/gtest.h>
#include "StateTestHelpers.h"

#include <thread>

namespace statetest
{
namespace
{
struct StateIdentityAndLearnTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;

    juce::String shownName() const { return p.presetNameValue.toString(); }
    juce::String storedName() const { return p.presetNamePathTree.getProperty ("preset_n").toString(); }
};

TEST_F (StateIdentityAndLearnTest, NamesAndTheTweakMark)
{
    p.setPresetName ("Bass");
    EXPECT_EQ (shownName(), "Bass");
    EXPECT_EQ (storedName(), "Bass");

    // A change starts the tweak check; when it fires, the shown name alone is marked, once.
    p.setValueToValueTree (indexOf (p, "synth_mastervol"), 0.2f);
    EXPECT_TRUE (p.isTimerRunning (2));
    p.timerCallback (2);
    p.timerCallback (2);
    EXPECT_EQ (p.getPresetName(), "Bass*");
    EXPECT_EQ (storedName(), "Bass");
    EXPECT_EQ (documentOf (p)->getStringAttribute ("presetName"), "Bass");

    struct Case { const char* before; const char* after; };
    for (auto c : { Case { "", "Preset*" }, Case { "init*", "init*" }, Case { "a*b", "a*b" } })
    {
        p.presetNameValue = c.before;
        p.presetIsTweaked();
        EXPECT_EQ (shownName(), c.after);
    }

    p.initPresetName();
    EXPECT_EQ (shownName(), "Init");
    EXPECT_EQ (storedName(), "Bass");

    p.setCurPresetPath ("/presets/Bass.vantor");
    EXPECT_EQ (p.curPresetPath, "/presets/Bass.vantor");

    // A restore sets shown name, stored name and metadata together and marks nothing.
    auto doc = documentOf (p);
    doc->setAttribute ("presetName", "Lead");
    doc->setAttribute ("preset_author", "Me");
    doc->setAttribute ("preset_cate", 100004);
    p.loadStateFromXML (doc.get());
    EXPECT_EQ (shownName(), "Lead");
    EXPECT_EQ (storedName(), "Lead");
    EXPECT_EQ (p.presetInfo.getProperty ("preset_name").toString(), "Lead");
    EXPECT_EQ (p.presetInfo.getProperty ("preset_author").toString(), "Me");
    EXPECT_EQ ((int) p.presetInfo.getProperty ("preset_cate"), 100004);
    EXPECT_EQ ((int) p.presetInfo.getProperty ("preset_rating"), 400003);
}

// Hosts set their saved controls again after restoring a state, rounded as they store them
// (six significant digits turn 1.0 into 0.99999917). Such a value is applied, but it is no edit:
// no tweak mark and no undo step, on the message thread or off it. A real change is one.
TEST_F (StateIdentityAndLearnTest, AHostValueOffOnlyByItsRoundingIsAppliedButIsNoEdit)
{
    const int cf = indexOf (p, "synth_filter1_cf");   // plain range 0..1: plain is normalised
    auto* param = p.parameters.getParameter ("synth_filter1_cf");
    ASSERT_NE (param, nullptr);

    struct Case { float from, to; bool edit; };
    const Case cases[] = { { 1.0f, 0.99999917f, false }, { 0.5f, 0.5000009f, false },
                           { 0.5f, 0.50001f, true }, { 1.0f, 0.9999f, true } };
    for (const bool otherThread : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.from, 7) + " -> " + juce::String (c.to, 8) + (otherThread ? " from a host thread" : ""));
            p.setValueToValueTree (cf, c.from);
            p.timerCallback (23);
            p.stopTimer (2);
            p.stopTimer (4);

            // The way the host wrapper sets a host's value.
            const auto set = [&] { param->setValueNotifyingHost (c.to); };
            if (otherThread)
                std::thread (set).join();
            else
                set();
            p.timerCallback (23);   // the poll that picks up requests made off the message thread

            EXPECT_EQ (valueAt (p, cf), c.to) << "the value is applied";
            EXPECT_EQ (p.isTimerRunning (2), c.edit) << "tweak mark";
            EXPECT_EQ (p.isTimerRunning (4), c.edit) << "undo step";
        }
}

// A host that reopens a project may set its stored values on the fresh instance first and
// restore the state right after (one host does so for each value that differs from the initial
// sound). The restore brings the name and values; a mark asked for by the value set before it
// belongs to the state it replaced and must not land on the restored name.
TEST_F (StateIdentityAndLearnTest, AValueSetJustBeforeARestoreLeavesNoMarkOnTheRestoredName)
{
    auto doc = documentOf (p);
    doc->setAttribute ("presetName", "Dark");
    doc->setAttribute ("synth_filter1_cf", 0.76);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*doc, chunk);
    auto* param = p.parameters.getParameter ("synth_filter1_cf");
    ASSERT_NE (param, nullptr);

    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "from a host thread" : "on the message thread");
        p.setValueToValueTree (indexOf (p, "synth_filter1_cf"), 1.0f);
        p.timerCallback (23);
        p.stopTimer (2);
        p.presetNameValue = "Init";

        const auto reopen = [&]
        {
            param->setValueNotifyingHost (0.76f);
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        };
        if (hostThread)
            std::thread (reopen).join();
        else
            reopen();
        p.timerCallback (23);   // the poll that picks up requests made off the message thread

        EXPECT_FALSE (p.isTimerRunning (2)) << "tweak mark";
        EXPECT_EQ (shownName(), "Dark");
    }
}

TEST_F (StateIdentityAndLearnTest, OneShotTimersAndTheDisplayToggle)
{
    p.timerCallback (15);
    EXPECT_TRUE (p.resetPending);

    p.startupPhase = true;
    p.timerCallback (10);
    EXPECT_FALSE (p.startupPhase);

    // Any number of requests between two polls give one toggle.
    const int before = p.modDisplayValue.toString().getIntValue();
    p.modDisplayRequest = true;
    p.stepSeqData.modDisplayChanged = true;
    p.timerCallback (12);
    p.timerCallback (12);
    EXPECT_EQ (p.modDisplayValue.toString().getIntValue(), 1 - before);

    p.timerCallback (4);
    EXPECT_TRUE (p.isTimerRunning (20));
    p.timerCallback (20);       // without an editor: nothing to do, nothing breaks
    p.timerCallback (99);
}

TEST_F (StateIdentityAndLearnTest, LearnArmsTimesOutAndUnlearnsTheLowestSlot)
{
    p.startMidiLearn ("synth_mastervol");
    EXPECT_TRUE (p.midiLearnArmed);
    EXPECT_EQ (p.midiLearnTarget, "synth_mastervol");
    EXPECT_TRUE (p.isTimerRunning (17));
    p.timerCallback (17);
    EXPECT_FALSE (p.midiLearnArmed);

    p.midiMap[10] = "lfo1_rate";
    p.midiMap[20] = "lfo1_rate";
    p.midiUnLearn ("lfo1_rate");
    EXPECT_EQ (p.midiMap[10], "");
    EXPECT_EQ (p.midiMap[20], "lfo1_rate");
    p.midiUnLearn ("lfo1_rate");
    p.midiUnLearn ("not_bound_anywhere");
    EXPECT_EQ (p.midiMap[20], "");
}

// The audio thread never waits for the learn map: a controller that finds it taken waits for
// the next block, and a binding drives its parameter from the next controller event on.
TEST_F (StateIdentityAndLearnTest, ABusyLearnMapDefersControllersToTheNextBlock)
{
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;

    p.midiMap.fill ({});     // the map is the user's: start from an empty one
    p.startMidiLearn ("synth_mastervol");
    p.midiMapLock.enter();
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 74, 10), 0);
    std::thread audioThread ([&] { p.processBlock (audio, midi); });
    audioThread.join();
    p.midiMapLock.exit();
    EXPECT_TRUE (p.midiLearnArmed);
    EXPECT_EQ (p.midiMap[74], "");

    // Next block: the kept controller binds first, and the move behind it already counts.
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 0), 10);
    p.processBlock (audio, midi);
    EXPECT_FALSE (p.midiLearnArmed);
    EXPECT_EQ (p.midiMap[74], "synth_mastervol");
    ASSERT_EQ (p.learnedCcQueue.size(), 1u);
    EXPECT_EQ (p.learnedCcQueue.front().first, p.profile.getParamIndexFromString ("synth_mastervol"));
}

// A learned move sets start + (end - start) * min(x * 0.0078741, 1) of the catalogue range.
TEST_F (StateIdentityAndLearnTest, LearnedMovesFollowTheRangeLaw)
{
    const int index = indexOf (p, "synth_port_moddep1");       // range -1..1
    const float lo = p.profile.getMinVal (index), hi = p.profile.getMaxVal (index);
    ASSERT_LT (lo, 0.0f);

    p.midiMap.fill ({});
    p.midiMap[7] = "synth_port_moddep1";
    for (int x : { 0, 64, 126, 127 })
    {
        p.processMidiInput ([&] { juce::MidiBuffer b; b.addEvent (juce::MidiMessage::controllerEvent (1, 7, x), 0); return b; }(),
                            *std::make_unique<juce::MidiBuffer>(), 64);
        p.timerCallback (18);
        const float v = juce::jmin (x * 0.0078741f, 1.0f);
        EXPECT_NEAR (valueAt (p, index), lo + (hi - lo) * v, 1.0e-5f) << "x = " << x;
    }
}
} // namespace
} // namespace statetest
