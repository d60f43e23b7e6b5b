// What the audio-effect rack's edits do to the sound: the real processor renders a short note
// while the rack editor places, reorders, bypasses and removes units.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/TriggeredScope.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

struct AudioRackFixture : RackFxPanelFixture
{
    AudioRackFixture()
    {
        processor->prepareToPlay (sampleRate, blockSize);
        prepared = true;
        // A short, dry note: no release tail to hide an echo behind.
        setAsHost ("synth_ampenv_rel", 0.0f);
        // The first note after preparing comes up through the load fade: play past it.
        renderNote (blockSize * 8);
        silence ((int) sampleRate);
    }

    /** The left channel of a note held for `heldSamples`, rendered for `totalSamples`. */
    std::vector<float> renderNote (int totalSamples, int heldSamples = blockSize)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int start = 0; start < totalSamples; start += blockSize)
        {
            juce::MidiBuffer midi;
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
            if (start <= heldSamples && heldSamples < start + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), heldSamples - start);
            buffer.clear();
            processor->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return out;
    }

    /** Lets every tail of an earlier render die away. */
    void silence (int samples)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int done = 0; done < samples; done += blockSize)
        {
            juce::MidiBuffer midi;
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
    }

    /** Start times (ms) of the bursts after the first: a window louder than `threshold` that
        follows at least 20 ms of quiet. */
    static std::vector<double> laterOnsetsMs (const std::vector<float>& signal, float threshold)
    {
        constexpr int window = 32, quietWindows = (int) (0.02 * sampleRate) / window;
        std::vector<double> onsets;
        int quiet = 0;
        bool seenFirst = false;
        for (size_t start = 0; start + window <= signal.size(); start += window)
        {
            float peak = 0.0f;
            for (size_t i = start; i < start + window; ++i)
                peak = std::max (peak, std::abs (signal[i]));
            if (peak > threshold)
            {
                if (! seenFirst)
                    seenFirst = true;
                else if (quiet >= quietWindows)
                    onsets.push_back (1000.0 * (double) start / sampleRate);
                quiet = 0;
            }
            else
            {
                ++quiet;
            }
        }
        return onsets;
    }

    static float peakOf (const std::vector<float>& s)
    {
        float p = 0.0f;
        for (auto v : s)
            p = std::max (p, std::abs (v));
        return p;
    }
};
} // namespace

TEST (AudioFxRackAudio, ADelayPlacedFromASlotMenuEchoesAtItsTimeAndRemovingItEndsTheEchoes)
{
    AudioRackFixture f;
    f.setAsHost ("fx_delay_sync", 0.0f);
    f.setAsHost ("fx_delay_time", 0.55f);
    // The engine's free time: 30 ms to 1 s along exp (3.50656 (v - 1)).
    const double echoMs = 1000.0 * std::exp (3.5065579196717236 * (0.55 - 1.0));
    f.setAsHost ("fx_delay_fb", 0.4f);
    f.setAsHost ("fx_delay_mix", 0.5f);
    const int length = (int) (0.6 * sampleRate);

    const auto dry = f.renderNote (length);
    const float threshold = 0.02f * AudioRackFixture::peakOf (dry);
    ASSERT_GT (threshold, 0.0f) << "the note sounds";
    EXPECT_TRUE (AudioRackFixture::laterOnsetsMs (dry, threshold).empty());

    ASSERT_EQ (f.rack().addSlots.size(), 1);
    f.rack().addSlots[0]->menuResult (fxDelay);           // the slot menu's answer
    f.silence (length);
    const auto echoes = AudioRackFixture::laterOnsetsMs (f.renderNote (length), threshold);
    ASSERT_GE (echoes.size(), 2u);
    EXPECT_NEAR (echoes[0], echoMs, 3.0);
    EXPECT_NEAR (echoes[1] - echoes[0], echoMs, 3.0);

    f.rack().deleteFxItem (fxDelay);
    f.silence (3 * length);
    EXPECT_TRUE (AudioRackFixture::laterOnsetsMs (f.renderNote (length), threshold).empty());
}

TEST (AudioFxRackAudio, BypassLeavesTheSoundDryAndDisablesTheView)
{
    AudioRackFixture f;
    f.setAsHost ("fx_delay_sync", 0.0f);
    f.setAsHost ("fx_delay_mix", 0.5f);
    const int length = (int) (0.6 * sampleRate);
    const auto dry = f.renderNote (length);
    const float threshold = 0.02f * AudioRackFixture::peakOf (dry);
    f.rack().addMidiFxItem (fxDelay, 0);

    // Automated and clicked: both leave the sound as it is without the rack.
    for (const bool byAutomation : { true, false })
    {
        if (byAutomation)
            f.setAsHost ("byp_audiofx", 1.0f);
        else
            f.header().bypassButton.setToggleState (true, juce::sendNotificationSync);
        EXPECT_FALSE (f.header().viewport.isEnabled());
        f.silence (3 * length);
        const auto bypassed = f.renderNote (length);
        EXPECT_TRUE (AudioRackFixture::laterOnsetsMs (bypassed, threshold).empty()) << byAutomation;
        // Oscillators start at random phases, so two renders of one note peak a few per cent
        // apart; the check is that the bypassed rack neither mutes nor boosts the note.
        EXPECT_NEAR (AudioRackFixture::peakOf (bypassed), AudioRackFixture::peakOf (dry), 0.15f * AudioRackFixture::peakOf (dry));

        f.setAsHost ("byp_audiofx", 0.0f);
        EXPECT_TRUE (f.header().viewport.isEnabled());
        f.silence (3 * length);
        EXPECT_FALSE (AudioRackFixture::laterOnsetsMs (f.renderNote (length), threshold).empty()) << byAutomation;
    }
}

TEST (AudioFxRackAudio, TheScopeAfterAQuietUtilityShowsAQuarterOfTheTrace)
{
    AudioRackFixture f;
    f.header().setSize (1000, 200);
    auto& scope = f.processor->scope;
    f.setAsHost ("fx_utility_gain", 0.0f);   // -12 dB
    f.setAsHost ("synth_ampenv_rel", 0.2f);
    f.setAsHost ("fx_scope_zoom", 0.75f);    // x3: the louder trace nearly fills the display
    f.rack().addMidiFxItem (fxScope, 0);
    f.rack().addMidiFxItem (fxUtil, 1);
    scope.handleDispTimer();                 // not on screen: the test renders in place of its thread
    ASSERT_FALSE (scope.isActive());
    ASSERT_GT (scope.getWidth(), 10);

    // The trace's height in rows of the rendered image, from a steady held note.
    auto traceHeight = [&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer on;
        on.addEvent (juce::MidiMessage::noteOn (1, 57, 0.9f), 0);
        f.processor->processBlock (buffer, on);
        for (int b = 0; b < 60; ++b)
        {
            juce::MidiBuffer none;
            buffer.clear();
            f.processor->processBlock (buffer, none);
            scope.processPendingSamples();
        }
        scope.renderImage();
        const auto img = scope.getDisplayImageCopy();
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
        f.processor->processBlock (buffer, off);
        f.silence ((int) sampleRate);
        scope.processPendingSamples();
        int top = img.getHeight(), bottom = -1;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = img.getWidth() / 4; x < img.getWidth() * 3 / 4; ++x)
                if (const auto c = img.getPixelAt (x, y); c.getGreen() > 150 || c.getRed() > 150)
                {
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        return bottom - top;
    };

    const int placedFirst = traceHeight();
    f.rack().fxOrderChanged (fxScope, fxUtil);
    ASSERT_EQ (f.rack().chainString(), "FxChain:330 340");
    const int afterUtility = traceHeight();
    ASSERT_GT (placedFirst, 40) << "the trace fills a good part of the display";
    EXPECT_NEAR ((double) afterUtility / placedFirst, 0.25, 0.08) << placedFirst << " rows, then " << afterUtility;
}
