// Parameter routing: from one parameterChanged call to the data model, the processor's own
// flags and the deferred follow-ups (tweak mark and undo transaction).
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "tests/MessageLoopUntil.h"

#include <thread>

namespace
{
struct RoutingTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;

    void setParam (const char* id, float plain) { p.setValueToValueTree (p.profile.getParamIndexFromString (id), plain); }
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

    // The message-thread poll takes the changes over. It is called here rather than waited for:
    // the 30 ms timer it starts may already have run and stopped by the time a loaded machine
    // returns from a pump.
    constexpr int followUpPollTimer = 23;
    p.timerCallback (followUpPollTimer);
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
    vantor::test::pumpUntil ([this] { return p.midiFxValue.toString() == "MIDIFX:11 81"; });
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
struct RoutedModel
{
    const void* object;
    const juce::StringArray* ids;
};

template <typename... Models>
std::vector<RoutedModel> listOf (const Models&... models)
{
    return { RoutedModel { &models, &models.ids }... };
}

/** The data models in the order the listener offers them an ID, written out independently
    of the processor's own list. */
std::vector<RoutedModel> routingOrder (const VantorAudioProcessor& p)
{
    return listOf (p.synthGlobalData, p.oscData, p.filterData, p.envData, p.lfoData, p.stepSeqData, p.sahData,
                   p.mathData, p.macroData,
                   p.midiFxOctData, p.midiFxHarmonizerData, p.midiFxNoteChanceData, p.midiFxNoteEchoData,
                   p.midiFxScaleData, p.midiFxTranspData, p.midiFxVeloData, p.midiFxArpData,
                   p.fxCompData, p.fxSvfData, p.eqData, p.fxFormantData, p.fxFshiftData, p.fxGshiftData,
                   p.fxLofiData, p.fxClipData, p.fxPhaserData, p.fxChorusData, p.fxFlangerData, p.fxTrePanData,
                   p.fxCombData, p.fxDualCombData, p.fxEnvShaperData, p.fxDelayData, p.fxRevDelayData,
                   p.fxModDelayData, p.fxReverbData, p.fxPitchVerbData, p.fxLofiDelayData, p.fxOdDistData,
                   p.fxGrainDelayData, p.fxUtilData, p.fxGateData);
}

TEST (RoutingByIndex, EveryParameterGoesWhereTheWalkOverTheIdListsSendsIt)
{
    VantorAudioProcessor p;
    const auto lists = routingOrder (p);
    const auto& router = p.getParamRouter();
    ASSERT_EQ (router.getNumModels(), (int) lists.size());

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        const auto id = p.profile.getParamID (i);

        // The walk: the first model whose list holds the ID, and the ID's first place there
        // (where the model's store by ID lands).
        const RoutedModel* owner = nullptr;
        int ownerOrder = -1, position = -1;
        for (size_t m = 0; m < lists.size() && owner == nullptr; ++m)
            if ((position = lists[m].ids->indexOf (id)) >= 0)
                owner = &lists[m], ownerOrder = (int) m;

        const auto& route = router.routeAt (i);
        EXPECT_EQ (route.owner, ownerOrder) << id;
        EXPECT_EQ (route.model, owner != nullptr ? owner->object : nullptr) << id;
        EXPECT_EQ (route.position, owner != nullptr ? position : -1) << id;
        EXPECT_EQ (route.paramIndex, p.profile.getParamIndexFromString (id)) << id;

        // A host change carries the parameter's own ID string; any other copy of the text
        // finds the same route.
        auto* param = dynamic_cast<juce::AudioProcessorParameterWithID*> (p.parameters.getParameter (id));
        ASSERT_NE (param, nullptr) << id;
        EXPECT_EQ (&router.routeOf (param->paramID), &route) << id;
        const auto& byText = router.routeOf (juce::String (id.toRawUTF8()));
        EXPECT_EQ (byText.model, route.model) << id;
        EXPECT_EQ (byText.position, route.position) << id;
    }

    EXPECT_EQ (router.routeOf ("no_such_parameter").store, nullptr);
    EXPECT_EQ (router.routeAt (Vantor_ParamProfile::numParams).store, nullptr);
}

TEST (RoutingCoverage, EveryRowHasOneOwnerExceptTheProcessorsAndTheEditorsOwn)
{
    VantorAudioProcessor p;
    const auto lists = routingOrder (p);

    juce::StringArray unowned, shared;
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        const auto id = p.profile.getParamID (i);
        int owners = 0;
        for (auto& model : lists)
            owners += model.ids->contains (id) ? 1 : 0;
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
