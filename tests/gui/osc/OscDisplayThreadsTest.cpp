// The PD curve display and the Mod OSC wave graphs take what the audio thread publishes while it
// plays, with no lock between them. Run it in the ThreadSanitizer build as well (see the
// top-level CMakeLists.txt): its worth there is that the sanitizer watches those reads.
#include "gui/EditorFixture.h"
#include "gui/HostAudioThread.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/osc/WaveGraphComp.h"
#include "model/OscData.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
    void setPlain (EditorFixture& f, const juce::String& id, float plain) { f.setAsHost (id, f.parameter (id).convertTo0to1 (plain)); }
}

TEST (OscDisplayThreads, PdAndModOscDisplaysFollowTheEngineWhileItRenders)
{
    EditorFixture f;
    auto& p = *f.processor;
    auto& section = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel();
    auto& pdDisplay = section.pdOscPage.displayPanel.display;
    auto& graph = section.modOscPage.strip1.waveGraph;
    constexpr int block = 256;
    p.prepareToPlay (48000.0, block);

    // A chord that changes now and then, so voices start, steal and end throughout.
    HostAudioThread audio (p, block, std::chrono::milliseconds (1), [] (int b, juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
    {
        if (b % 48 == 0)
            for (int note : { 48, 55, 60, 64 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note + (b / 48) % 12, (juce::uint8) 100), 0);
        if (b % 48 == 40)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    });

    // About a second of audio per page, while the message thread moves the shapes the displays
    // draw. The PD display polls only on a window; off screen it is polled here instead.
    const auto playASecond = [&] (const std::function<void (int)>& move, const std::function<void()>& poll)
    {
        const int end = audio.blocks() + 48000 / block;
        for (int step = 0; audio.blocks() < end; ++step)
        {
            move (step);
            const int target = audio.blocks() + 4;
            EXPECT_TRUE (EditorFixture::pumpUntil ([&] { poll(); return audio.blocks() >= target; }, 10000));
        }
    };

    setPlain (f, "oscmode", 3.0f);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return section.pdOscPage.isVisible() && ! section.isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
    playASecond ([&] (int step) { setPlain (f, "synth_pdosc_x1", 0.1f + 0.02f * (float) (step % 30)); },
                 [&] { pdDisplay.pollEngine(); });
    setPlain (f, "synth_pdosc_x1", 0.3f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { pdDisplay.pollEngine(); return std::abs (pdDisplay.getBreakpoint (0).x - 0.3f) < 1e-4f; }))
        << "the display shows the last breakpoint the engine played";

    setPlain (f, "oscmode", 2.0f);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return graph.isPolling(); }));
    playASecond ([&] (int step) { setPlain (f, "synth_osc1_edge", (float) (step % 11) / 10.0f); }, [] {});
    setPlain (f, "synth_osc1_edge", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return graph.edge == 1.0f && ! graph.newData; }))
        << "the graph shows the last edge the engine played";

    audio.stop();
    EXPECT_TRUE (audio.allFinite());
    p.releaseResources();
}
