// The learn map held by the settings state (slots, lookup, guard, stored form) and the
// handler's own menu map.
#include <gtest/gtest.h>
#include "plugin/PluginSettingState.h"
#include "tests/plugin/SettingsTestSupport.h"
#include "plugin/Vantor_ParamProfile.h"

#include <atomic>
#include <thread>

namespace
{
struct MidiLearnMapTest : SettingsStateTest
{
    MidiLearnMapTest() : SettingsStateTest ("vantor-learn-test") {}
};

TEST_F (MidiLearnMapTest, LookupGivesTheLowestSlotHoldingTheId)
{
    EXPECT_EQ (s->getLearnedController ("lfo1_rate"), -1);

    s->midiMap[20] = "lfo1_rate";
    s->midiMap[10] = "lfo1_rate";
    s->midiMap[127] = "synth_mastervol";
    EXPECT_EQ (s->getLearnedController ("lfo1_rate"), 10);
    EXPECT_EQ (s->getLearnedController ("synth_mastervol"), 127);

    s->midiMap[10] = {};
    EXPECT_EQ (s->getLearnedController ("lfo1_rate"), 20);
}

TEST_F (MidiLearnMapTest, EverySlotIsStoredUnderItsControllerPlusOneAndAnUnknownIdIsKept)
{
    s->midiMap[0] = "first";
    s->midiMap[127] = "not_in_the_catalogue";
    s->updateAndSaveSettingFile();

    PluginSettingState again (home);
    again.getSettingFile();
    const auto map = again.copyMidiMap();
    EXPECT_EQ (map[0], "first");
    EXPECT_EQ (map[127], "not_in_the_catalogue");

    auto file = again.appProperties.getUserSettings();
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getValue ("midimap1"), "first");
    EXPECT_EQ (file->getValue ("midimap128"), "not_in_the_catalogue");
    EXPECT_FALSE (file->containsKey ("midimap0"));
    EXPECT_FALSE (file->containsKey ("midimap129"));
}

TEST_F (MidiLearnMapTest, TheGuardIsHeldWhileTheMessageThreadCopiesTheMap)
{
    // A binding made under the guard is seen whole by the message thread's readers, and
    // the audio side's try-lock fails while the message thread holds it.
    std::atomic<bool> stop { false };
    std::atomic<int> bindings { 0 };

    std::thread audio ([&]
    {
        int n = 0;
        while (! stop.load())
        {
            const juce::SpinLock::ScopedTryLockType tl (s->midiMapLock);
            if (! tl.isLocked())
                continue;   // the event waits for the next block
            s->midiMap[(size_t) (n % 128)] = (n & 1) ? "synth_mastervol" : "lfo1_rate";
            ++n;
            ++bindings;
        }
    });

    // Read while the other thread binds, until both sides have had plenty of turns. The wait
    // is bounded by progress, not by a clock: it gives up only when the binding side has made
    // no progress at all over a hundred thousand reads, each followed by a yield (it would
    // then be locked out, which is the fault to catch).
    int reads = 0, readsSinceProgress = 0, lastBindings = 0;
    while ((reads < 2000 || bindings.load() < 2000) && readsSinceProgress < 100000)
    {
        for (auto& slot : s->copyMidiMap())
            ASSERT_TRUE (slot.isEmpty() || slot == "synth_mastervol" || slot == "lfo1_rate");
        (void) s->getLearnedController ("lfo1_rate");
        ++reads;
        const int now = bindings.load();
        readsSinceProgress = now != lastBindings ? 0 : readsSinceProgress + 1;
        lastBindings = now;
        std::this_thread::yield();
    }

    stop = true;
    audio.join();
    EXPECT_GE (bindings.load(), 2000);
}

TEST (ZuMidiLearnHandler, LearnableIdsAreNoParametersOfTheCatalogue)
{
    ZuMidiLearnHandler h;
    Vantor_ParamProfile profile;

    EXPECT_EQ (h.learnableIds.size(), 625);
    EXPECT_EQ (h.menuCcMap.size(), 128);

    juce::StringArray unique (h.learnableIds);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 625);

    for (auto& id : h.learnableIds)
        ASSERT_LT (profile.getParamIndexFromString (id), 0) << id;
}

TEST (ZuMidiLearnHandler, MenuLearnAssignUnlearnAndTimeout)
{
    ZuMidiLearnHandler h;
    const juce::String id = h.learnableIds[0];

    EXPECT_EQ (h.getCurAssignedCcNumb (id), -1);
    EXPECT_EQ (h.getCurAssignedCcNumb ({}), -1);

    auto itemText = [&h] (const juce::String& forId)
    {
        const auto menu = h.getMyMidiLearnMenu (forId);   // the iterator only refers to the menu
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == 3)
                return it.getItem().text + (it.getItem().isEnabled ? " enabled" : "");
        return juce::String ("missing");
    };
    EXPECT_EQ (itemText (id), "Assigned CC: ---");

    h.handleMidiLearnMenuResult (1, id);
    EXPECT_TRUE (h.menuLearnArmed);
    EXPECT_TRUE (h.isTimerRunning());

    h.assignMidiCcToParam (12);
    EXPECT_FALSE (h.menuLearnArmed);
    EXPECT_FALSE (h.isTimerRunning());
    EXPECT_EQ (h.getCurAssignedCcNumb (id), 12);
    EXPECT_EQ (itemText (id), "Assigned CC: 12");

    // Learning the same ID again moves it; a number beyond the map only disarms.
    h.handleMidiLearnMenuResult (1, id);
    h.assignMidiCcToParam (30);
    EXPECT_EQ (h.menuCcMap[12], "");
    EXPECT_EQ (h.getCurAssignedCcNumb (id), 30);

    h.handleMidiLearnMenuResult (1, h.learnableIds[1]);
    h.assignMidiCcToParam (128);
    EXPECT_FALSE (h.menuLearnArmed);
    EXPECT_EQ (h.menuCcMap.indexOf (h.learnableIds[1]), -1);

    h.handleMidiLearnMenuResult (2, id);
    EXPECT_EQ (h.getCurAssignedCcNumb (id), -1);

    h.handleMidiLearnMenuResult (1, id);
    h.timerCallback();
    EXPECT_FALSE (h.menuLearnArmed);
    EXPECT_FALSE (h.isTimerRunning());
}
} // namespace
