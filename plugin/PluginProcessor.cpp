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
    tweakTimer = 2,
    undoTimer = 4,
    startupTimer = 10,
    modDisplayPollTimer = 12,
    modDisplayStartTimer = 14
};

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

    midiFxTree.removeListener (this);
}

void VantorAudioProcessor::createParamMap()
{
    synthGlobalData.createParamMap();
    oscData.createParamMap();
    filterData.createParamMap();
    envData.createParamMap();
    lfoData.createParamMap();
    stepSeqData.createParamMap();
    sahData.createParamMap();
    mathData.createParamMap();
    macroData.createParamMap();

    for (auto* m : std::initializer_list<MidiFxDataModelBase*> { &midiFxOctData, &midiFxHarmonizerData, &midiFxNoteChanceData,
                                                                 &midiFxNoteEchoData, &midiFxScaleData, &midiFxTranspData,
                                                                 &midiFxVeloData, &midiFxArpData })
        m->createParamMap();

    for (auto* m : std::initializer_list<FxDataModelBase*> { &fxCompData, &fxSvfData, &eqData, &fxFormantData, &fxFshiftData,
                                                             &fxGshiftData, &fxLofiData, &fxClipData, &fxPhaserData,
                                                             &fxChorusData, &fxFlangerData, &fxTrePanData, &fxCombData,
                                                             &fxDualCombData, &fxEnvShaperData, &fxDelayData, &fxRevDelayData,
                                                             &fxModDelayData, &fxReverbData, &fxPitchVerbData, &fxLofiDelayData,
                                                             &fxOdDistData, &fxGrainDelayData, &fxUtilData, &fxGateData })
        m->createParamMap();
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

    // Synth models: the processor tests ownership on the lists itself.
    auto ownedBy = [&id] (const juce::StringArray& ids) { return ids.contains (id); };

    bool taken = false;
    if (ownedBy (synthGlobalData.ids))
    {
        synthGlobalData.setParamVal (id, value);
        taken = true;

        if (id == "synth_voicenumb" || id == "synth_voicemode")
            voiceStatePending = true;
        else if (id == "settings_modsrc1" || id == "settings_modsrc2")
        {
            (id == "settings_modsrc1" ? clearPressurePending : clearModWheelPending) = true;
            changeCounterValue = (changeCounterValue.toString().getIntValue() + 1) % 9000;
        }
    }
    else if (ownedBy (oscData.ids))        { oscData.setParamVal (id, value); taken = true; }
    else if (ownedBy (filterData.ids))     { filterData.setParamVal (id, value); taken = true; }
    else if (ownedBy (envData.ids))        { envData.setParamVal (id, value); taken = true; }
    else if (ownedBy (lfoData.ids))        { lfoData.setParamVal (id, value); taken = true; }
    else if (ownedBy (stepSeqData.ids))    { stepSeqData.setParamVal (id, value); taken = true; }
    else if (ownedBy (sahData.ids))        { sahData.setParamVal (id, value); taken = true; }
    else
    {
        taken = mathData.isContain (id, value) || macroData.isContain (id, value);

        for (auto* m : std::initializer_list<MidiFxDataModelBase*> { &midiFxOctData, &midiFxHarmonizerData, &midiFxNoteChanceData,
                                                                     &midiFxNoteEchoData, &midiFxScaleData, &midiFxTranspData,
                                                                     &midiFxVeloData, &midiFxArpData })
            taken = taken || m->isContain (id, value);

        for (auto* m : std::initializer_list<FxDataModelBase*> { &fxCompData, &fxSvfData, &eqData, &fxFormantData, &fxFshiftData,
                                                                 &fxGshiftData, &fxLofiData, &fxClipData, &fxPhaserData,
                                                                 &fxChorusData, &fxFlangerData, &fxTrePanData, &fxCombData,
                                                                 &fxDualCombData, &fxEnvShaperData, &fxDelayData, &fxRevDelayData,
                                                                 &fxModDelayData, &fxReverbData, &fxPitchVerbData, &fxLofiDelayData,
                                                                 &fxOdDistData, &fxGrainDelayData, &fxUtilData, &fxGateData })
            taken = taken || m->isContain (id, value);
    }

    if (! taken)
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

    if (! stateLoading && paramsReady)
    {
        startTimer (tweakTimer, 300);
        startTimer (undoTimer, 30);
    }
}

void VantorAudioProcessor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) {}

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
    if (timerID != modDisplayPollTimer)
        stopTimer (timerID);

    switch (timerID)
    {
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
            if (modDisplayRequest)
            {
                modDisplayRequest = false;
                modDisplayValue = ! (bool) modDisplayValue.getValue();
            }
            break;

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
