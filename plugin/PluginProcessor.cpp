#include "plugin/PluginProcessor.h"
#include "dsp/BlockLoops.h"
#include "gui/fx/TriggeredScope.h"
#include "midifx/ZuMidiFX_VeloEngine.h"
#include "model/ZuTextGuard.h"
#include "model/ZuXmlGuard.h"
#include "plugin/HostReportMute.h"
#include "plugin/MusicianLoadReport.h"
#include "plugin/StateDigest.h"
#include "plugin/PluginEditor.h"
#include "plugin/StateAttributeList.h"
#include "synth/VantorSound.h"
#include "synth/VantorVoice.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int userWaveLength = 2049;     // 2,048 samples and a guard copy of the first
constexpr double initialHostBpm = 5.123456789;   // matches no host tempo, so the first one counts
constexpr int maxNoteId = 16382;         // note ids run 1..16,382, then 0
constexpr int maxDeferredEvents = 1024;  // events of skipped blocks kept besides note-offs
constexpr int presetRestoreDelayMs = 60; // a preset load restores this long after it was asked for
// The largest block the engine prepares for: a host's block size past it (a mistake, up to two
// billion) would ask for gigabytes; longer blocks are rendered in stretches of this many.
constexpr int maxPreparedBlockSize = 1 << 15;

// Processor timer ids.
enum TimerId
{
    midiFxOrderTimer = 0,
    tweakTimer = 2,
    undoTimer = 4,
    presetRestoreTimer = 6,
    presetFadeInTimer = 7,
    startupTimer = 10,
    modDisplayPollTimer = 12,
    wheelDisplayTimer = 13,
    modDisplayStartTimer = 14,
    noteResetTimer = 15,
    learnTimeoutTimer = 17,
    learnedCcTimer = 18,
    learnSaveTimer = 19,
    undoButtonsTimer = 20,
    undoClearTimer = 21,
    followUpPollTimer = 23,      // picks up follow-ups requested off the message thread
    outsideEditPollTimer = 24,   // tells the host of edits outside the parameters
    loadSettleTimer = 25         // the initial sound has been set and the editor has shown it
};

/** The processors of this process, for the guard in front of the host's calls, which knows an
    instance only by the framework's client (each processor's play head). */
struct LiveProcessors
{
    std::mutex lock;   // a leaf: held only to add, remove or find
    std::vector<VantorAudioProcessor*> all;

    static LiveProcessors& get()
    {
        static LiveProcessors live;
        return live;
    }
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
      fxRackEngine (fxChainData,
                    { fxCompData, fxSvfData, eqData, fxFormantData, fxFshiftData, fxGshiftData, fxLofiData, fxClipData,
                      fxPhaserData, fxChorusData, fxFlangerData, fxTrePanData, fxCombData, fxDualCombData,
                      fxEnvShaperData, fxDelayData, fxRevDelayData, fxModDelayData, fxReverbData, fxPitchVerbData,
                      fxLofiDelayData, fxOdDistData, fxGrainDelayData, fxUtilData, fxGateData, scopeSamples }),
      synth (synthGlobalData, fxChainData, oscData, filterData, lfoData, stepSeqData, sahData, macroData, fxRackEngine),
      midiFxScaleData (scaleTree),
      scopeDisplay (std::make_unique<TriggeredScope> (scopeSamples, &scopeThread)),
      scope (*scopeDisplay),
      midiFxEngine (synthGlobalData,
                    { midiFxOctData, midiFxHarmonizerData, midiFxNoteChanceData, midiFxNoteEchoData, midiFxScaleData,
                      midiFxTranspData, midiFxVeloData, midiFxArpData },
                    midiFxValue, mtsClient)
{
    waveImportBuffer.setSize (4, 2048, false, false, true);

    changeCounterValue = -1;
    processSpec = { 1000.0, 8, 0 };

    // The scope's render thread starts when the scope shows in an editor and stops when it
    // hides: with no editor open nothing draws what nobody sees, and no render outlives the
    // processor's owner.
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

    registerRoutingModels();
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

    // Room for everything the block path grows, so that playing never allocates.
    noteEvents.reserve (maxNoteEvents);
    noteIdKeys.reserve (maxHeldKeys);
    noteHandler.soundingNotes.reserve (maxSoundingNotes);

    midiFxTree.addListener (this);

    pitchWheelQueue.clear();
    modWheelQueue.clear();
    learnedCcQueue.clear();

    startTimer (modDisplayStartTimer, 1000);
    startTimer (startupTimer, 2000);
    startTimer (followUpPollTimer, 10);
    startTimer (outsideEditPollTimer, 250);

    for (int k = 0; k < 4; ++k)
    {
        userWaveBlocks[(size_t) k] = allocateBlock (userWaveStorage[(size_t) k], (size_t) userWaveLevels, userWaveLength);
        oscData.userWaveUnits[(size_t) k] = userWaveBlocks[(size_t) k];
    }

    // What the host has of the instance so far: it learns of edits made from here on.
    if (juce::MessageManager::existsAndIsCurrentThread())
        outsideParametersHeard (outsideParametersDigest());

    auto& live = LiveProcessors::get();
    const std::lock_guard<std::mutex> lock (live.lock);
    live.all.push_back (this);
}

VantorAudioProcessor::~VantorAudioProcessor()
{
    {
        auto& live = LiveProcessors::get();
        const std::lock_guard<std::mutex> lock (live.lock);
        live.all.erase (std::remove (live.all.begin(), live.all.end(), this), live.all.end());
    }

    // Destroyed off the message thread, the instance keeps that thread parked until its
    // parameter tree is gone, so no timer or asynchronous update of it runs meanwhile.
    holdMessageThreadForTeardown();

    MTS_DeregisterClient (mtsClient);
    mtsClient = nullptr;

    updateAndSaveSettingFile();

    // Every numbered timer stops before any member goes, so no callback meets a half-destroyed
    // processor.
    for (int id = 0; id <= loadSettleTimer; ++id)
        stopTimer (id);

    midiFxTree.removeListener (this);
}

void VantorAudioProcessor::registerRoutingModels()
{
    auto& r = paramRouter;

    r.addModel (synthGlobalData); r.addModel (oscData); r.addModel (filterData); r.addModel (envData);
    r.addModel (lfoData); r.addModel (stepSeqData); r.addModel (sahData); r.addModel (mathData); r.addModel (macroData);

    r.addModel (midiFxOctData); r.addModel (midiFxHarmonizerData); r.addModel (midiFxNoteChanceData);
    r.addModel (midiFxNoteEchoData); r.addModel (midiFxScaleData); r.addModel (midiFxTranspData);
    r.addModel (midiFxVeloData); r.addModel (midiFxArpData);

    r.addModel (fxCompData); r.addModel (fxSvfData); r.addModel (eqData); r.addModel (fxFormantData);
    r.addModel (fxFshiftData); r.addModel (fxGshiftData); r.addModel (fxLofiData); r.addModel (fxClipData);
    r.addModel (fxPhaserData); r.addModel (fxChorusData); r.addModel (fxFlangerData); r.addModel (fxTrePanData);
    r.addModel (fxCombData); r.addModel (fxDualCombData); r.addModel (fxEnvShaperData); r.addModel (fxDelayData);
    r.addModel (fxRevDelayData); r.addModel (fxModDelayData); r.addModel (fxReverbData); r.addModel (fxPitchVerbData);
    r.addModel (fxLofiDelayData); r.addModel (fxOdDistData); r.addModel (fxGrainDelayData); r.addModel (fxUtilData);
    r.addModel (fxGateData);

    jassert (r.getNumModels() == 42);
}

void VantorAudioProcessor::createParamMap()
{
    // The ID a host or editor change carries is the parameter's own ID string; the router
    // recognises it by that object.
    std::vector<const juce::String*> idObjects ((size_t) Vantor_ParamProfile::numParams, nullptr);
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters.getParameter (profile.getParamID (i))))
            idObjects[(size_t) i] = &p->paramID;

    paramRouter.build (profile, idObjects);
}

void VantorAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    const auto& route = paramRouter.routeOf (id);

    // A host may send anything through the normalised interface; a non-finite value never
    // reaches a data model: it counts as the row's default.
    if (! std::isfinite (value))
        value = route.paramIndex >= 0 ? profile.getDefVal (route.paramIndex) : 0.0f;

    // A value the host sets back to what the parameter held, but for its own rounding (hosts
    // re-apply their saved controls after a state), is applied, but is no edit: no tweak mark,
    // no undo step. Read before the models run, which may set other parameters.
    const bool isEdit = ! (route.paramIndex >= 0 && lastChangeWasNegligible (route.paramIndex));

    // The first model that owns the ID takes the value; no later model sees it.
    route.apply (value);

    bool bumpCounter = false;

    switch (route.followUp)
    {
        case ParamRouter::FollowUp::voiceState:
            voiceStatePending = true;
            break;
        case ParamRouter::FollowUp::pressureSource:
            clearPressurePending = true;
            bumpCounter = true;
            break;
        case ParamRouter::FollowUp::modWheelSource:
            clearModWheelPending = true;
            bumpCounter = true;
            break;
        case ParamRouter::FollowUp::audioFxBypass:
            if (value > 0.5f)
                fxRackEngine.resetPending = true;
            fxRackEngine.bypassed = value > 0.5f;
            break;
        case ParamRouter::FollowUp::midiFxBypass:
            midiFxEngine.bypassed = value > 0.5f;
            if (value > 0.5f)
                midiFxEngine.flushRequest = true;
            break;
        case ParamRouter::FollowUp::none:
            break;
    }

    requestChangeFollowUps (bumpCounter, isEdit);
}

void VantorAudioProcessor::requestChangeFollowUps (bool bumpCounter, bool isEdit)
{
    const bool wantTimers = isEdit && ! stateLoading && paramsReady;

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
    // The stored name belongs to the current undo step; the shown one is what the editor reads.
    // A host may be saving or restoring on its own thread meanwhile.
    const juce::ScopedLock sl (stateLock);
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        applyStateChildWrites();
        presetNamePathTree.setProperty ("preset_n", name, &undoManager);
    }
    else
    {
        // The state tree, its undo history and the shown name belong to the message thread.
        setStateChildProperty (presetNamePathTree, "preset_n", name);
    }
    setStateValue (presetNameValue, name);
}

juce::String VantorAudioProcessor::getPresetName() const
{
    return presetNameValue.toString();
}

void VantorAudioProcessor::currentPresetRewritten (const juce::XmlElement& document)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The load's document was read before the rewrite; restored as it is, it would show the old
    // name and details beside a current path that is already the new file's. The sound itself
    // is the file's, unchanged by the rewrite.
    const std::lock_guard<std::mutex> lock (pendingPresetLock);
    if (pendingPreset == nullptr || ! isTimerRunning (presetRestoreTimer))
        return;
    for (const auto* id : { "presetName", "preset_author", "preset_cate", "preset_rating" })
        if (document.hasAttribute (id))
            pendingPreset->setAttribute (id, document.getStringAttribute (id));
}

void VantorAudioProcessor::setCurPresetPath (juce::String path)
{
    presetFileDetached.store (false);
    restoredPreset.clear();
    curPresetPath = path;
}

juce::String VantorAudioProcessor::currentPresetPath()
{
    if (presetFileDetached.exchange (false))
    {
        restoredPreset.fileDetached (curPresetPath);
        curPresetPath.clear();
    }
    return curPresetPath;
}

void VantorAudioProcessor::initialSoundLoading()
{
    loadStarted();
    startTimer (loadSettleTimer, 300);
}

void VantorAudioProcessor::initPresetName()
{
    // Only the shown name: the stored name keeps what the document last said.
    presetNameValue = "Init";
}

void VantorAudioProcessor::presetIsTweaked()
{
    const juce::ScopedLock sl (stateLock);
    auto name = presetNameValue.toString();
    if (name.containsChar ('*'))
        return;

    if (name.isEmpty())
        name = "Preset";

    presetNameValue = name + "*";
}

void VantorAudioProcessor::startMidiLearn (juce::String paramId)
{
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        midiLearnTarget = paramId;
        midiLearnArmed = true;
    }
    startTimer (learnTimeoutTimer, 10000);
}

void VantorAudioProcessor::midiUnLearn (juce::String paramId)
{
    juce::String released;     // the slot's text is let go of outside the lock
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        for (auto& slot : midiMap)
        {
            if (slot == paramId)
            {
                std::swap (released, slot);
                break;
            }
        }
    }
}

void VantorAudioProcessor::timerCallback (int timerID)
{
    if (timerID != modDisplayPollTimer && timerID != followUpPollTimer && timerID != outsideEditPollTimer)
        stopTimer (timerID);

    switch (timerID)
    {
        case midiFxOrderTimer:
        {
            const juce::ScopedLock sl (stateLock);
            midiFxValue = midiFxTree.getProperty ("midifx_order");
            break;
        }

        case followUpPollTimer:
            if (stateChildWritesPending.load (std::memory_order_acquire))
                applyStateChildWrites();

            for (int bumps = pendingCounterBumps.exchange (0, std::memory_order_acquire); bumps > 0; --bumps)
                bumpChangeCounter();

            if (followUpRequest.exchange (false, std::memory_order_acquire))
            {
                startTimer (tweakTimer, 300);
                startTimer (undoTimer, 30);
            }

            // Timers the block path asked for.
            if (wheelDisplayTimerRequest.exchange (false, std::memory_order_acquire))
                startTimer (wheelDisplayTimer, 5);
            if (learnedCcTimerRequest.exchange (false, std::memory_order_acquire))
                startTimer (learnedCcTimer, 2);
            if (learnSaveTimerRequest.exchange (false, std::memory_order_acquire))
                startTimer (learnSaveTimer, 50);
            if (editorRefreshRequest.exchange (false, std::memory_order_acquire))
                postToEditor (VantorAudioProcessorEditor::stateLoadedCommand);
            break;

        case wheelDisplayTimer:
            postToEditor (VantorAudioProcessorEditor::wheelMovedCommand);
            break;

        case tweakTimer:
            presetIsTweaked();
            break;

        case presetRestoreTimer:
            restorePendingPreset();
            break;

        case loadSettleTimer:
            loadSettled();
            break;

        case outsideEditPollTimer:
        {
            // Only an editor edits the state outside the parameters; the tick after it closed
            // still hears its last edit.
            const bool editorOpen = getActiveEditor() != nullptr;
            if (editorOpen || editorWasOpen)
                hearEditsOutsideParameters();
            editorWasOpen = editorOpen;
            break;
        }

        case presetFadeInTimer:
            presetFadeRequest.store (1.0f, std::memory_order_release);
            break;

        case noteResetTimer:
            resetPending = true;
            break;

        case learnTimeoutTimer:
        {
            const juce::SpinLock::ScopedLockType sl (midiMapLock);
            midiLearnArmed = false;
            break;
        }

        case undoButtonsTimer:
            postToEditor (VantorAudioProcessorEditor::undoHistoryCommand);
            break;

        case undoClearTimer:
            loadSettled();
            undoManager.clearUndoHistory();
            startTimer (undoButtonsTimer, 10);
            break;

        case learnedCcTimer:
            applyLearnedControllers();
            break;

        case learnSaveTimer:
            updateAndSaveSettingFile();
            break;

        case undoTimer:
            setNewTransaction();
            startTimer (undoButtonsTimer, 100);
            break;

        case startupTimer:
            startupPhase = false;
            break;

        case modDisplayStartTimer:
            toggleModDisplay();
            startTimer (modDisplayPollTimer, 100);
            break;

        case modDisplayPollTimer:
        {
            // Every change flag is consumed, so one redraw answers all of them.
            const bool stepSeqChanged = stepSeqData.modDisplayChanged.exchange (false);
            const bool sahChanged = sahData.modDisplayChanged.exchange (false);
            const bool lfoChanged = lfoData.modDisplayChanged.exchange (false);
            const bool requested = modDisplayRequest.exchange (false);

            if (requested || stepSeqChanged || sahChanged || lfoChanged)
                toggleModDisplay();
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
    getValueFromValueTree (count, voiceNumbIndex);
    getValueFromValueTree (mode, voiceModeIndex);

    const int voiceMode = (int) mode;

    synth.reset();
    // Poly keeps four spare voices for the fading tails of voices that were taken over;
    // mono and legato need one sounding voice and the same spares.
    synth.voiceCount = voiceMode <= 0 ? juce::jlimit (1, numVoices, (int) count + 6) : 5;
    synth.setVoiceMode (voiceMode);
}

void VantorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A rate the engine cannot run at is refused: the instance keeps its last preparation,
    // or stays unprepared and silent.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    const auto maxBlock = (juce::uint32) juce::jlimit (1, maxPreparedBlockSize, samplesPerBlock);

    // The constructor's 1000 Hz and 8 samples are only a sentinel: a host that asks for
    // exactly those still gets a full first preparation.
    if (prepared && sampleRate == processSpec.sampleRate && maxBlock == processSpec.maximumBlockSize)
        return;

    const juce::ScopedLock sl (processLock);

    // Voice DSP always runs stereo, whatever the host's channel count.
    processSpec = { sampleRate, maxBlock, 2 };

    if (waveImportBuffer.getNumChannels() != 4 || waveImportBuffer.getNumSamples() != 2048)
        waveImportBuffer.setSize (4, 2048, false, false, true);

    // Pending user-wavetable sets are band-limited here, on the preparing thread, so the first
    // block does not pay for their transforms.
    waveTableBuilder.rebuildChangedTables (waveImportBuffer);

    globalModBlock = allocateBlock (globalModStorage, 11, maxBlock);
    constSrcBlock  = allocateBlock (constSrcStorage, 1, 7);
    fxModBlock     = allocateBlock (fxModStorage, 16, maxBlock);

    fxRackEngine.prepare (processSpec);
    fxRackEngine.setSharedBlocks (fxModBlock, constSrcBlock);

    synth.prepare (processSpec);
    synth.setCurrentPlaybackSampleRate (sampleRate);
    synth.setNoteStealingEnabled (true);
    synth.setSharedBlocks (globalModBlock, constSrcBlock, fxModBlock);

    for (int i = 0; i < numVoices; ++i)
    {
        if (auto* voice = dynamic_cast<VantorVoice*> (synth.getVoice (i)))
        {
            voice->prepare (processSpec);
            voice->setSharedBlocks (globalModBlock, constSrcBlock);
            voice->setUserWaveBlocks (userWaveBlocks);
        }
    }

    midiFxEngine.prepare (processSpec);

    samplesPerBeat = lastHostBpm > 0.0 ? sampleRate / (lastHostBpm / 60.0) : sampleRate / 2.0;
    if (lastHostBpm != initialHostBpm)
        beatsPerSample = 1.0 / (60.0 / juce::jmax (lastHostBpm, 5.0) * juce::jmax (sampleRate, 8000.0));

    noteIdKeys.clear();
    synth.checkAndMakeOffActiveVoices();
    synth.reset();
    keyboardState.reset();
    noteHandler.soundingNotes.clear();
    noteHandler.noteIdCounter = 0;
    midiFxEngine.reset();

    for (auto& g : presetFadeGains)
    {
        g.reset (sampleRate, 0.08);
        g.setCurrentAndTargetValue (1.0f);
    }

    // Everything the block path fills is sized here, so that a block allocates nothing.
    for (auto* buffer : { &synthMidi, &chunkMidi, &hostMidiOut, &deferredMidi })
        buffer->ensureSize ((size_t) midiBufferBytes);
    endedNotes.reserve (1024);   // the note echo alone can report 512 ends in one block

    prepared = true;
}

void VantorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    if (voiceStatePending)
        updateVoiceState();

    const juce::ScopedLock sl (processLock);

    // A voice configuration that arrived since is applied here, under the held lock, rather
    // than costing the block.
    if (voiceStatePending)
        updateVoiceState();

    if (buffer.getNumChannels() != 2 || numSamples <= 0 || ! prepared)
    {
        // Nothing is rendered, but nothing is lost either: the block's events wait for the next
        // block (a note-off always, other events while there is room), and the host never gets
        // its own input echoed back.
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (message.isNoteOff() || deferredMidi.getNumEvents() < maxDeferredEvents)
                deferredMidi.addEvent (message, 0);
        }
        midi.clear();

        if (! prepared && buffer.getNumChannels() == 2)
            buffer.clear();
        return;
    }

    juce::ScopedNoDenormals noDenormals;

    waveTableBuilder.rebuildChangedTables (waveImportBuffer);

    if (synthGlobalData.latencyChanged.exchange (false))
    {
        setLatencySamples (juce::jmax (0, synthGlobalData.latencySamples.load()));
    }

    buffer.clear();
    hostMidiOut.clear();

    // A host block longer than prepared is processed in prepared-size stretches; each takes
    // the host events of its own span.
    const int maxChunk = (int) processSpec.maximumBlockSize;
    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += maxChunk)
    {
        const int chunkLength = juce::jmin (maxChunk, numSamples - chunkStart);

        chunkMidi.clear();
        if (chunkStart == 0 && ! deferredMidi.isEmpty())
        {
            chunkMidi.addEvents (deferredMidi, 0, -1, 0);
            deferredMidi.clear();
        }
        chunkMidi.addEvents (midi, chunkStart, chunkLength, -chunkStart);

        juce::AudioBuffer<float> stretch (buffer.getArrayOfWritePointers(), 2, chunkStart, chunkLength);
        processChunk (stretch, chunkMidi, chunkLength, chunkStart);
    }

    // The host receives exactly what the synthesiser received, when MIDI output is on.
    midi.clear();
    if (synthGlobalData.midioutonoff)
        midi.addEvents (hostMidiOut, 0, -1, 0);
}

void VantorAudioProcessor::processChunk (juce::AudioBuffer<float>& audio, juce::MidiBuffer& hostMidi,
                                         int numSamples, int chunkStart)
{
    updateTransport (numSamples, chunkStart);

    // Only the newest wheel position the editor queued is sent.
    float wheel = 0.0f;
    if (modWheelQueue.takeLatest (wheel))
        hostMidi.addEvent (juce::MidiMessage::controllerEvent (1, 1, juce::jlimit (0, 127, (int) std::nearbyint (wheel))), 0);
    if (pitchWheelQueue.takeLatest (wheel))
        hostMidi.addEvent (juce::MidiMessage::pitchWheel (1, juce::jlimit (0, 16383, (int) wheel)), 0);

    noteEvents.clear();
    synthMidi.clear();

    // A restored state silences what sounded before it, ahead of this block's own events, so
    // notes played right after a restore are kept.
    if (restoreResetPending.exchange (false))
        resetEngine (numSamples);

    keyboardState.processNextMidiBuffer (hostMidi, 0, numSamples, true);
    processMidiInput (hostMidi, synthMidi, numSamples);
    hostMidi.clear();

    if (resetPending)
    {
        resetPending = false;
        resetEngine (numSamples);
    }
    else
    {
        completeNoteEvents();
        midiFxEngine.processBlock (hostMidi, synthMidi, noteHandler, noteEvents, noteIdKeys, 1, samplesPerBeat, numSamples);
        // The chain does not run while the handler writes, so it can read the chain's list as is.
        noteHandler.processNoteOnOff (synthMidi, noteEvents, midiFxEngine.generatedNotes, numSamples);
        endedNotes.clear();
        midiFxEngine.processNoteOff (synthMidi, noteEvents, endedNotes, noteIdKeys, 1, numSamples);
    }

    // Read and cleared in one step, so a request arriving meanwhile is kept for the next block.
    if (clearPressurePending.exchange (false))
        synth.clearChannelPressureSrcVal();
    if (clearModWheelPending.exchange (false))
        synth.clearModWheelSrcVal();

    synth.renderNextBlock (audio, synthMidi, 0, numSamples);

    synthGlobalData.transportStarted = false;

    applyPresetFade (audio, numSamples);

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        zu::zudsp::clipToFinite (audio.getWritePointer (ch), numSamples, 30.0f);

    if (synthGlobalData.midioutonoff)
        hostMidiOut.addEvents (synthMidi, 0, numSamples, chunkStart);

    // With no key held anywhere, a voice still marked key-down has lost its note-off: release
    // it, unless a MIDI effect keeps playing notes on its own.
    if (noteIdKeys.empty() && noteHandler.soundingNotes.empty()
        && ! midiFxEngine.arpHoldsNotes() && ! midiFxEngine.noteEchoHasPending())
    {
        synth.checkAndMakeOffActiveVoices();
        keyboardState.reset();
    }
}

void VantorAudioProcessor::resetEngine (int numSamples)
{
    noteIdKeys.clear();
    noteHandler.soundingNotes.clear();
    noteHandler.noteIdCounter = 0;
    synth.reset();
    midiFxEngine.processHoldNotesOff (synthMidi, 1, numSamples);
    midiFxEngine.reset();
    keyboardState.reset();
}

void VantorAudioProcessor::applyPresetFade (juce::AudioBuffer<float>& audio, int numSamples)
{
    auto& left = presetFadeGains[0];
    auto& right = presetFadeGains[1];

    // A preset load retargets the fade from the message thread; the gains themselves are
    // only ever touched here.
    if (const float target = presetFadeRequest.exchange (-1.0f, std::memory_order_acquire); target >= 0.0f)
    {
        left.setTargetValue (target);
        right.setTargetValue (target);
    }

    if (left.isSmoothing())
    {
        left.applyGain (audio.getWritePointer (0), numSamples);
        right.applyGain (audio.getWritePointer (1), numSamples);
    }
    else if (left.getTargetValue() < 1.0e-5f)
    {
        audio.clear (0, numSamples);
    }
}

void VantorAudioProcessor::updateTransport (int numSamples, int chunkStart)
{
    if (numSamples <= 0 || wrapperType == wrapperType_Standalone)
        return;

    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (! position.hasValue())
        return;

    const double rate = processSpec.sampleRate;
    synthGlobalData.loopEndInBlock = false;

    // A tempo of 0, below 0 or not finite is no tempo: the last valid one stays.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0 && *bpm != lastHostBpm)
    {
        lastHostBpm = *bpm;
        samplesPerBeat = 60.0 / juce::jmax (lastHostBpm, 10.0) * rate;
        beatsPerSample = 1.0 / (60.0 / juce::jmax (lastHostBpm, 5.0) * juce::jmax (rate, 8000.0));
        midiFxEngine.setBpm ((double) (float) lastHostBpm);

        const auto tempo = (float) lastHostBpm;
        synthGlobalData.bpm = tempo;
        for (FxDataModelBase* model : { (FxDataModelBase*) &fxDelayData, (FxDataModelBase*) &fxRevDelayData,
                                        (FxDataModelBase*) &fxModDelayData, (FxDataModelBase*) &fxLofiDelayData,
                                        (FxDataModelBase*) &fxGrainDelayData, (FxDataModelBase*) &fxTrePanData })
        {
            model->bpm = tempo;
            model->invBpm = 1.0f / juce::jmax (tempo, 1.0f);
        }
    }

    const bool looping = position->getIsLooping();
    if (looping)
    {
        if (const auto loop = position->getLoopPoints(); loop.hasValue())
        {
            loopEndPpq = loop->ppqEnd;
            loopStartPpq = juce::jmin (loop->ppqStart, loopEndPpq);
        }
    }

    if (position->getIsPlaying())
    {
        // A host that leaves out the position keeps the previous one; a later stretch of a long
        // host block starts that many samples further on.
        double ppq = position->getPpqPosition().orFallback (hostPpq);
        if (std::isfinite (ppq))
            ppq += chunkStart * beatsPerSample;
        else
            ppq = hostPpq;

        const bool insideLoop = looping && loopStartPpq <= ppq && ppq < loopEndPpq;

        wasPlaying = true;
        hostPpq = ppq;

        if (restartPending)
        {
            restartPending = false;
            fxRackEngine.clearDelayLineBuf();
            synthGlobalData.transportStarted = true;
        }

        if (insideLoop && ppq != 0.0)
            synthGlobalData.loopEndInBlock
                = (loopEndPpq - ppq - juce::jmax (lastHostBpm, 10.0) * numSamples / (60.0 * rate)) < 0.05;

        if (ppq >= 0.0 && trePanSyncPending)
        {
            trePanSyncPending = false;
            fxTrePanData.hostPosition = ppq;
        }
        else
        {
            fxTrePanData.hostPosition = -1.0;
        }

        synthGlobalData.hostPpqPosition = (float) ppq;

        // Near the loop end the arpeggiator keeps its position, so it does not jump in the
        // last few blocks before the host wraps.
        if (! (insideLoop && loopEndPpq <= ppq + 5.0 * numSamples * beatsPerSample))
            midiFxArpData.hostPpqPosition = (float) ppq;
    }
    else
    {
        if (wasPlaying)
        {
            wasPlaying = false;
            midiFxArpData.transportStopped[0] = midiFxArpData.transportStopped[1] = true;
        }

        // The processor's own position runs on while the host is stopped.
        hostPpq = std::fmod (numSamples * beatsPerSample + hostPpq, 4098.0);
        trePanSyncPending = true;
        restartPending = true;
        fxTrePanData.hostPosition = -1.0;
        synthGlobalData.hostPpqPosition = (float) hostPpq;

        const double reportedPpq = position->getPpqPosition().orFallback (hostPpq);
        const bool insideLoop = looping && loopStartPpq <= reportedPpq && reportedPpq < loopEndPpq;
        if (! (insideLoop && loopEndPpq <= -1.0 + 5.0 * numSamples * beatsPerSample))
            midiFxArpData.hostPpqPosition = -1.0f;
    }
}

namespace
{
/** Try-once guard of the learn map for one pass over the block's MIDI: the first controller
    tries the lock, and whatever that gives holds for the rest of the pass. */
class LearnMapTryLock
{
public:
    explicit LearnMapTryLock (juce::SpinLock& l) noexcept : lock (l) {}
    ~LearnMapTryLock() { if (held) lock.exit(); }

    bool take() noexcept
    {
        if (! tried)
        {
            tried = true;
            held = lock.tryEnter();
        }
        return held;
    }

private:
    juce::SpinLock& lock;
    bool tried = false, held = false;
};
} // namespace

void VantorAudioProcessor::processMidiInput (const juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut, int numSamples)
{
    bool controllerQueued = false;
    LearnMapTryLock mapLock (midiMapLock);
    const int lastSample = juce::jmax (numSamples - 1, 0);

    for (const auto metadata : midiIn)
    {
        const auto message = metadata.getMessage();
        const int pos = juce::jmax (0, metadata.samplePosition);
        const int channel = message.getChannel() > 0 ? message.getChannel() : 1;

        if (message.isNoteOff())      // also a note-on of velocity 0
        {
            const int key = message.getNoteNumber();
            int id = -1;
            for (auto it = noteIdKeys.begin(); it != noteIdKeys.end();)
            {
                if (std::get<0> (*it) == key)
                {
                    id = std::get<1> (*it);
                    it = noteIdKeys.erase (it);
                }
                else
                    ++it;
            }
            // A key pressed again earlier in this block had its onset moved a sample on (behind
            // the old note's release): its note-off cannot come before that onset.
            int offPos = pos;
            for (auto it = noteEvents.rbegin(); it != noteEvents.rend(); ++it)
                if (std::get<NoteEvent::key> (*it) == key && std::get<NoteEvent::noteOn> (*it))
                {
                    offPos = juce::jmax (offPos, std::get<NoteEvent::offset> (*it));
                    break;
                }
            noteEvents.emplace_back (key, key, 0.0f, false, offPos, id, false);
        }
        else if (message.isNoteOn())
        {
            const int key = message.getNoteNumber();
            int onsetPos = pos;

            // A key that is still down ends its old note just before the new one starts.
            for (auto it = noteIdKeys.begin(); it != noteIdKeys.end();)
            {
                if (std::get<0> (*it) == key)
                {
                    noteEvents.emplace_back (key, key, 0.0f, false, juce::jmax (pos - 1, 0), std::get<1> (*it), false);
                    it = noteIdKeys.erase (it);
                    onsetPos = juce::jmin (pos + 1, lastSample);
                }
                else
                    ++it;
            }

            noteIdKeys.emplace_back (key, 0);
            noteEvents.emplace_back (key, key, ZuMidiFX_VeloEngine::velocityOf (message.getVelocity()), false, onsetPos, -1, true);
        }
        else if (message.isPitchWheel())
        {
            midiOut.addEvent (juce::MidiMessage::pitchWheel (channel, message.getPitchWheelValue()), pos);
            pitchWheelDisplayValue = message.getPitchWheelValue();
            pitchWheelDisplayPending = true;   // after the value it announces
        }
        else if (message.isController())
        {
            const int number = message.getControllerNumber();
            const int value = message.getControllerValue();

            // A malformed controller number outside the 128 map slots is dropped whole.
            if (number < 0 || number > 127)
                continue;

            // All-sound-off, all-notes-off and the mode messages end every held key here, in
            // order with the notes: a note-on at the same sample as the panic would otherwise
            // reach the voices after it and never be released.
            if (number == 120 || number >= 123)
            {
                for (const auto& held : noteIdKeys)
                    noteEvents.emplace_back (std::get<0> (held), std::get<0> (held), 0.0f, false, pos, std::get<1> (held), false);
                noteIdKeys.clear();
            }

            // The learn map is shared with the message thread; the audio thread never waits for
            // it. A controller that finds it taken is kept for the next block.
            // Once one controller has been kept back, the later ones of this call follow it, so
            // their order stays.
            if (! mapLock.take())
            {
                if (deferredMidi.getNumEvents() < maxDeferredEvents)
                    deferredMidi.addEvent (message, 0);
                continue;
            }

            if (midiLearnArmed)
            {
                // Swapped, not copied: the slot's old text moves to midiLearnTarget and is let go
                // of on the message thread, so nothing is freed here.
                std::swap (midiMap[(size_t) number], midiLearnTarget);
                midiLearnArmed = false;
                learnSaveTimerRequest.store (true, std::memory_order_release);
                continue;
            }

            learnedCcQueue.push ({ profile.getParamIndexFromString (midiMap[(size_t) number]),
                                   juce::jmin (value * 0.0078741f, 1.0f) });
            controllerQueued = true;

            if (number == 1)
            {
                if (synthGlobalData.settings_modsrc2 == 0)
                {
                    modWheelDisplayValue = value;
                    modWheelDisplayPending = true;   // after the value it announces
                    midiOut.addEvent (juce::MidiMessage::controllerEvent (channel, 1, value), pos);
                }
            }
            else
            {
                midiOut.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), pos);
            }

            if (message.isSustainPedalOn() || message.isSustainPedalOff())
                midiOut.addEvent (message, pos);
        }
        else if (message.isChannelPressure())
        {
            if (synthGlobalData.settings_modsrc1 == 0)
                midiOut.addEvent (juce::MidiMessage::channelPressureChange (channel, message.getChannelPressureValue()), pos);
        }
        else if (message.isAftertouch())
        {
            if (synthGlobalData.settings_modsrc1 == 0)
                midiOut.addEvent (juce::MidiMessage::aftertouchChange (channel, message.getNoteNumber(), message.getAfterTouchValue()), pos);
        }
    }

    if (modWheelDisplayPending || pitchWheelDisplayPending)
        wheelDisplayTimerRequest.store (true, std::memory_order_release);
    if (controllerQueued)
        learnedCcTimerRequest.store (true, std::memory_order_release);
}

void VantorAudioProcessor::completeNoteEvents()
{
    using namespace NoteEvent;

    for (auto& record : noteEvents)
    {
        const int recordKey = std::get<key> (record);
        if (recordKey < 0)
            continue;

        if (! std::get<noteOn> (record))
        {
            // The key's latest note so far: a key pressed again earlier in this block is listed
            // behind its old note, and this note-off ends the new one.
            for (auto held = noteHandler.soundingNotes.rbegin(); held != noteHandler.soundingNotes.rend(); ++held)
            {
                if (held->key == recordKey)
                {
                    std::get<noteId> (record) = held->noteId;
                    std::get<pitch> (record) = held->pitch;
                    break;
                }
            }
            continue;
        }

        int id = noteHandler.noteIdCounter + 1;
        if (id > maxNoteId)
            id = 0;
        noteHandler.noteIdCounter = id;
        std::get<noteId> (record) = id;
        noteHandler.soundingNotes.emplace_back (recordKey, recordKey, std::get<velocity> (record),
                                                std::get<flag> (record) ? 1 : 0, 1, id);
    }

    for (const auto& record : noteEvents)
        if (std::get<noteOn> (record) && std::get<key> (record) >= 0)
            for (auto& [heldKey, heldId] : noteIdKeys)
                if (heldKey == std::get<key> (record))
                    heldId = std::get<noteId> (record);
}

void VantorAudioProcessor::applyLearnedControllers()
{
    const juce::ScopedLock sl (processLock);

    for (auto n = learnedCcQueue.size(); n > 0; --n)
    {
        const auto [index, value] = learnedCcQueue.front();
        learnedCcQueue.pop();

        // An unassigned controller, or an ID the catalogue does not hold, carries no index.
        if (! juce::isPositiveAndBelow (index, Vantor_ParamProfile::numParams))
            continue;

        const float start = profile.getMinVal (index), end = profile.getMaxVal (index);
        setValueToValueTree (index, start + (end - start) * value);
    }
}

juce::AudioProcessorEditor* VantorAudioProcessor::createEditor()
{
    // An editor tidies some of the state as it shows it (an empty rack order, the names of
    // envelope points): no edit of the musician's, so what the state is once the new editor has
    // settled counts as what the host has heard, as after a load.
    loadStarted();
    startTimer (loadSettleTimer, 300);

    return new VantorAudioProcessorEditor (*this, keyboardState, oscData, filterData, lfoData, stepSeqData, sahData,
                                           mathData, modDisplayValue, changeCounterValue, editorValue, synthGlobalData,
                                           mpenvMasterTree, midiFxEngine.models, fxChainData, fxRackEngine.models,
                                           scope, fxRackTree, arpMasterTree, presetInfo, uiStateTree,
                                           presetNamePathTree, vecBookmarks, defaultAuthorValue, presetDataBase);
}

//==============================================================================
// State document

namespace
{
constexpr double firstVersionWithModSrcStates = 1.05;   // older documents lack the mono/poly states
constexpr int oldDocumentFirstIndex = 1997, oldDocumentLastIndex = 2003;
constexpr int wavetableBytes = OscData::waveLength * (int) sizeof (double);
constexpr double wavetableSampleLimit = 1000.0;         // far beyond any cycle; keeps sums finite

/** A decimal attribute, with `fallback` when it is absent or holds no finite number. */
double finiteAttribute (const juce::XmlElement& e, juce::StringRef name, double fallback)
{
    if (! e.hasAttribute (name))
        return fallback;

    const double v = e.getDoubleAttribute (name, fallback);
    return std::isfinite (v) ? v : fallback;
}

/** The attributes of a document's root, read once: a restore looks up every one of the 2,239
    parameters, and the element's own lookup walks its whole attribute list each time. Where a
    name occurs twice the first occurrence counts, as for the element's lookup. */
class DocumentAttributes
{
public:
    explicit DocumentAttributes (const juce::XmlElement& root)
    {
        values.setFromXmlAttributes (root);
        firstIndex.reserve ((size_t) values.size());
        for (int i = 0; i < values.size(); ++i)
            firstIndex.emplace (values.getName (i).getCharPointer().getAddress(), i);
    }

    /** The attribute's number, or `fallback` when it is absent or not finite; text that holds
        no number gives 0. */
    double finite (const juce::Identifier& name, double fallback) const
    {
        // Names are pooled: one text, one address.
        const auto found = firstIndex.find (name.getCharPointer().getAddress());
        if (found == firstIndex.end())
            return fallback;
        const double v = values.getValueAt (found->second).toString().getDoubleValue();
        return std::isfinite (v) ? v : fallback;
    }

private:
    juce::NamedValueSet values;
    std::unordered_map<const void*, int> firstIndex;
};

/** An integer tree property read from its text: `fallback` when absent, 0 when not a number. */
int integerProperty (const juce::ValueTree& tree, const juce::Identifier& name, int fallback)
{
    return tree.hasProperty (name) ? tree.getProperty (name).toString().getIntValue() : fallback;
}

/** The document's child with the tag, as a value tree; invalid when there is none. */
juce::ValueTree childTree (const juce::XmlElement& root, const char* tag)
{
    if (auto* child = root.getChildByName (tag))
        return juce::ValueTree::fromXml (*child);
    return {};
}

/** A wavetable text whose samples are all finite and within reach of the band-limiter; any
    other sample becomes 0 or is limited. Texts that are no whole wave pass unchanged: the
    model loads silence for them. A text that runs on past a whole wave is checked too: the
    model takes the wave from its front. */
juce::String sanitisedWavetableText (const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (! text.startsWith (juce::String (wavetableBytes) + ".")
        || ! bytes.fromBase64Encoding (text)
        || (int) bytes.getSize() != wavetableBytes)
        return text;

    bool changed = false;
    auto* samples = static_cast<double*> (bytes.getData());
    for (int i = 0; i < OscData::waveLength; ++i)
    {
        double v = samples[i];
        if (! std::isfinite (v))
            v = 0.0;
        v = juce::jlimit (-wavetableSampleLimit, wavetableSampleLimit, v);
        if (v != samples[i] || std::isnan (samples[i]))
        {
            samples[i] = v;
            changed = true;
        }
    }
    return changed ? bytes.toBase64Encoding() : text;
}
} // namespace

void VantorAudioProcessor::saveStateToXML (juce::XmlElement& root)
{
    // The editor changes the trees on the message thread under the same lock.
    const juce::ScopedLock sl (stateLock);

    // A restore on another thread may have left writes for the message thread to make.
    const auto midiFx = stateChildAsWritten (midiFxTree);
    const auto presetNamePath = stateChildAsWritten (presetNamePathTree);
    const auto info = stateChildAsWritten (presetInfo);
    const auto fxRack = stateChildAsWritten (fxRackTree);

    // Attributes and children are gathered first and given to the root at the end, in the
    // document's order: the root takes its many attributes fastest while it holds nothing.
    StateAttributeList attributes;
    std::vector<std::unique_ptr<juce::XmlElement>> children;
    attributes.add ("pluginVersion", getVersionFromString ("1.4.0"));
    attributes.add ("presetName", presetNamePath.getProperty ("preset_n", "--------").toString());
    attributes.add ("preset_author", info.getProperty ("preset_author").toString());
    attributes.add ("preset_cate", integerProperty (info, "preset_cate", 100000));
    attributes.add ("preset_rating", integerProperty (info, "preset_rating", 400003));
    attributes.add ("midifx_lock", integerProperty (midiFx, "midifx_lock", 0));
    attributes.add ("audiofx_lock", integerProperty (fxRack, "audiofx_lock", 0));

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        float value = profile.getDefVal (i);
        getValueFromValueTree (value, i);
        attributes.add (paramIdentifiers[(size_t) i], (double) value);
    }

    children.push_back (stateChildAsWritten (mpenvMasterTree).createXml());

    for (int n = 1; n <= 3; ++n)
        attributes.add ("mpetblstr" + juce::String (n), stepSeqData.getMpEnvTabelStateAsString (n - 1));

    children.push_back (midiFx.createXml());
    // The live table text is refreshed at every save; the model copies its curve under its lock.
    juce::String veloTableText;
    midiFxVeloData.getTabelStateAsString (veloTableText);
    setStateChildProperty (veloCurveTree, "tablestr", veloTableText);
    children.push_back (stateChildAsWritten (veloCurveTree).createXml());

    for (auto* tree : { &scaleTree, &arpMasterTree, &fxRackTree, &uiStateTree })
        children.push_back (stateChildAsWritten (*tree).createXml());

    for (int k = 1; k <= 4; ++k)
    {
        juce::String text;
        oscData.getWaveTableDataStr (text, k - 1);
        if (text.isNotEmpty())
            attributes.add ("wtable" + juce::String (k), text);
    }

    for (int p = 1; p <= 5; ++p)
    {
        const auto& point = synthGlobalData.vecPathPoints[p - 1];
        attributes.add ("rm_p" + juce::String (p) + "x", (double) point[0]);
        attributes.add ("rm_p" + juce::String (p) + "y", (double) point[1]);
    }

    attributes.applyTo (root);
    for (auto& child : children)
        root.addChildElement (child.release());
}

juce::uint64 VantorAudioProcessor::outsideParametersDigest()
{
    JUCE_ASSERT_MESSAGE_THREAD

    StateDigest digest;
    const auto trees = ZuParamBase::outsideParametersDigest();
    digest.addBytes (&trees, sizeof (trees));
    for (const auto* id : { "preset_author", "preset_cate", "preset_rating" })
        digest.add (presetInfo.getProperty (id).toString());

    for (int n = 0; n < 3; ++n)
        digest.add (stepSeqData.getMpEnvTabelStateAsString (n));

    juce::String veloTableText;
    midiFxVeloData.getTabelStateAsString (veloTableText);
    digest.add (veloTableText);

    std::array<double, OscData::waveLength> wave {};
    for (int k = 0; k < 4; ++k)
    {
        oscData.getWavetableData (wave, k);
        digest.addBytes (wave.data(), sizeof (wave));
    }

    for (const auto& point : synthGlobalData.vecPathPoints)
    {
        const float xy[2] { point[0].load(), point[1].load() };
        digest.addBytes (xy, sizeof (xy));
    }
    return digest.value();
}

void VantorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The state holds the musician's last step. A preset load still waiting for its fade is made
    // now, on whatever thread takes the state (the audio thread, say, where the editor's events
    // never run): as a restore, after which the host reads every value again. The fade goes on as
    // it would; the message thread's timer finds the load made.
    if (auto preset = takePendingPreset())
        loadStateFromXML (preset.get());

    juce::XmlElement root (stateType);
    saveStateToXML (root);

    // A state runs to a few hundred kilobytes, most of it wave tables: room for the last one's
    // size spares the chunk's stream growing the block a step at a time, a copy each step.
    destData.ensureSize (lastChunkBytes.load (std::memory_order_relaxed) + chunkSlackBytes);
    copyXmlToBinary (root, destData);
    lastChunkBytes.store (destData.getSize(), std::memory_order_relaxed);
}

void VantorAudioProcessor::getStateAsText (juce::String& text)
{
    juce::XmlElement root (stateType);
    saveStateToXML (root);
    text = root.toString (juce::XmlElement::TextFormat());
}

juce::XmlElement VantorAudioProcessor::getXmlStateForSaveingPreset()
{
    juce::XmlElement root (stateType);
    saveStateToXML (root);
    return root;
}

void VantorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that does not unpack changes nothing at all. Its text is checked before the
    // framework parses it: text that is not well-formed UTF-8 would take the XML reader past
    // its end, and nesting deeper than any saved state would exhaust the host thread's stack.
    auto xml = vantor::xmlFromOutsideChunk (data, sizeInBytes);
    if (xml == nullptr)
        return;

    hostRestores.fetch_add (1, std::memory_order_acq_rel);

    // The host's state is its project's sound: "Save" must not write it over the preset file
    // loaded before. The path itself belongs to the message thread. The arrows still step on
    // from the preset the state names, which the message thread looks up when they do.
    restoredPreset.restored (xml->hasTagName (stateType) ? xml->getStringAttribute ("presetName") : juce::String());
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        restoredPreset.fileDetached (curPresetPath);
        curPresetPath.clear();
    }
    else
    {
        presetFileDetached.store (true);
    }

    loadStateFromXML (xml.get());
}

void VantorAudioProcessor::setStateFromText (const juce::String& text)
{
    if (auto xml = vantor::parseXmlFromOutside (text))
    {
        hostRestores.fetch_add (1, std::memory_order_acq_rel);
        loadStateFromXML (xml.get());
    }
}

void VantorAudioProcessor::loadStateFromXML (const juce::XmlElement* element)
{
    // The values of a state (the host's own, a preset, a bank) are no edits: the host hears of
    // them once, after everything is restored and no lock is held.
    const HostReportMute mute;
    loadStarted();

    if (element == nullptr || ! element->hasTagName (stateType))
    {
        finishRestore();
        return;
    }

    {
        // A host may restore from its own thread: the trees are changed under the lock the
        // editor takes on the message thread.
        const juce::ScopedLock sl (stateLock);
        const auto& root = *element;

        stateLoading = true;

        const double version = finiteAttribute (root, "pluginVersion", 0.0);

        // Trees and values the editor listens to are written on the message thread: off it,
        // these writes are kept for it (see setStateChildProperty).
        const auto name = vantor::boundedPresetText (root.getStringAttribute ("presetName", "--------"));
        setStateValue (presetNameValue, name);
        setStateChildProperty (presetNamePathTree, "preset_n", name);
        setStateChildProperty (presetInfo, "preset_name", name);
        setStateChildProperty (presetInfo, "preset_author", vantor::boundedPresetText (root.getStringAttribute ("preset_author")));
        setStateChildProperty (presetInfo, "preset_cate", root.getIntAttribute ("preset_cate", 100000));
        setStateChildProperty (presetInfo, "preset_rating", root.getIntAttribute ("preset_rating", 400003));

        // The running instance's locks, before the document can touch them.
        const bool midiLocked = integerProperty (stateChildAsWritten (midiFxTree), "midifx_lock", 0) > 0;
        const bool audioLocked = integerProperty (stateChildAsWritten (fxRackTree), "audiofx_lock", 0) > 0;
        const bool bottomLocked = integerProperty (stateChildAsWritten (uiStateTree), "bottompanel_lock", 0) > 0;
        const bool startup = startupPhase;

        juce::SparseSet<int> heldBack;
        if (startup)
        {
            // The host's first restore brings the project's locks and holds nothing back.
            setStateChildProperty (midiFxTree, "midifx_lock", root.getIntAttribute ("midifx_lock", 0));
            setStateChildProperty (fxRackTree, "audiofx_lock", root.getIntAttribute ("audiofx_lock", 0));
            setStateChildProperty (uiStateTree, "bottompanel_lock", root.getIntAttribute ("bottompanel_lock", 0));
        }
        else
        {
            auto addAll = [&heldBack] (const juce::SparseSet<int>& set)
            {
                for (int r = 0; r < set.getNumRanges(); ++r)
                    heldBack.addRange (set.getRange (r));
            };
            if (midiLocked)   addAll (midiFxParamSet);
            if (audioLocked)  addAll (audioFxParamSet);
            if (bottomLocked) addAll (bottomWindowParamSet);
        }

        restoreParameters (root, version < firstVersionWithModSrcStates, heldBack);

        if (auto tree = childTree (root, "mpenv_master"); tree.isValid())
            replaceStateTree (mpenvMasterTree, tree);

        for (int n = 1; n <= 3; ++n)
            stepSeqData.setMpEnvTableStateFromString (root.getStringAttribute ("mpetblstr" + juce::String (n)), n - 1);

        if (startup || ! midiLocked)
            restoreMidiFxTrees (root);

        if (startup || ! audioLocked)
        {
            if (auto tree = childTree (root, "fxrack_master"); tree.isValid())
            {
                // The panel scrolls by this number: text that is none reads as the start.
                if (tree.hasProperty ("viewposfactorx"))
                    tree.setProperty ("viewposfactorx", finiteAttribute (*root.getChildByName ("fxrack_master"),
                                                                         "viewposfactorx", 0.0), nullptr);

                fxChainData.setFxOrderStr (tree.getProperty ("fx_order").toString());

                if (! startup)
                    tree.setProperty ("audiofx_lock", audioLocked ? 1 : 0, nullptr);
                replaceStateTree (fxRackTree, tree);
            }
        }

        if (auto tree = childTree (root, "uistate"); tree.isValid())
        {
            if (! startup)
                tree.setProperty ("bottompanel_lock", bottomLocked ? 1 : 0, nullptr);
            replaceStateTree (uiStateTree, tree);
        }

        for (int k = 1; k <= 4; ++k)
        {
            const auto text = root.getStringAttribute ("wtable" + juce::String (k));
            if (text.isNotEmpty())
                oscData.setWaveTableDataStr (sanitisedWavetableText (text), k - 1);
        }

        // The path comes as a whole or not at all; a point outside the pad is brought back onto it.
        if (root.hasAttribute ("rm_p1x"))
        {
            for (int p = 1; p <= 5; ++p)
            {
                auto& point = synthGlobalData.vecPathPoints[p - 1];
                point[0] = (float) juce::jlimit (0.0, 1.0, finiteAttribute (root, "rm_p" + juce::String (p) + "x", 0.5));
                point[1] = (float) juce::jlimit (0.0, 1.0, finiteAttribute (root, "rm_p" + juce::String (p) + "y", 0.5));
            }
        }

        modDisplayRequest = true;
        oscData.oscUnits[0].modOscDispChanged = true;
        oscData.oscUnits[1].modOscDispChanged = true;
    }

    {
        // Clearing delay lines must not meet a block that is using them.
        const juce::ScopedLock sl (processLock);
        fxRackEngine.clearDelayLineBuf();
        // The restored wavetables are band-limited on this thread rather than in the next block.
        waveTableBuilder.rebuildChangedTables (waveImportBuffer);
    }

    finishRestore();
}

void VantorAudioProcessor::restoreParameters (const juce::XmlElement& root, bool oldDocument,
                                              const juce::SparseSet<int>& heldBack)
{
    const DocumentAttributes attributes (root);
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        if (heldBack.contains (i))
            continue;

        if (oldDocument && i >= oldDocumentFirstIndex && i <= oldDocumentLastIndex)
        {
            setValueToValueTree (i, 0.0f);
            continue;
        }

        // Limited in double first, so that a huge value becomes the range end, not infinity.
        const double value = attributes.finite (paramIdentifiers[(size_t) i], profile.getDefVal (i));
        setValueToValueTree (i, (float) juce::jlimit ((double) profile.getMinVal (i), (double) profile.getMaxVal (i), value));
    }
}

void VantorAudioProcessor::restoreMidiFxTrees (const juce::XmlElement& root)
{
    if (auto* child = root.getChildByName ("midifx"))
    {
        // Only these three: the document's own lock never reaches the live tree here.
        // Written into the state by the message thread when restored elsewhere.
        setStateChildProperty (midiFxTree, "midifx_order", child->getStringAttribute ("midifx_order"));
        setStateChildProperty (midiFxTree, "viewposfactorx", finiteAttribute (*child, "viewposfactorx", 0.0));
        setStateChildProperty (midiFxTree, "midifx_scalelabel",
                               vantor::boundedPresetText (child->getStringAttribute ("midifx_scalelabel", "Scale")));
        // The engine gets the order at once, under its own lock: the value's listener runs later
        // on the message thread, and a host that renders straight after a restore (an offline
        // bounce) would otherwise play its first notes through the old chain.
        const auto order = stateChildAsWritten (midiFxTree).getProperty ("midifx_order").toString();
        midiFxEngine.setOrderString (order);
        setStateValue (midiFxValue, order);
    }

    // The models below guard their own tables, so they take the document's at once; the
    // trees follow on the message thread.
    if (auto tree = childTree (root, "velocurve"); tree.isValid())
    {
        // Empty, malformed or short text leaves the curve; an all-zero table loads as the identity.
        midiFxVeloData.setTableStateFromString (tree.getProperty ("tablestr").toString());
        replaceStateTree (veloCurveTree, tree);
    }

    if (auto tree = childTree (root, "scale"); tree.isValid())
    {
        midiFxScaleData.setNewScaleWithString (tree.getProperty ("scale_map").toString());
        replaceStateTree (scaleTree, tree);
    }

    if (auto tree = childTree (root, "arp_master"); tree.isValid())
    {
        midiFxArpData.setGridsFromTree (tree);
        replaceStateTree (arpMasterTree, tree);
    }
}

void VantorAudioProcessor::finishRestore()
{
    startupPhase = false;
    stateLoading = false;
    restoreResetPending = true;

    // A tweak mark asked for before the restore belongs to the state it replaced (a host may set
    // its stored values on a fresh instance just before its state): the restored name stays
    // clean. Its undo step goes with the history, which is cleared below.
    followUpRequest.store (false, std::memory_order_release);
    stopTimer (tweakTimer);

    // The editor is created and destroyed on the message thread; a host thread only asks.
    if (juce::MessageManager::existsAndIsCurrentThread())
        postToEditor (VantorAudioProcessorEditor::stateLoadedCommand);
    else
        editorRefreshRequest.store (true, std::memory_order_release);

    startTimer (undoClearTimer, 300);
}

bool VantorAudioProcessor::loadingPreset (std::unique_ptr<juce::XmlElement> element)
{
    if (stateLoading || element == nullptr)
        return false;

    {
        const std::lock_guard<std::mutex> lock (pendingPresetLock);
        pendingPreset = std::move (element);
    }
    presetFadeRequest.store (0.0f, std::memory_order_release);
    presetRequestedAtMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (presetRestoreTimer, presetRestoreDelayMs);
    return true;
}

void VantorAudioProcessor::restorePendingPreset()
{
    if (auto preset = takePendingPreset())
    {
        // The musician's load: the host hears of it as an edit once it is complete.
        const MusicianLoadReport heard (*this);
        loadStateFromXML (preset.get());
    }
    startTimer (presetFadeInTimer, 60);
}

std::unique_ptr<juce::XmlElement> VantorAudioProcessor::takePendingPreset()
{
    const std::lock_guard<std::mutex> lock (pendingPresetLock);
    return std::move (pendingPreset);
}

void VantorAudioProcessor::finishPendingPresetLoad()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! isTimerRunning (presetRestoreTimer))
        return;

    // The sound changes once the fade-out has had its time, as it would on the timer.
    const auto waited = juce::Time::getMillisecondCounterHiRes() - presetRequestedAtMs;
    if (waited >= 0.0 && waited < presetRestoreDelayMs)
        juce::Thread::sleep ((int) std::ceil (presetRestoreDelayMs - waited));
    stopTimer (presetRestoreTimer);
    restorePendingPreset();
}

void VantorAudioProcessor::finishEditsBeforeStateIsTaken()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // (The settling of an editor just opened, or of the host's own restore, asks nothing: it
    // goes on as it was.)
    if (musiciansLoadSettling())
        loadSettled();
    hearEditsOutsideParameters (ButtonHeld::gestureEnded);
}

void VantorAudioProcessor::finishEditsForHost()
{
    JUCE_ASSERT_MESSAGE_THREAD

    finishPendingPresetLoad();

    // The editor that would refresh after the load goes: the state is what it is now.
    if (loadSettling())
        loadSettled();

    hearEditsOutsideParameters (ButtonHeld::gestureEnded);
}

void VantorAudioProcessor::toggleModDisplay()
{
    modDisplayValue = 1 - modDisplayValue.toString().getIntValue();
}

void VantorAudioProcessor::settingsFileNotWritten()
{
    // An editor opened later finds the notice itself.
    postToEditor (VantorAudioProcessorEditor::settingsNotSavedCommand);
}

void VantorAudioProcessor::postToEditor (int command)
{
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (command);
}

bool VantorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantorAudioProcessor();
}

namespace
{
/** The processor playing through `instance` (the framework's client for one instance), or null. */
VantorAudioProcessor* processorOfInstance (const juce::AudioPlayHead* instance)
{
    auto& live = LiveProcessors::get();
    const std::lock_guard<std::mutex> lock (live.lock);
    for (auto* p : live.all)
        if (p->getPlayHead() == instance)
            return p;
    return nullptr;
}
} // namespace

// The guard in front of the host's calls asks for a parameter's text at a value other than its
// own through this (see plugin/vst2/Vst2ClientUnit.cpp): the text of parameter `index` of the
// processor playing through `instance` at `value`, as the host shows it. The guard holds a
// counted call on the instance.
bool vantorParameterTextOfInstance (const juce::AudioPlayHead* instance, int index, float value, juce::String& text)
{
    auto* processor = processorOfInstance (instance);
    if (processor == nullptr)
        return false;
    const auto& parameters = processor->getParameters();
    if (index < 0 || index >= parameters.size())
        return false;
    text = parameters[index]->getText (value, 1024);
    return true;
}

// The guard in front of the host's calls takes the state through this (see
// plugin/vst2/Vst2ClientUnit.cpp): the state of the processor playing through `instance`, written
// into `into`. The guard holds a counted call on the instance, so the processor outlives the take.
bool vantorStateOfInstance (const juce::AudioPlayHead* instance, bool onlyCurrentProgram, std::vector<char>& into)
{
    auto* processor = processorOfInstance (instance);
    if (processor == nullptr)
        return false;

    juce::MemoryBlock state;
    if (onlyCurrentProgram)
        processor->getCurrentProgramStateInformation (state);
    else
        processor->getStateInformation (state);
    const auto* bytes = static_cast<const char*> (state.getData());
    into.assign (bytes, bytes + state.getSize());
    return true;
}
