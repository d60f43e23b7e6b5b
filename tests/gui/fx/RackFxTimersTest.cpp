// Every effect type in the chain while audio runs on its own thread: the units' polls stop when
// the rack is hidden, when the units are minimised and when they are switched off, and closing
// the editor meanwhile leaves the audio running with nothing calling back into the editor.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/ZuRackFxMenuItems.h"
#include "gui/HostAudioThread.h"

namespace
{
/** A host's audio thread at 44.1 kHz, 256-sample blocks, feeding a sine into the rack. */
class AudioThread
{
public:
    static constexpr int blockSize = 256;

    explicit AudioThread (VantorAudioProcessor& p) : processor ((p.prepareToPlay (44100.0, blockSize), p)) {}
    ~AudioThread()
    {
        host.stop();
        processor.releaseResources();
    }

    int blocks() const { return host.blocks(); }
    bool allFinite() const { return host.allFinite(); }

private:
    VantorAudioProcessor& processor;
    HostAudioThread host { processor, blockSize, std::chrono::milliseconds (1),
                           [] (int block, juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
                           {
                               for (int ch = 0; ch < 2; ++ch)
                                   for (int i = 0; i < blockSize; ++i)
                                       buffer.setSample (ch, i, 0.5f * std::sin (0.03f * (float) (block * blockSize + i)));
                           } };
};

/** Names of the running timers under a component: its own and its children's, shown or not.
    A multi-timer is asked for the ids that the editor's components use. */
void collectRunningTimers (juce::Component& c, juce::StringArray& running)
{
    const auto name = juce::String (typeid (c).name());
    if (auto* t = dynamic_cast<juce::Timer*> (&c); t != nullptr && t->isTimerRunning())
        running.add (name);
    if (auto* m = dynamic_cast<juce::MultiTimer*> (&c))
        for (int id = 0; id < 128; ++id)
            if (m->isTimerRunning (id))
                running.add (name + " #" + juce::String (id));
    for (auto* child : c.getChildren())
        collectRunningTimers (*child, running);
}

struct AllUnitsFixture : RackFxPanelFixture
{
    AllUnitsFixture()
    {
        showRackPage (true);
        for (int type = fxDelay; type <= fxScope; ++type)
            rack().addMidiFxItem ((MenuItems) type, -1);
    }

    /** The running timers of the units and everything in them, or of their parts only: a unit
        switched off disables its displays, whose polls then stop, while the unit itself may
        still look for news of its effect. */
    juce::StringArray runningTimers (bool ofUnitsToo = true)
    {
        juce::StringArray running;
        for (auto* unit : rack().units)
        {
            if (ofUnitsToo)
                collectRunningTimers (*unit, running);
            else
                for (auto* child : unit->getChildren())
                    collectRunningTimers (*child, running);
        }
        return running;
    }

    /** Waits until none runs; the watchdogs look once a second, so this allows for that and for
        a loaded machine. */
    bool pollsStop (bool ofUnitsToo = true)
    {
        return pumpUntil ([this, ofUnitsToo] { return runningTimers (ofUnitsToo).isEmpty(); });
    }
};
} // namespace

TEST (RackFxTimers, PollsStopWhenHiddenMinimisedOrOffAndCloseLeavesAudioRunning)
{
    AllUnitsFixture f;
    ASSERT_EQ (f.rack().units.size(), fxScope - fxDelay + 1) << "every effect type in the chain";
    AudioThread audio (*f.processor);
    ASSERT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return audio.blocks() > 100; }, 10000));

    f.showRackPage (false);
    EXPECT_TRUE (f.pollsStop()) << "with the rack hidden: " << f.runningTimers().joinIntoString (", ");
    f.showRackPage (true);

    for (auto* unit : f.rack().units)
        unit->minimizeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (f.pollsStop()) << "with every unit minimised: " << f.runningTimers().joinIntoString (", ");
    for (auto* unit : f.rack().units)
        unit->minimizeButton.setToggleState (false, juce::sendNotificationSync);

    for (auto* unit : f.rack().units)
        unit->powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (f.pollsStop (false)) << "with every unit off: " << f.runningTimers (false).joinIntoString (", ");
    for (auto* unit : f.rack().units)
        unit->powerButton.setToggleState (true, juce::sendNotificationSync);

    // Closing while the audio runs: the audio goes on, and whatever the editor left scheduled
    // would now call into freed components (which the sanitizer build reports).
    const int beforeClose = audio.blocks();
    f.closeEditor();
    EXPECT_EQ (f.processor->getActiveEditor(), nullptr);
    const auto closedAt = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] {
        return audio.blocks() > beforeClose + 100 && juce::Time::getMillisecondCounter() - closedAt > 1200;
    }, 10000));
    EXPECT_TRUE (audio.allFinite());
}
