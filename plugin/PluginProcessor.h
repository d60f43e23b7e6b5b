#pragma once

#include "plugin/ZuParamBase.h"
#include "plugin/ParamRouter.h"
#include "plugin/PluginSettingState.h"
#include "plugin/VantorKeyboardState.h"
#include "plugin/RestoredPresetAnchor.h"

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
#include "fx/ZuScopeSampleFifo.h"

#include "plugin/ZuFixedRing.h"
#include "plugin/ZuWheelQueue.h"
#include "synth/MTSClient.h"
#include "synth/VantorSynthesiser.h"
#include "model/ZuPresetDataBaseData.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>

class TriggeredScope;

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
    /** A load of the current preset that has not been restored yet takes the file's new
        details, so it does not bring back those the file had when it was chosen. Message thread. */
    void currentPresetRewritten (const juce::XmlElement& document) override;
    /** The path of the file "Save" writes over; empty once the host has restored a state of
        its own, which belongs to the host's project and not to any preset file. Message thread. */
    juce::String currentPresetPath();

    //== settings file
    /** Tells the open editor that the settings file could not be written. */
    void settingsFileNotWritten() override;

    //== numbered timers (the multi-timer of the parameter base)
    void timerCallback (int timerID) override;
    // The settings state's learn timeout keeps its own single-timer callback beside this one.
    using PluginSettingState::timerCallback;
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

    /** "Initialize All Param Values" is setting the initial sound: the editor resets its panels
        after it, and what that changes outside the parameters belongs to the same edit, heard
        once 300 ms later. Message thread. */
    void initialSoundLoading();

    /** Appends the tweak mark "*" to the shown preset name unless it holds one already; an
        empty name becomes "Preset*". Message thread (timer 2). */
    void presetIsTweaked();

    //== state document: host chunk, preset files and clipboard text share one form
    /** Appends the whole state to `root` (tag "VANTOR"): attributes, then the seven trees. */
    void saveStateToXML (juce::XmlElement& root);

    /** The parameter base's digest of the state outside the parameters, with what the
        processor's models keep: the preset details, the shape, velocity and wave tables and the
        vector path. Message thread. */
    juce::uint64 outsideParametersDigest() override;

    /** The state document as XML text, for the clipboard. */
    void getStateAsText (juce::String& text);

    /** The state document for a preset file. */
    juce::XmlElement getXmlStateForSaveingPreset();

    /** The host parameter state tree (not the state document). */
    juce::ValueTree& getValueTreeStateSavingPreset()             { return parameters.state; }

    /** Restores a state document. A null element or another root tag restores nothing but
        still ends the start-up phase, resets the notes and clears the undo history. */
    void loadStateFromXML (const juce::XmlElement* element);

    /** Restores a state document given as XML text; text that does not parse changes nothing. */
    void setStateFromText (const juce::String& text);

    /** The editor's preset load: fades out, restores 60 ms later (timer 6), fades back in
        60 ms after that (timer 7). Refused (false, the element dropped) while a restore runs or
        without an element. A state taken before timer 6 makes the load itself (see
        getStateInformation). Message thread. */
    bool loadingPreset (std::unique_ptr<juce::XmlElement> element);

    /** The host closes the editor: what the musician started in it is finished now, so that the
        host hears it inside its own call (see Vst2DispatchGuard). A preset load still waiting
        for timer 6 is made once its fade-out has had its 60 ms, a load still settling counts as
        settled, and an edit outside the parameters is heard though the editor may not have seen
        the button let go. Message thread. */
    void finishEditsForHost();

    /** A preset load still waiting for its fade is made now, once its fade-out has had its
        60 ms (the host takes the state, and it must hold the musician's last step). Message
        thread. */
    void finishPendingPresetLoad();

    /** The host takes the state while the editor is open: a load of the musician's still
        settling counts as settled and an edit outside the parameters is heard now, so that the
        host hears of them before it takes the state, not after it has saved it. Message
        thread. */
    void finishEditsBeforeStateIsTaken();

    //== MIDI learn
    /** Arms a learn for a parameter ID; the next controller (0..127) binds to it. The learn
        ends unanswered after 10 s (timer 17). Message thread. */
    void startMidiLearn (juce::String paramId);

    /** Empties the lowest controller slot that holds the ID; nothing is saved. Message thread. */
    void midiUnLearn (juce::String paramId);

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

    /** Every data model builds its list of parameter IDs, in routing order; then the router
        resolves every ID to its owner once. */
    void createParamMap();

    /** Routes of every parameter ID, resolved by createParamMap. */
    const ParamRouter& getParamRouter() const noexcept           { return paramRouter; }

    /** Whether the named modulator ("LFO1", "LFO2", "SAH", "SEQMENV1".."SEQMENV3") runs bipolar. */
    bool getCurModUniBiState (juce::String modulatorName);

    /** Whether modulation source number `slot` + 1 (1..23) currently runs bipolar. */
    bool getModSrcPolarity (int slot);

    //== members, in construction order
    MTSClient* mtsClient;
    ZuRackFx_MainEngine fxRackEngine;
    VantorSynthesiser synth;
    VantorKeyboardState keyboardState;
    std::atomic<bool> voiceStatePending { false };     // voice count or mode changed: the next block reapplies them
    std::atomic<bool> resetPending { false };          // next block resets synth, MIDI effects and keyboard
    std::atomic<bool> restoreResetPending { false };   // after a state restore: the same reset, before the next block's events
    bool trePanSyncPending = false;                     // the tremolo/panner is owed a start position
    bool restartPending = false;                        // the next start of playback clears the delay lines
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
    ZuScopeSampleFifo scopeSamples;                     // the scope tap's blocks, for the display's render thread
    juce::TimeSliceThread scopeThread { "Scope Thread" };
    // The rack's oscilloscope display renders on scopeThread and lives as long as the processor,
    // open editor or not. It is an editor class, so this header holds it by pointer.
    std::unique_ptr<TriggeredScope> scopeDisplay;
    TriggeredScope& scope;

    // host position and tempo bookkeeping of the block path
    double loopStartPpq = 0.0;                          // host loop start, beats; never above loopEndPpq
    double loopEndPpq = 0.0;                            // host loop end, beats
    double beatsPerSample = 0.0;                        // at the last seen tempo, for the free-running position
    double hostPpq = 0.0;                               // beat position of the current block
    double lastHostBpm = 5.123456789;                   // last valid host tempo; the sentinel matches no host
    double samplesPerBeat = 0.0;                        // at the last seen tempo
    bool wasPlaying = false;                            // the host played in the last block with a position

    NoteHandler noteHandler;
    std::vector<NoteEventRecord> noteEvents;            // the block's note events, in arrival order
    ZuMidiFX_MainEngine midiFxEngine;
    std::vector<HeldKeyPair> noteIdKeys;                // (key, note id) of held keys, kept across blocks
    std::atomic<bool> modDisplayRequest { false };     // restore or editor asks for a modulator redraw
    juce::Value modDisplayValue;
    juce::Value changeCounterValue;
    juce::Value editorValue;

    juce::HeapBlock<char> globalModStorage, constSrcStorage, fxModStorage;
    juce::dsp::AudioBlock<float> globalModBlock;        // 11 channels
    juce::dsp::AudioBlock<float> constSrcBlock;         // 7 values
    juce::dsp::AudioBlock<float> fxModBlock;            // 16 channels

    ZuWheelQueue pitchWheelQueue, modWheelQueue;        // editor wheel positions: 0..16,383 and 0..127
    // Written by the block path, taken by the editor on the message thread.
    HandOverFlag pitchWheelDisplayPending { false }, modWheelDisplayPending { false };
    RelaxedAtomic<int> pitchWheelDisplayValue { 0 }, modWheelDisplayValue { 0 };
    std::atomic<bool> clearPressurePending { false }, clearModWheelPending { false }; // a source slot changed: the next block clears that held value
    static constexpr size_t learnedCcCapacity = 1024;
    // (catalogue index, -1 for none; value 0..1). Indices, not IDs: an entry the audio thread
    // drops from a full queue owns nothing, so dropping it frees nothing.
    ZuFixedRing<std::pair<int, float>, learnedCcCapacity> learnedCcQueue;
    // The preset a load of the musician's waits for its fade with. Taken by whichever thread makes
    // the load: the message thread on its timer, or a thread that takes the state meanwhile.
    std::mutex pendingPresetLock;
    std::unique_ptr<juce::XmlElement> pendingPreset;   // under pendingPresetLock
    // Set by a host's restore off the message thread; the message thread then drops the path.
    std::atomic<bool> presetFileDetached { false };
    RestoredPresetAnchor restoredPreset;   // the preset the last host state named, for the arrows
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> presetFadeGains[2];   // audio thread only
    std::atomic<float> presetFadeRequest { -1.0f };   // new fade target 0..1 for the next block, -1 none
    juce::CriticalSection processLock;
    int userWaveLevels = 20;
    std::array<juce::HeapBlock<char>, 4> userWaveStorage;
    std::array<juce::dsp::AudioBlock<float>, 4> userWaveBlocks;
    juce::AudioBuffer<double> waveImportBuffer;          // source cycles while a rebuild runs
    ZuWaveTableBuilder waveTableBuilder { oscData };     // band-limits changed user wavetables

    /** Turns the block's MIDI into note-event records and held keys, and copies controllers,
        wheel and pressure into `midiOut`. Audio thread, under the processing lock. */
    void processMidiInput (const juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut, int numSamples);

    /** Applies a pending voice count and voice mode; under the processing lock. */
    void updateVoiceState();

    /** Capacities reserved for the lists the block path grows, so that it never allocates. */
    static constexpr size_t maxNoteEvents = 2048, maxHeldKeys = 512, maxSoundingNotes = 512;
    static constexpr int midiBufferBytes = 32768;

private:
    /** One stretch of at most the prepared block size: MIDI in, MIDI effects, synthesiser,
        fade and clip. `chunkStart` is its offset in the host block, for the transport and the
        MIDI sent back to the host. */
    void processChunk (juce::AudioBuffer<float>& audio, juce::MidiBuffer& hostMidi, int numSamples, int chunkStart);

    /** Reads tempo, loop and position from the host and hands them on (a stretch that starts
        `chunkStart` samples into the host block). */
    void updateTransport (int numSamples, int chunkStart);

    /** Gives the block's note-on records their ids and the note handler its new entries. */
    void completeNoteEvents();

    void applyPresetFade (juce::AudioBuffer<float>& audio, int numSamples);
    /** Timer 6: restores the waiting preset as the musician's edit (unless a state taken
        meanwhile has made the load) and starts the fade-in. */
    void restorePendingPreset();

    /** The preset a load waits for its fade with, taken: null when none waits. Any thread. */
    std::unique_ptr<juce::XmlElement> takePendingPreset();

    /** Stops every voice and MIDI effect and forgets the held keys and note ids. */
    void resetEngine (int numSamples);

    /** Applies the learned controller moves queued by the block path; message thread. */
    void applyLearnedControllers();

    /** Registers the 42 parameter-backed data models with the router, in the order the
        listener offers them an ID. */
    void registerRoutingModels();

    /** Starts the tweak and undo timers for an edit, or hands the request to the message
        thread when it arrives on another thread (timers and values must not be touched there). */
    void requestChangeFollowUps (bool bumpChangeCounter, bool isEdit);

    void bumpChangeCounter();

    /** Flips modDisplayValue between 1 and 0, so that its listeners redraw. */
    void toggleModDisplay();

    /** Posts a numbered command to the editor, when one is open. */
    void postToEditor (int command);

    /** The closing steps of every restore: start-up over, notes reset, editor refreshed,
        undo history cleared. */
    void finishRestore();

    /** Takes the parameters of a state document, except those held back. */
    void restoreParameters (const juce::XmlElement& root, bool oldDocument, const juce::SparseSet<int>& heldBack);

    /** Takes the MIDI-effect rack, velocity curve, scale map and arpeggiator grid trees. */
    void restoreMidiFxTrees (const juce::XmlElement& root);

    ParamRouter paramRouter;
    std::atomic<bool> followUpRequest { false };     // tweak and undo timers wanted
    bool editorWasOpen = false;                       // at the last tick of the outside-edit poll
    double presetRequestedAtMs = 0.0;                 // when the waiting preset load was asked for; message thread
    std::atomic<size_t> lastChunkBytes { 0 };         // size of the last state chunk saved, to size the next one's block
    static constexpr size_t chunkSlackBytes = 4096;   // beyond it: the stream grows the block when it reaches its end
    // Timers the block path wants started; the message-thread poll starts them, so the audio
    // thread never touches the timer list.
    std::atomic<bool> wheelDisplayTimerRequest { false }, learnedCcTimerRequest { false }, learnSaveTimerRequest { false };
    std::atomic<bool> editorRefreshRequest { false };   // a restore off the message thread wants the panels refreshed

    bool prepared = false;                              // set by the first full preparation
    const int voiceNumbIndex = profile.getParamIndexFromString ("synth_voicenumb");   // looked up once:
    const int voiceModeIndex = profile.getParamIndexFromString ("synth_voicemode");   // no text on the audio thread
    juce::MidiBuffer synthMidi;                         // the synthesiser's MIDI of one stretch
    juce::MidiBuffer chunkMidi;                         // host MIDI of one stretch, offsets from its start
    juce::MidiBuffer hostMidiOut;                       // MIDI for the host, offsets in the host block
    juce::MidiBuffer deferredMidi;                      // events of a skipped block, played at the next one
    std::vector<std::pair<int, int>> endedNotes;
    std::atomic<int> pendingCounterBumps { 0 };      // changeCounterValue raises not yet applied

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessor)
};
