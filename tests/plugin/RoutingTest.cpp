// Parameter routing: from one parameterChanged call to the data model, the processor's own
// flags and the deferred follow-ups (tweak mark and undo transaction).
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

#include <thread>

namespace
{
struct RoutingTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;

    void setParam (const char* id, float plain) { p.setValueToValueTree (p.profile.getParamIndexFromString (id), plain); }
    static void pumpMessages (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }
};

TEST_F (RoutingTest, BypassesNeedMoreThanHalf)
{
    p.parameterChanged ("byp_audiofx", 0.5f);
    p.parameterChanged ("byp_midifx", 0.5f);
    EXPECT_FALSE (p.fxRackEngine.bypassed);
    EXPECT_FALSE (p.fxRackEngine.resetPending);
    EXPECT_FALSE (p.midiFxEngine.bypassed);
    EXPECT_FALSE (p.midiFxEngine.flushRequest);

    p.parameterChanged ("byp_audiofx", 1.0f);
    p.parameterChanged ("byp_midifx", 1.0f);
    EXPECT_TRUE (p.fxRackEngine.bypassed && p.fxRackEngine.resetPending);
    EXPECT_TRUE (p.midiFxEngine.bypassed && p.midiFxEngine.flushRequest);

    p.parameterChanged ("byp_audiofx", 0.0f);
    EXPECT_FALSE (p.fxRackEngine.bypassed);
}

TEST_F (RoutingTest, VoiceConfigurationAndSourceChoicesAreFlagged)
{
    p.voiceStatePending = false;
    p.parameterChanged ("synth_voicenumb", 4.0f);
    EXPECT_TRUE (p.voiceStatePending);

    p.voiceStatePending = false;
    p.parameterChanged ("synth_voicemode", 1.0f);
    EXPECT_TRUE (p.voiceStatePending);

    p.changeCounterValue = 5;
    p.parameterChanged ("settings_modsrc1", 0.0f);
    EXPECT_TRUE (p.clearPressurePending);
    EXPECT_EQ ((int) p.changeCounterValue.getValue(), 6);
    p.parameterChanged ("settings_modsrc2", 1.0f);
    EXPECT_TRUE (p.clearModWheelPending);
    EXPECT_EQ ((int) p.changeCounterValue.getValue(), 7);

    p.changeCounterValue = 8999;
    p.parameterChanged ("settings_modsrc2", 0.0f);
    EXPECT_EQ ((int) p.changeCounterValue.getValue(), 0);
}

TEST_F (RoutingTest, EveryChangeStartsTheFollowUpsUnlessAStateIsLoading)
{
    p.parameterChanged ("no_such_parameter", 1.0f);
    EXPECT_TRUE (p.isTimerRunning (2));
    EXPECT_TRUE (p.isTimerRunning (4));

    p.stopTimer (2);
    p.stopTimer (4);
    p.stateLoading = true;
    setParam ("synth_mastervol", 0.3f);
    EXPECT_FALSE (p.isTimerRunning (2));
    EXPECT_FALSE (p.isTimerRunning (4));
}

TEST_F (RoutingTest, ChangesFromOtherThreadsReachTheTimersThroughTheMessageThread)
{
    p.stopTimer (2);
    p.stopTimer (4);

    std::thread automation ([this]
    {
        p.parameterChanged ("synth_mastervol", 0.7f);
        p.parameterChanged ("settings_modsrc1", 1.0f);
    });
    automation.join();

    const int counterBefore = (int) p.changeCounterValue.getValue();
    EXPECT_FALSE (p.isTimerRunning (2));     // nothing touched timers or values off the message thread
    EXPECT_TRUE (p.clearPressurePending);

    pumpMessages (25);
    EXPECT_TRUE (p.isTimerRunning (2));
    EXPECT_TRUE (p.isTimerRunning (4));
    EXPECT_EQ ((int) p.changeCounterValue.getValue(), (counterBefore + 1) % 9000);
}

TEST_F (RoutingTest, NonFiniteValuesArriveAsTheRowDefault)
{
    p.parameterChanged ("synth_voicenumb", std::numeric_limits<float>::quiet_NaN());
    p.parameterChanged ("byp_audiofx", std::numeric_limits<float>::infinity());
    EXPECT_FALSE (p.fxRackEngine.bypassed);   // the default (0), not +inf
}

TEST_F (RoutingTest, PolarityQueries)
{
    EXPECT_FALSE (p.getModSrcPolarity (-1));
    EXPECT_FALSE (p.getModSrcPolarity (23));
    EXPECT_FALSE (p.getCurModUniBiState ("LFO3"));
    EXPECT_TRUE (p.getModSrcPolarity (0));      // pitch bend
    EXPECT_FALSE (p.getModSrcPolarity (1));     // mod wheel
    EXPECT_TRUE (p.getModSrcPolarity (19));     // macro 2
    EXPECT_FALSE (p.getModSrcPolarity (21));    // macro 4

    setParam ("lfo1_bipolar", 1.0f);
    EXPECT_TRUE (p.getModSrcPolarity (7));
    EXPECT_TRUE (p.getCurModUniBiState ("LFO1"));
    setParam ("lfo1_bipolar", 0.0f);
    EXPECT_FALSE (p.getModSrcPolarity (7));
    EXPECT_FALSE (p.getCurModUniBiState ("LFO1"));
}

TEST_F (RoutingTest, MidiFxOrderReachesTheEngineValue)
{
    p.midiFxTree.setProperty ("midifx_order", "MIDIFX:11 81", nullptr);
    EXPECT_TRUE (p.isTimerRunning (0));
    // The timer's next tick copies it; a loaded machine (or a sanitizer build) may be late.
    for (int waited = 0; waited < 3000 && p.midiFxValue.toString() != "MIDIFX:11 81"; waited += 20)
        pumpMessages (20);
    EXPECT_EQ (p.midiFxValue.toString(), "MIDIFX:11 81");
}

TEST_F (RoutingTest, EffectModelsOwnExactlyTheirFamilies)
{
    EXPECT_TRUE (p.fxLofiData.ids.contains ("fx_lofi_bit"));
    EXPECT_FALSE (p.fxLofiData.ids.contains ("fx_lofidelay_onoff"));
    EXPECT_TRUE (p.fxCombData.ids.contains ("fx_comb_onoff"));
    EXPECT_FALSE (p.fxCombData.ids.contains ("fx_dualcomb_onoff"));
    EXPECT_TRUE (p.fxDelayData.ids.contains ("fx_delay_mix_exp"));
    EXPECT_TRUE (p.midiFxArpData.ids.contains ("fx_arpunit2_stepmod32"));
    EXPECT_EQ (p.fxPitchVerbData.ids.size(), 46);
    EXPECT_EQ (p.midiFxArpData.ids[0], "fx_arp_onoff");
}
} // namespace

namespace
{
TEST (RoutingCoverage, EveryRowHasOneOwnerExceptTheProcessorsAndTheEditorsOwn)
{
    VantorAudioProcessor p;
    const std::vector<const juce::StringArray*> lists {
        &p.synthGlobalData.ids, &p.oscData.ids, &p.filterData.ids, &p.envData.ids, &p.lfoData.ids,
        &p.stepSeqData.ids, &p.sahData.ids, &p.mathData.ids, &p.macroData.ids,
        &p.midiFxOctData.ids, &p.midiFxHarmonizerData.ids, &p.midiFxNoteChanceData.ids, &p.midiFxNoteEchoData.ids,
        &p.midiFxScaleData.ids, &p.midiFxTranspData.ids, &p.midiFxVeloData.ids, &p.midiFxArpData.ids,
        &p.fxCompData.ids, &p.fxSvfData.ids, &p.eqData.ids, &p.fxFormantData.ids, &p.fxFshiftData.ids,
        &p.fxGshiftData.ids, &p.fxLofiData.ids, &p.fxClipData.ids, &p.fxPhaserData.ids, &p.fxChorusData.ids,
        &p.fxFlangerData.ids, &p.fxTrePanData.ids, &p.fxCombData.ids, &p.fxDualCombData.ids,
        &p.fxEnvShaperData.ids, &p.fxDelayData.ids, &p.fxRevDelayData.ids, &p.fxModDelayData.ids,
        &p.fxReverbData.ids, &p.fxPitchVerbData.ids, &p.fxLofiDelayData.ids, &p.fxOdDistData.ids,
        &p.fxGrainDelayData.ids, &p.fxUtilData.ids, &p.fxGateData.ids,
    };

    juce::StringArray unowned, shared;
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        const auto id = p.profile.getParamID (i);
        int owners = 0;
        for (auto* ids : lists)
            owners += ids->contains (id) ? 1 : 0;
        if (owners == 0) unowned.add (id);
        if (owners > 1)  shared.add (id);
    }

    // The unit modes are kept by the global model, which comes first in the routing order;
    // the step-sequencer model lists them too but never receives them.
    EXPECT_EQ (shared, juce::StringArray ({ "stepseqmenv1_mode", "stepseqmenv2_mode", "stepseqmenv3_mode" }));

    // Editor-only rows (the arpeggiator's layer and page buttons among them), the envelope
    // loop and type rows, the scope unit, the two rack bypasses the processor handles itself,
    // and the placeholder row.
    const juce::StringArray expectedUnowned {
        "envdispmode", "synth_master_mastermathmacro", "bottomwndw_sel", "fx_arp_layer", "fx_arpunit1_tab",
        "fx_arpunit2_tab", "fx_scope_onoff", "fx_scope_zoom",
        "byp_midifx", "byp_audiofx", "synth_ampenv_loop", "synth_modenv1_loop", "synth_modenv2_loop",
        "synth_modenv3_loop", "synth_ampenv_type", "synth_modenv1_type", "synth_modenv2_type",
        "synth_modenv3_type", "dummy" };
    EXPECT_EQ (unowned, expectedUnowned) << unowned.joinIntoString (" ");
}
} // namespace
