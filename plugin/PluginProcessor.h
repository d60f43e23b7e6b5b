#pragma once

#include "plugin/ZuParamBase.h"
#include "plugin/PluginSettingState.h"

#include "model/SynthGlobalData.h"
#include "model/OscData.h"
#include "model/ZuWaveTableBuilder.h"
#include "model/FilterData.h"
#include "model/EnvData.h"
#include "model/LfoData.h"
#include "model/StepSeqData.h"
#include "model/SahData.h"
#include "model/MathData.h"
#include "model/MacroData.h"

#include "midifx/MidiFxOctData.h"
#include "midifx/MidiFxHarmonizerData.h"
#include "midifx/MidiFxNoteChanceData.h"
#include "midifx/MidiFxNoteEchoData.h"
#include "midifx/MidiFxScaleData.h"
#include "midifx/MidiFxTranspData.h"
#include "midifx/MidiFxVeloData.h"
#include "midifx/MidiFxArpData.h"
#include "midifx/NoteHandler.h"
#include "midifx/ZuMidiFX_MainEngine.h"

#include "fx/FxCompData.h"
#include "fx/FxSvfData.h"
#include "fx/EqData.h"
#include "fx/FxFormantData.h"
#include "fx/FxFshiftData.h"
#include "fx/FxGshiftData.h"
#include "fx/FxLofiData.h"
#include "fx/FxClipData.h"
#include "fx/FxPhaserData.h"
#include "fx/FxChorusData.h"
#include "fx/FxFlangerData.h"
#include "fx/FxTrePanData.h"
#include "fx/FxCombData.h"
#include "fx/FxDualCombData.h"
#include "fx/FxEnvShaperData.h"
#include "fx/FxDelayData.h"
#include "fx/FxRevDelayData.h"
#include "fx/FxModDelayData.h"
#include "fx/FxLofiDelayData.h"
#include "fx/FxReverbData.h"
#include "fx/FxPitchVerbData.h"
#include "fx/FxChainData.h"
#include "fx/FxOdDistData.h"
#include "fx/FxGrainDelayData.h"
#include "fx/FxUtilData.h"
#include "fx/FxGateData.h"
#include "fx/ZuRackFx_MainEngine.h"

#include "synth/MTSClient.h"
#include "synth/VantorSynthesiser.h"
#include "gui/ZuPresetDataBaseData.h"
#include "gui/fx/TriggeredScope.h"

#include <atomic>
#include <deque>
#include <functional>

/** The one object the host creates per plug-in instance. It owns, by value and for its
    whole life, every engine and data model; builds them in a fixed order; runs the block
    path; routes parameter changes to the data models; and runs the numbered timers. */
class VantorAudioProcessor : public juce::AudioProcessor,
                             public ZuParamBase,
                             public PluginSettingState
{
public:
    VantorAudioProcessor();
    ~VantorAudioProcessor() override;

    //== parameter routing
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //== preset identity
    void setPresetName (juce::String name) override;
    juce::String getPresetName() const override;
    void setCurPresetPath (juce::String path) override;

    //== numbered timers (the multi-timer of the parameter base)
    void timerCallback (int timerID) override;
    using ZuParamBase::startTimer;
    using ZuParamBase::stopTimer;
    using ZuParamBase::isTimerRunning;

    //== auxiliary trees
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}

    void initPresetName() override;

    //== juce::AudioProcessor
    const juce::String getName() const override                 { return "VANTOR"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override                             {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override                 { return std::numeric_limits<double>::infinity(); }
    bool acceptsMidi() const override                            { return true; }
    bool producesMidi() const override                           { return false; }
    bool isMidiEffect() const override                           { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                              { return true; }
    int getNumPrograms() override                                { return 1; }
    int getCurrentProgram() override                             { return 0; }
    void setCurrentProgram (int) override                        {}
    const juce::String getProgramName (int) override             { return {}; }
    void changeProgramName (int, const juce::String&) override   {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Every data model builds its list of parameter IDs, in routing order. */
    void createParamMap();

    /** Whether the named modulator ("LFO1", "LFO2", "SAH", "SEQMENV1".."SEQMENV3") runs bipolar. */
    bool getCurModUniBiState (juce::String modulatorName);

    /** Whether modulation source number `slot` + 1 (1..23) currently runs bipolar. */
    bool getModSrcPolarity (int slot);

    //== members, in construction order
    MTSClient* mtsClient;
    ZuRackFx_MainEngine fxRackEngine;
    VantorSynthesiser synth;
    juce::MidiKeyboardState keyboardState;
    bool voiceStatePending = false;
    bool resetPending = false;
    bool transportWasPlaying = false;
    bool transportJumped = false;
    int numVoices = 20;
    juce::dsp::ProcessSpec processSpec { 1000.0, 8, 0 };

    SynthGlobalData synthGlobalData;
    OscData oscData;
    FilterData filterData;
    EnvData envData;
    LfoData lfoData;
    StepSeqData stepSeqData;
    SahData sahData;
    MathData mathData;
    MacroData macroData;

    MidiFxOctData midiFxOctData;
    MidiFxHarmonizerData midiFxHarmonizerData;
    MidiFxNoteChanceData midiFxNoteChanceData;
    MidiFxNoteEchoData midiFxNoteEchoData;
    MidiFxScaleData midiFxScaleData;
    MidiFxTranspData midiFxTranspData;
    MidiFxVeloData midiFxVeloData;
    MidiFxArpData midiFxArpData;

    FxCompData fxCompData;
    FxSvfData fxSvfData;
    EqData eqData;
    FxFormantData fxFormantData;
    FxFshiftData fxFshiftData;
    FxGshiftData fxGshiftData;
    FxLofiData fxLofiData;
    FxClipData fxClipData;
    FxPhaserData fxPhaserData;
    FxChorusData fxChorusData;
    FxFlangerData fxFlangerData;
    FxTrePanData fxTrePanData;
    FxCombData fxCombData;
    FxDualCombData fxDualCombData;
    FxEnvShaperData fxEnvShaperData;
    FxDelayData fxDelayData;
    FxRevDelayData fxRevDelayData;
    FxModDelayData fxModDelayData;
    FxLofiDelayData fxLofiDelayData;
    FxReverbData fxReverbData;
    FxPitchVerbData fxPitchVerbData;
    FxChainData fxChainData;
    FxOdDistData fxOdDistData;
    FxGrainDelayData fxGrainDelayData;
    FxUtilData fxUtilData;
    FxGateData fxGateData;

    ZuPresetDataBaseData presetDataBase;
    juce::TimeSliceThread scopeThread { "Scope Thread" };
    TriggeredScope scope { &scopeThread };

    // host position and tempo bookkeeping of the block path
    double lastSeenTempo = 5.123456789;
    double samplesPerBeat = 0.0, lastPpqPosition = 0.0, lastLoopStart = 0.0, lastLoopEnd = 0.0, lastBarStart = 0.0;
    bool lastLooping = false;

    NoteHandler noteHandler;
    std::vector<int> noteEvents;
    ZuMidiFX_MainEngine midiFxEngine;
    std::vector<std::pair<int, int>> noteIdKeys;        // (note id, key) kept across blocks
    bool modDisplayRequest = false;
    juce::Value modDisplayValue;
    juce::Value changeCounterValue;
    juce::Value editorValue;

    juce::HeapBlock<char> globalModStorage, constSrcStorage, fxModStorage;
    juce::dsp::AudioBlock<float> globalModBlock;        // 11 channels
    juce::dsp::AudioBlock<float> constSrcBlock;         // 7 values
    juce::dsp::AudioBlock<float> fxModBlock;            // 16 channels

    std::deque<float> pitchWheelQueue, modWheelQueue;
    bool pitchWheelDisplayPending = false, modWheelDisplayPending = false;
    int pitchWheelDisplayValue = 0, modWheelDisplayValue = 0;
    bool clearPressurePending = false, clearModWheelPending = false;
    std::deque<std::pair<juce::String, float>> learnedCcQueue;
    std::unique_ptr<juce::XmlElement> pendingPreset;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> presetFadeGains[2];
    juce::CriticalSection processLock;
    int userWaveLevels = 20;
    std::array<juce::HeapBlock<char>, 4> userWaveStorage;
    std::array<juce::dsp::AudioBlock<float>, 4> userWaveBlocks;
    juce::AudioBuffer<double> waveImportBuffer;          // source cycles while a rebuild runs
    ZuWaveTableBuilder waveTableBuilder { oscData };     // band-limits changed user wavetables

private:
    /** Applies a pending voice count and voice mode; under the processing lock. */
    void updateVoiceState();

    /** One entry of the routing table: a data model's list building and ownership test. */
    struct ModelRoute
    {
        std::function<void()> createParamMap;
        std::function<bool (const juce::String&, float)> offer;
    };

    /** The 42 parameter-backed data models in the order the listener offers them an ID. */
    std::vector<ModelRoute> buildRoutingTable();

    /** Starts the tweak and undo timers, or hands the request to the message thread when a
        change arrives on another thread (timers and values must not be touched there). */
    void requestChangeFollowUps (bool bumpChangeCounter);

    void bumpChangeCounter();

    std::vector<ModelRoute> routingTable;
    std::atomic<bool> followUpRequest { false };     // tweak and undo timers wanted
    std::atomic<int> pendingCounterBumps { 0 };      // changeCounterValue raises not yet applied

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessor)
};
