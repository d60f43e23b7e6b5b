#include "plugin/PluginProcessor.h"
#include "plugin/PluginEditor.h"
#include "synth/VantorSound.h"
#include "synth/VantorVoice.h"

#include <cmath>

namespace
{
constexpr int userWaveLength = 2049;     // 2,048 samples and a guard copy of the first

// Processor timer ids.
enum TimerId
{
    midiFxOrderTimer = 0,
    tweakTimer = 2,
    undoTimer = 4,
    startupTimer = 10,
    modDisplayPollTimer = 12,
    modDisplayStartTimer = 14,
    followUpPollTimer = 23       // picks up follow-ups requested off the message thread
};

template <typename Model>
auto offerTo (Model& model)
{
    return [&model] (const juce::String& id, float value) { return model.isContain (id, value); };
}

/** An audio block of `channels` x `samples` floats in fresh zeroed heap storage. */
juce::dsp::AudioBlock<float> allocateBlock (juce::HeapBlock<char>& storage, size_t channels, size_t samples)
{
    return juce::dsp::AudioBlock<float> (storage, channels, samples).clear();
}
} // namespace

VantorAudioProcessor::VantorAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      ZuParamBase (static_cast<juce::AudioProcessor&> (*this)),
      mtsClient (MTS_RegisterClient()),
      fxRackEngine (fxChainData, fxCompData, fxSvfData, eqData, fxFormantData, fxFshiftData, fxGshiftData,
                    fxLofiData, fxClipData, fxPhaserData, fxChorusData, fxFlangerData, fxTrePanData, fxCombData,
                    fxDualCombData, fxEnvShaperData, fxDelayData, fxRevDelayData, fxModDelayData, fxReverbData,
                    fxPitchVerbData, fxLofiDelayData, fxOdDistData, fxGrainDelayData, fxUtilData, fxGateData, scope),
      synth (synthGlobalData, fxChainData, oscData, filterData, lfoData, stepSeqData, sahData, macroData, fxRackEngine),
      midiFxScaleData (scaleTree),
      midiFxEngine (synthGlobalData, midiFxOctData, midiFxHarmonizerData, midiFxNoteChanceData, midiFxNoteEchoData,
                    midiFxScaleData, midiFxTranspData, midiFxVeloData, midiFxArpData, midiFxValue, mtsClient)
{
    waveImportBuffer.setSize (4, 2048, false, false, true);

    changeCounterValue = -1;
    processSpec = { 1000.0, 8, 0 };

    // The scope renders at the OS default priority; JUCE sets a thread's priority only
    // when it starts it.
    scopeThread.startThread (juce::Thread::Priority::normal);
    scope.setNumChannels (1);

    // Multi-point envelope tree: three units of two default points each.
    mpenvMasterTree = juce::ValueTree ("mpenv_master");
    for (int u = 1; u <= 3; ++u)
    {
        juce::ValueTree unit ("mpenv_unit" + juce::String (u));
        const float xs[] = { -0.001461988314986229f, 0.9809941649436951f };
        for (int p = 0; p < 2; ++p)
        {
            juce::ValueTree point ("point1");
            point.setProperty ("xfactor", (double) xs[p], nullptr);
            point.setProperty ("yfactor", (double) 0.9057971239089966f, nullptr);
            point.setProperty ("breakflag", true, nullptr);
            point.setProperty ("ptype", p, nullptr);
            unit.addChild (point, p, nullptr);
        }
        mpenvMasterTree.addChild (unit, u - 1, nullptr);
    }

    // Arpeggiator step tree: three units of 32 steps with four empty note lanes.
    arpMasterTree = juce::ValueTree ("arp_master");
    for (int u = 1; u <= 3; ++u)
    {
        juce::ValueTree unit ("arp_unit" + juce::String (u));
        for (int s = 1; s <= 32; ++s)
        {
            juce::ValueTree step ("step" + juce::String (s));
            for (int lane = 1; lane <= 4; ++lane)
                step.setProperty ("note" + juce::String (lane), 0, nullptr);
            unit.addChild (step, s - 1, nullptr);
        }
        arpMasterTree.addChild (unit, u - 1, nullptr);
    }

    routingTable = buildRoutingTable();
    createParamMap();

    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new VantorVoice (i, synth, synthGlobalData, oscData, filterData, envData, lfoData,
                                         stepSeqData, sahData, mathData, mtsClient));

    synth.addSound (new VantorSound());

    paramsReady = false;
    preparePlugin();
    paramsReady = true;

    getSettingFile();

    noteIdKeys.clear();
    noteHandler.midiChannel = 1;

    midiFxTree.addListener (this);

    pitchWheelQueue.clear();
    modWheelQueue.clear();

    startTimer (modDisplayStartTimer, 1000);
    startTimer (startupTimer, 2000);
    startTimer (followUpPollTimer, 10);

    for (int k = 0; k < 4; ++k)
    {
        userWaveBlocks[(size_t) k] = allocateBlock (userWaveStorage[(size_t) k], (size_t) userWaveLevels, userWaveLength);
        oscData.userWaveUnits[(size_t) k] = userWaveBlocks[(size_t) k];
    }
}

VantorAudioProcessor::~VantorAudioProcessor()
{
    MTS_DeregisterClient (mtsClient);
    mtsClient = nullptr;

    updateAndSaveSettingFile();

    for (int id = 0; id <= 14; ++id)
        stopTimer (id);
    stopTimer (followUpPollTimer);

    midiFxTree.removeListener (this);
}

std::vector<VantorAudioProcessor::ModelRoute> VantorAudioProcessor::buildRoutingTable()
{
    std::vector<ModelRoute> table;
    auto add = [&table] (auto& model)
    {
        table.push_back ({ [&model] { model.createParamMap(); }, offerTo (model) });
    };

    add (synthGlobalData); add (oscData); add (filterData); add (envData); add (lfoData);
    add (stepSeqData); add (sahData); add (mathData); add (macroData);

    add (midiFxOctData); add (midiFxHarmonizerData); add (midiFxNoteChanceData); add (midiFxNoteEchoData);
    add (midiFxScaleData); add (midiFxTranspData); add (midiFxVeloData); add (midiFxArpData);

    add (fxCompData); add (fxSvfData); add (eqData); add (fxFormantData); add (fxFshiftData); add (fxGshiftData);
    add (fxLofiData); add (fxClipData); add (fxPhaserData); add (fxChorusData); add (fxFlangerData);
    add (fxTrePanData); add (fxCombData); add (fxDualCombData); add (fxEnvShaperData); add (fxDelayData);
    add (fxRevDelayData); add (fxModDelayData); add (fxReverbData); add (fxPitchVerbData); add (fxLofiDelayData);
    add (fxOdDistData); add (fxGrainDelayData); add (fxUtilData); add (fxGateData);

    jassert (table.size() == 42);
    return table;
}

void VantorAudioProcessor::createParamMap()
{
    for (auto& route : routingTable)
        route.createParamMap();
}

void VantorAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    // A host may send anything through the normalised interface; a non-finite value never
    // reaches a data model: it counts as the row's default.
    if (! std::isfinite (value))
    {
        const int index = profile.getParamIndexFromString (id);
        value = index >= 0 ? profile.getDefVal (index) : 0.0f;
    }

    // The first model that owns the ID takes the value; no later model sees it.
    size_t owner = 0;
    while (owner < routingTable.size() && ! routingTable[owner].offer (id, value))
        ++owner;

    bool bumpCounter = false;

    if (owner == 0)   // SynthGlobalData
    {
        if (id == "synth_voicenumb" || id == "synth_voicemode")
            voiceStatePending = true;
        else if (id == "settings_modsrc1" || id == "settings_modsrc2")
        {
            (id == "settings_modsrc1" ? clearPressurePending : clearModWheelPending) = true;
            bumpCounter = true;
        }
    }
    else if (owner == routingTable.size())
    {
        if (id == "byp_audiofx")
        {
            fxRackEngine.bypassed = value > 0.5f;
            if (value > 0.5f)
                fxRackEngine.resetRequest = true;
        }
        else if (id == "byp_midifx")
        {
            midiFxEngine.bypassed = value > 0.5f;
            if (value > 0.5f)
                midiFxEngine.flushRequest = true;
        }
    }

    requestChangeFollowUps (bumpCounter);
}

void VantorAudioProcessor::requestChangeFollowUps (bool bumpCounter)
{
    const bool wantTimers = ! stateLoading && paramsReady;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (bumpCounter)
            bumpChangeCounter();

        if (wantTimers)
        {
            startTimer (tweakTimer, 300);
            startTimer (undoTimer, 30);
        }
        return;
    }

    if (bumpCounter)
        pendingCounterBumps.fetch_add (1, std::memory_order_release);

    if (wantTimers)
        followUpRequest.store (true, std::memory_order_release);
}

void VantorAudioProcessor::bumpChangeCounter()
{
    changeCounterValue = (changeCounterValue.toString().getIntValue() + 1) % 9000;
}

bool VantorAudioProcessor::getCurModUniBiState (juce::String name)
{
    static const std::pair<const char*, const char*> switches[] = {
        { "LFO1", "lfo1_bipolar" }, { "LFO2", "lfo2_bipolar" }, { "SAH", "sah_bipolar" },
        { "SEQMENV1", "stepseqmenv1_bipolar" }, { "SEQMENV2", "stepseqmenv2_bipolar" }, { "SEQMENV3", "stepseqmenv3_bipolar" },
    };

    for (auto [modulator, paramId] : switches)
    {
        if (name == modulator)
        {
            float v = 0.0f;
            getValueFromValueTree (v, profile.getParamIndexFromString (paramId));
            return v > 0.0f;
        }
    }
    return false;
}

bool VantorAudioProcessor::getModSrcPolarity (int slot)
{
    auto switchOn = [this] (const char* paramId)
    {
        float v = 0.0f;
        getValueFromValueTree (v, profile.getParamIndexFromString (paramId));
        return v > 0.5f;
    };

    switch (slot)
    {
        case 0: case 4: case 5: case 6:  return true;                  // PB, KT, A, R
        case 7:  return switchOn ("lfo1_bipolar");
        case 8:  return switchOn ("lfo2_bipolar");
        case 9:  return switchOn ("sah_bipolar");
        case 10: return switchOn ("stepseqmenv1_bipolar");
        case 11: return switchOn ("stepseqmenv2_bipolar");
        case 12: return switchOn ("stepseqmenv3_bipolar");
        case 17: case 18: case 19: case 20: return true;              // MATH1-2, MACRO1-2
        default: return false;                                         // MW, PS, V, ENV1-4, MACRO3-4, none
    }
}

void VantorAudioProcessor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    static const juce::Identifier scaleMapId ("scale_map"), midiFxOrderId ("midifx_order");

    if (property == scaleMapId)
        midiFxScaleData.setNewScaleWithString (scaleTree.getProperty (scaleMapId).toString());
    else if (property == midiFxOrderId && midiFxTree.hasProperty (midiFxOrderId))
        startTimer (midiFxOrderTimer, 10);
}

void VantorAudioProcessor::setPresetName (juce::String name)
{
    PluginSettingState::setPresetName (name);
}

juce::String VantorAudioProcessor::getPresetName() const
{
    return PluginSettingState::getPresetName();
}

void VantorAudioProcessor::setCurPresetPath (juce::String path)
{
    PluginSettingState::setCurPresetPath (path);
}

void VantorAudioProcessor::initPresetName()
{
    setPresetName ("Init");
}

void VantorAudioProcessor::timerCallback (int timerID)
{
    if (timerID != modDisplayPollTimer && timerID != followUpPollTimer)
        stopTimer (timerID);

    switch (timerID)
    {
        case midiFxOrderTimer:
            midiFxValue = midiFxTree.getProperty ("midifx_order");
            break;

        case followUpPollTimer:
            for (int bumps = pendingCounterBumps.exchange (0, std::memory_order_acquire); bumps > 0; --bumps)
                bumpChangeCounter();

            if (followUpRequest.exchange (false, std::memory_order_acquire))
            {
                startTimer (tweakTimer, 300);
                startTimer (undoTimer, 30);
            }
            break;

        case undoTimer:
            setNewTransaction();
            break;

        case startupTimer:
            startupPhase = false;
            break;

        case modDisplayStartTimer:
            modDisplayValue = ! (bool) modDisplayValue.getValue();
            startTimer (modDisplayPollTimer, 100);
            break;

        case modDisplayPollTimer:
        {
            // Every change flag is consumed, so one redraw answers all of them.
            const bool stepSeqChanged = stepSeqData.modDisplayChanged.exchange (false);
            const bool sahChanged = sahData.modDisplayChanged.exchange (false);

            if (modDisplayRequest || stepSeqChanged || sahChanged)
            {
                modDisplayRequest = false;
                modDisplayValue = ! (bool) modDisplayValue.getValue();
            }
            break;
        }

        default:
            break;
    }
}

void VantorAudioProcessor::updateVoiceState()
{
    const juce::ScopedLock sl (processLock);
    voiceStatePending = false;

    float count = 0.0f, mode = 0.0f;
    getValueFromValueTree (count, profile.getParamIndexFromString ("synth_voicenumb"));
    getValueFromValueTree (mode, profile.getParamIndexFromString ("synth_voicemode"));

    synth.voicePoolSize = juce::jlimit (1, numVoices, (int) count + 2 + 4);
    synth.setVoiceMode ((int) mode);
}

void VantorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    if (sampleRate == processSpec.sampleRate && (juce::uint32) samplesPerBlock == processSpec.maximumBlockSize)
        return;

    const juce::ScopedLock sl (processLock);

    processSpec = { sampleRate, (juce::uint32) samplesPerBlock, 2 };

    globalModBlock = allocateBlock (globalModStorage, 11, (size_t) samplesPerBlock);
    constSrcBlock  = allocateBlock (constSrcStorage, 1, 7);
    fxModBlock     = allocateBlock (fxModStorage, 16, (size_t) samplesPerBlock);

    fxRackEngine.prepare (processSpec);
    synth.prepare (processSpec);
    midiFxEngine.prepare (processSpec);

    for (auto& g : presetFadeGains)
    {
        g.reset (sampleRate, 0.08);
        g.setCurrentAndTargetValue (1.0f);
    }
}

void VantorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (voiceStatePending)
        updateVoiceState();

    const juce::ScopedLock sl (processLock);

    if (buffer.getNumChannels() != 2)
        return;

    waveTableBuilder.rebuildChangedTables (waveImportBuffer);

    buffer.clear();

    // Nothing sounds yet, and nothing is passed back to the host unless MIDI output is on.
    midi.clear();
}

juce::AudioProcessorEditor* VantorAudioProcessor::createEditor()
{
    return new VantorAudioProcessorEditor (*this, keyboardState, oscData, filterData, lfoData, stepSeqData, sahData,
                                           mathData, modDisplayValue, changeCounterValue, editorValue, synthGlobalData,
                                           mpenvMasterTree, midiFxOctData, midiFxHarmonizerData, midiFxNoteChanceData,
                                           midiFxNoteEchoData, midiFxScaleData, midiFxTranspData, midiFxVeloData,
                                           midiFxArpData, fxChainData, fxCompData, fxSvfData, eqData, fxFormantData,
                                           fxFshiftData, fxGshiftData, fxLofiData, fxClipData, fxPhaserData, fxChorusData,
                                           fxFlangerData, fxTrePanData, fxCombData, fxDualCombData, fxEnvShaperData,
                                           fxDelayData, fxRevDelayData, fxModDelayData, fxReverbData, fxLofiDelayData,
                                           fxOdDistData, fxGrainDelayData, fxUtilData, fxGateData, scope, fxRackTree,
                                           arpMasterTree, presetInfo, uiStateTree, presetNamePathTree, vecBookmarks,
                                           defaultAuthorValue, presetDataBase);
}

void VantorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The full state document comes with the state subsystem; for now the parameter state.
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VantorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (stateType))
            for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
                if (auto* child = xml->getChildByAttribute ("id", paramIds[i]))
                    setValueToValueTree (i, (float) child->getDoubleAttribute ("value", profile.getDefVal (i)));
}

bool VantorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantorAudioProcessor();
}
