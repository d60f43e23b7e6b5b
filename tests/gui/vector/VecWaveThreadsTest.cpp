// Imports and wave-display polls on the message thread while the audio thread plays the
// vector section: the only lock they share is the wavetable model's, which the audio side only
// tries. Run it in the ThreadSanitizer build as well (see the top-level CMakeLists.txt).
#include "gui/EditorFixture.h"
#include "gui/HostAudioThread.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "model/OscData.h"
#include "gui/vector/VecWaveFiles.h"

#include <atomic>
#include <thread>

TEST (VecWaveThreads, ImportsAndDisplayPollsBesideThePlayingVectorSection)
{
    EditorFixture f;
    auto& p = *f.processor;
    constexpr int block = 256;
    p.setRateAndBufferSizeDetails (44100.0, block);
    p.prepareToPlay (44100.0, block);
    f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));
    auto& page = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return page.isShownInEditor(); }));

    VecWaveFiles files;
    std::vector<juce::File> waves;
    for (int k = 0; k < 6; ++k)
        waves.push_back (files.write ("w" + juce::String (k) + ".wav", 2048, 44100.0,
                                      [k] (int i, int) { return std::sin ((float) (k + 1) * juce::MathConstants<float>::twoPi * (float) i / 2048.0f); }));

    HostAudioThread audio (p, block, std::chrono::microseconds (200), [] (int b, juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
    {
        if (b % 64 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (b / 64) % 24, (juce::uint8) 100), 0);
        if (b % 64 == 60)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    });

    // Imports into every unit, restores and resets (which ask the page to redraw), between
    // runs of the message loop that let the page's poll serve them.
    for (int round = 0; round < 12; ++round)
    {
        for (int unit = 0; unit < 4; ++unit)
            page.waveDisplays[(size_t) unit].loadSample (waves[(size_t) ((round + unit) % (int) waves.size())]);
        if (round % 4 == 1)
            page.initialize();
        if (round % 4 == 3)
        {
            juce::String text;
            p.oscData.getWaveTableDataStr (text, 1);
            p.oscData.setWaveTableDataStr (text, 2);
        }
        const int target = audio.blocks() + 8;
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return audio.blocks() >= target; }, 10000));
    }
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return std::none_of (p.oscData.displayPending.begin(), p.oscData.displayPending.end(),
                                                                      [] (auto& flag) { return flag.load(); }); }));
    audio.stop();
    EXPECT_TRUE (audio.allFinite());

    // Nothing is lost: one more block builds whatever was still pending.
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_FALSE (p.oscData.anyRebuildPending.load());
    p.releaseResources();
}
