// Real-time safety of the block path with a busy message thread beside it. The probe sees
// every heap call, file access and mutex wait of the program (RtProbe.cpp); the audio thread
// marks its processBlock calls, the test's main thread plays the host's message thread.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "tests/PollUntil.h"
#include "tests/plugin/BusyBlockMidi.h"
#include "tests/rt/RtProbe.h"

#include <atomic>
#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

juce::String fullRackOrder()
{
    juce::String order ("FxChain:");
    for (int type = ZuRackFx_MainEngine::firstTypeId; type <= ZuRackFx_MainEngine::lastTypeId; ++type)
        order << (type == ZuRackFx_MainEngine::firstTypeId ? "" : " ") << type * 10;
    return order;
}

/** A prepared processor with the harmoniser, arpeggiator and note echo in front of the
    synthesiser, the whole effect rack behind it, and its locks registered with the probe. */
struct RtRig
{
    VantorAudioProcessor p;

    RtRig()
    {
        p.setRateAndBufferSizeDetails (sampleRate, blockSize);
        p.prepareToPlay (sampleRate, blockSize);
        set ("midioutonoff", 1.0f);
        p.midiFxEngine.setOrderString ("MIDIFX:30 80 70");
        p.fxChainData.setFxOrderStr (fullRackOrder());

        // The locks the block path is designed to wait on (the effect order's lock is only
        // ever tried there, so it is not one of them). The rack and MIDI-effect engines keep
        // theirs private, so the whole engine object stands for its lock; the data models'
        // model, display, curve and grid locks are covered the same way.
        RtProbe::clearLockRegions();
        RtProbe::allowLockRegion (&p.processLock, sizeof (p.processLock), "processing");
        RtProbe::allowLockRegion (&p.fxRackEngine, sizeof (p.fxRackEngine), "rack engine");
        RtProbe::allowLockRegion (&p.midiFxEngine, sizeof (p.midiFxEngine), "MIDI-effect order");
       #define VANTOR_RT_MODEL(m) RtProbe::allowLockRegion (&p.m, sizeof (p.m), #m);
        VANTOR_RT_MODEL (synthGlobalData) VANTOR_RT_MODEL (oscData) VANTOR_RT_MODEL (filterData)
        VANTOR_RT_MODEL (envData) VANTOR_RT_MODEL (lfoData) VANTOR_RT_MODEL (stepSeqData)
        VANTOR_RT_MODEL (sahData) VANTOR_RT_MODEL (mathData) VANTOR_RT_MODEL (macroData)
        VANTOR_RT_MODEL (midiFxOctData) VANTOR_RT_MODEL (midiFxHarmonizerData)
        VANTOR_RT_MODEL (midiFxNoteChanceData) VANTOR_RT_MODEL (midiFxNoteEchoData)
        VANTOR_RT_MODEL (midiFxScaleData) VANTOR_RT_MODEL (midiFxTranspData)
        VANTOR_RT_MODEL (midiFxVeloData) VANTOR_RT_MODEL (midiFxArpData)
        VANTOR_RT_MODEL (fxCompData) VANTOR_RT_MODEL (fxSvfData) VANTOR_RT_MODEL (eqData)
        VANTOR_RT_MODEL (fxFormantData) VANTOR_RT_MODEL (fxFshiftData) VANTOR_RT_MODEL (fxGshiftData)
        VANTOR_RT_MODEL (fxLofiData) VANTOR_RT_MODEL (fxClipData) VANTOR_RT_MODEL (fxPhaserData)
        VANTOR_RT_MODEL (fxChorusData) VANTOR_RT_MODEL (fxFlangerData) VANTOR_RT_MODEL (fxTrePanData)
        VANTOR_RT_MODEL (fxCombData) VANTOR_RT_MODEL (fxDualCombData) VANTOR_RT_MODEL (fxEnvShaperData)
        VANTOR_RT_MODEL (fxDelayData) VANTOR_RT_MODEL (fxRevDelayData) VANTOR_RT_MODEL (fxModDelayData)
        VANTOR_RT_MODEL (fxLofiDelayData) VANTOR_RT_MODEL (fxReverbData) VANTOR_RT_MODEL (fxPitchVerbData)
        VANTOR_RT_MODEL (fxOdDistData) VANTOR_RT_MODEL (fxGrainDelayData) VANTOR_RT_MODEL (fxUtilData)
        VANTOR_RT_MODEL (fxGateData)
       #undef VANTOR_RT_MODEL
    }

    ~RtRig() { RtProbe::clearLockRegions(); }

    void set (const char* id, float value) { p.setValueToValueTree (p.profile.getParamIndexFromString (id), value); }
};

/** Plays `numBlocks` busy blocks on a thread of its own, as a host's audio thread would. */
class AudioThread
{
public:
    AudioThread (VantorAudioProcessor& proc, int numBlocks, juce::int64 seed)
        : thread ([this, &proc, numBlocks, seed] { run (proc, numBlocks, seed); }) {}

    ~AudioThread() { join(); }

    void join() { if (thread.joinable()) thread.join(); }
    bool finished() const { return done.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run (VantorAudioProcessor& proc, int numBlocks, juce::int64 seed)
    {
        // Mostly the prepared size; now and then a single sample, an empty block, or a host
        // block four times the prepared maximum, which the processor splits.
        juce::AudioBuffer<float> buffers[] = { { 2, blockSize }, { 2, 64 }, { 2, 1 }, { 2, 0 }, { 2, blockSize * 4 } };
        constexpr int pattern[] = { 0, 0, 0, 1, 0, 0, 2, 0, 3, 0, 4 };
        juce::MidiBuffer midi;
        midi.ensureSize (16384);
        juce::Random random (seed);

        for (int block = 0; block < numBlocks; ++block)
        {
            auto& buffer = buffers[pattern[(std::size_t) block % std::size (pattern)]];
            fillBusyBlockMidi (midi, random, buffer.getNumSamples());
            RtProbe::blockBegin();
            proc.processBlock (buffer, midi);
            RtProbe::blockEnd();

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
        }
        done = true;
    }

    std::atomic<bool> done { false }, finite { true };
    std::thread thread;
};

/** What a host's message thread does while the instance plays: automation of every kind of
    parameter (sections, voice modes, unit switches, bypasses), order changes of both racks,
    state save and restore, MIDI learn and the processor's own timers. */
void messageThreadTraffic (RtRig& rig, AudioThread& audio, juce::Random& random)
{
    auto& p = rig.p;
    const juce::String rackOrders[] = { fullRackOrder(), "FxChain:340 320 200 100 150 290 250", "FxChain:", "FxChain:220 110 330 160" };
    const juce::String midiOrders[] = { "MIDIFX:30 80 70", "MIDIFX:80", "MIDIFX:70 30 20 10 40 50 60", "MIDIFX:" };
    const char* switches[] = { "byp_audiofx", "byp_midifx", "fx_delay_onoff", "fx_reverb_onoff", "fx_comp_onoff",
                               "fx_arp_onoff", "fx_harm_onoff", "fx_necho_onoff", "synth_osc2_onoff", "lfo1_onoff" };

    // Automation may reach any parameter except the settings rows, which write the user's
    // settings file.
    std::vector<int> automatable;
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        if (! p.profile.getParamID (i).startsWith ("settings_"))
            automatable.push_back (i);

    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);

    for (int step = 0; ! audio.finished(); ++step)
    {
        for (int k = 0; k < 8; ++k)
        {
            const int index = automatable[(size_t) random.nextInt ((int) automatable.size())];
            p.getParameters()[index]->setValueNotifyingHost (random.nextFloat());
        }

        switch (step % 12)
        {
            case 0:  rig.set ("oscmode", (float) (step / 12 % 6)); break;
            case 1:  rig.set ("synth_voicemode", (float) random.nextInt (3)); break;
            case 2:  rig.set ("synth_voicenumb", (float) random.nextInt (15)); break;
            case 3:  rig.set (switches[random.nextInt (juce::numElementsInArray (switches))], (float) random.nextInt (2)); break;
            case 4:  p.fxChainData.setFxOrderStr (rackOrders[random.nextInt (4)]); break;
            case 5:  p.midiFxEngine.setOrderString (midiOrders[random.nextInt (4)]); break;
            case 6:  p.getStateInformation (chunk); break;
            case 7:  if (step % 48 == 7) p.setStateInformation (chunk.getData(), (int) chunk.getSize()); break;
            case 8:  p.startMidiLearn ("synth_mastervol"); break;
            case 9:  p.resetPending = true; break;
            default: break;
        }

        // The timers that run on the message thread beside the block path.
        for (int timer : { 0, 12, 13, 14, 15, 18, 23 })
            p.timerCallback (timer);

        // A message thread's pace: the audio thread gets blocks in between these steps.
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
}

TEST (RtSafety, BlockPathStaysRealTimeSafeBesideABusyMessageThread)
{
    juce::Random random (20261212);
    RtRig rig;

    // Warm up alone: the first blocks build the user wavetables and the effect chain.
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < 8; ++i)
            rig.p.processBlock (buffer, midi);
    }

    RtProbe::reset();
    {
        AudioThread audio (rig.p, 1500, 4242);
        RtProbe::setMessageThread (true);
        messageThreadTraffic (rig, audio, random);
        RtProbe::setMessageThread (false);
        audio.join();
        EXPECT_TRUE (audio.allFinite());
    }

    const auto c = RtProbe::counts();
    std::fprintf (stderr, "audio thread: %ld heap calls, %ld file calls, %ld waits on design locks, %ld on others\n"
                          "message thread under a design lock: %ld allocations, %ld file calls, %ld holds over %.1f ms (longest %.3f ms)\n",
                  c.audioHeapCalls, c.audioFileCalls, c.audioAllowedWaits, c.audioOtherWaits,
                  c.messageHeapUnderLock, c.messageFileUnderLock, c.messageLongHolds,
                  (double) RtProbe::longHoldNs * 1.0e-6, (double) c.messageMaxHoldNs * 1.0e-6);
    RtProbe::printLockSummary();

    if (! RtProbe::active())
        GTEST_SKIP() << "a sanitizer owns the heap and lock entry points; the scenario ran for its checks";

    RtProbe::printEvents();
    EXPECT_EQ (c.audioHeapCalls, 0);
    EXPECT_EQ (c.audioFileCalls, 0);
    EXPECT_EQ (c.audioOtherWaits, 0) << "the audio thread waited on a lock the design does not take there";
    EXPECT_EQ (c.messageHeapUnderLock, 0) << "the message thread allocated while holding a lock the audio thread takes";
    EXPECT_EQ (c.messageFileUnderLock, 0);
    // Hold times depend on the machine: a long hold is reported above, not failed.
    if (c.messageLongHolds > 0)
        std::fprintf (stderr, "warning: %ld message-thread holds of a design lock exceeded %.1f ms\n",
                      c.messageLongHolds, (double) RtProbe::longHoldNs * 1.0e-6);
}

// A learned controller's moves wait in a fixed queue for the message thread. When the queue
// runs full, every new move drops the oldest one on the audio thread; what the dropped entry
// holds must not be the last owner of anything, even after the controller was bound anew.
TEST (RtSafety, FullLearnedControllerQueueAfterARebindFreesNothing)
{
    VantorAudioProcessor p;
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);

    const auto controllerBlock = [&] (int count)
    {
        midi.clear();
        for (int i = 0; i < count; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, i % 128), i % blockSize);
    };

    // Bindings an earlier processor of this run saved to the settings file play no part here.
    {
        const juce::SpinLock::ScopedLockType sl (p.midiMapLock);
        for (auto& slot : p.midiMap)
            slot = {};
    }

    // Bound through a learn: the map's slot owns the only copy of the ID's text outside the queue.
    p.startMidiLearn (juce::String ("synth_mastervol").toLowerCase());   // text of its own
    controllerBlock (1);
    p.processBlock (buffer, midi);
    ASSERT_EQ (p.getLearnedController ("synth_mastervol"), 74);

    // The queue fills with moves of that binding; the timer that drains it does not run.
    const int perBlock = 128;
    const int fill = (int) VantorAudioProcessor::learnedCcCapacity / perBlock;
    for (int b = 0; b < fill; ++b)
    {
        controllerBlock (perBlock);
        p.processBlock (buffer, midi);
    }
    ASSERT_EQ (p.learnedCcQueue.size(), VantorAudioProcessor::learnedCcCapacity);

    // The message thread unbinds the controller and binds it to another parameter.
    p.midiUnLearn ("synth_mastervol");
    p.startMidiLearn ("lfo1_rate");
    controllerBlock (1);
    p.processBlock (buffer, midi);
    ASSERT_EQ (p.getLearnedController ("lfo1_rate"), 74);

    // A full queue's worth of new moves pushes every old one out on the audio thread.
    RtProbe::reset();
    for (int b = 0; b < fill + 1; ++b)
    {
        controllerBlock (perBlock);
        RtProbe::blockBegin();
        p.processBlock (buffer, midi);
        RtProbe::blockEnd();
    }

    // The moves that remain still reach the newly bound parameter.
    p.timerCallback (18);
    EXPECT_TRUE (p.learnedCcQueue.empty());
    const int rate = p.profile.getParamIndexFromString ("lfo1_rate");
    float v = -1.0f;
    p.getValueFromValueTree (v, rate);
    EXPECT_NEAR (v, p.profile.getMinVal (rate) + (p.profile.getMaxVal (rate) - p.profile.getMinVal (rate)) * 127.0f * 0.0078741f,
                 1.0e-4f);

    if (! RtProbe::active())
        GTEST_SKIP() << "a sanitizer owns the heap entry points";

    RtProbe::printEvents();
    EXPECT_EQ (RtProbe::counts().audioHeapCalls, 0);
}

// The probe itself must see what it claims to: a planted allocation, file access and busy lock.
TEST (RtSafety, ProbeSeesAllocationFileAccessAndLockWaits)
{
    if (! RtProbe::active())
        GTEST_SKIP() << "sanitizer build";

    RtProbe::reset();
    juce::CriticalSection designLock, otherLock;
    RtProbe::clearLockRegions();
    RtProbe::allowLockRegion (&designLock, sizeof (designLock), "planted");

    // The holder keeps the registered lock until phase 2 and the other one until phase 3.
    std::atomic<int> phase { 0 };
    std::thread holder ([&] {
        otherLock.enter();
        {
            const juce::ScopedLock a (designLock);
            phase = 1;
            while (phase.load() < 2)
                std::this_thread::yield();
        }
        while (phase.load() < 3)
            std::this_thread::yield();
        otherLock.exit();
    });
    while (phase.load() == 0)
        std::this_thread::yield();

    std::thread audio ([&] {
        RtProbe::blockBegin();
        auto* v = new std::vector<int> (100);
        delete v;
        [[maybe_unused]] const bool exists = juce::File ("/nonexistent/rt-probe").exists();
        RtProbe::blockEnd();

        // Each lock is let go only once the audio thread waits on it: a fixed delay could pass
        // before a loaded machine even ran the block, and the wait would never happen.
        std::thread releaser ([&] {
            vantor::test::pollUntil ([] { return RtProbe::counts().audioAllowedWaits >= 1; });
            phase = 2;
            vantor::test::pollUntil ([] { return RtProbe::counts().audioOtherWaits >= 1; });
            phase = 3;
        });
        RtProbe::blockBegin();
        { const juce::ScopedLock a (designLock); }
        { const juce::ScopedLock b (otherLock); }
        RtProbe::blockEnd();
        releaser.join();
    });
    audio.join();
    holder.join();

    const auto c = RtProbe::counts();
    EXPECT_GE (c.audioHeapCalls, 2);
    EXPECT_GE (c.audioFileCalls, 1);
    EXPECT_EQ (c.audioAllowedWaits, 1);
    EXPECT_EQ (c.audioOtherWaits, 1);
    RtProbe::clearLockRegions();
    RtProbe::reset();
}
} // namespace
