#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/VantorTables.h"
#include "dsp/ZuLimiter.h"
#include "synth/Vantor_LfoEngine.h"
#include "synth/Vantor_SahEngine.h"
#include "synth/Vantor_StepSeqEngine.h"
#include "synth/ZuMod_MpeEngine.h"
#include "synth/Vantor_MacroEngine.h"

#include <array>
#include <vector>

class SynthGlobalData;
class FxChainData;
class OscData;
class FilterData;
class LfoData;
class StepSeqData;
class SahData;
class MacroData;
class ZuRackFx_MainEngine;
class VantorVoice;

/** The polyphonic synthesiser: voice allocation and the voice modes (poly, mono, legato),
    the polyphony limit with quick fades of the voices it frees, the controller and note
    modulation sources, the shared (global) modulation units and the master section.

    A pool of twenty voices is added by the processor; `voiceCount` of them (from index 0)
    may take new notes. In poly mode four of those entries are spare room for the tails of
    voices that were taken over, so the polyphony is `voiceCount` - 4.

    It keeps references to the data models, which are built after it, and reads nothing
    through them while it is constructed. Everything runs on the audio thread inside the
    processor's processing lock, apart from construction. */
class VantorSynthesiser : public juce::Synthesiser
{
public:
    static constexpr int poolSize = 20;             // voices the processor adds
    static constexpr int spareVoices = 4;           // poly entries kept for fading tails
    static constexpr int heldListCapacity = 512;    // notes a held list keeps before it drops its oldest

    VantorSynthesiser (SynthGlobalData& globalData, FxChainData& chainData, OscData& oscData,
                       FilterData& filterData, LfoData& lfoData, StepSeqData& stepSeqData,
                       SahData& sahData, MacroData& macroData, ZuRackFx_MainEngine& fxRack);
    ~VantorSynthesiser() override;

    //== set-up (processor, under its processing lock)
    /** Prepares the global modulation units, the gain ramps, the limiter and the controller
        smoothers. The voices and the effect rack are prepared by the processor. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Fades every key-held voice quickly and empties the held lists. */
    void reset();

    /** 0 poly, 1 mono, 2 legato; copied into every voice. */
    void setVoiceMode (int mode);

    /** Views of the processor's blocks: the global modulation block (11 channels), the
        note-source row (1 x 7) and the effect modulation copy (16 channels). */
    void setSharedBlocks (juce::dsp::AudioBlock<float> globalMod, juce::dsp::AudioBlock<float> sourceRow,
                          juce::dsp::AudioBlock<float> voiceModCopyBlock) noexcept;

    /** Releases (with tail) every voice whose key is down and which no sustain pedal holds. */
    void checkAndMakeOffActiveVoices();

    /** Zero the mod-wheel (source 2) or channel-pressure (source 3) entry of the row. */
    void clearModWheelSrcVal() noexcept;
    void clearChannelPressureSrcVal() noexcept;

    /** Voices (of all twenty) that sound: active and not fading after a take-over. */
    int getActiveVoiceNumber() const;

    //== note handling (framework dispatch)
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    /** All-notes-off and all-sound-off also forget the held-note stacks, so a legato voice,
        which ignores note-offs while a key is held, is released too. */
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue) override;
    void handleChannelPressure (int midiChannel, int channelPressureValue) override;

    /** Frees voices ahead of a note-on: the polyphony limit in poly mode, the hand-over in
        mono mode, stray voices at the start of a legato phrase. */
    void checkAndStopOverVoice (int midiChannel);

    /** Removes every occurrence of `note`, keeping the order of the rest. */
    static void processPlayingStackNoteList (std::vector<int>& list, int note);

    /** Which global units run here (mono trigger mode, or any non-poly voice mode). */
    void updateModMonoState();

    /** The voice at a pool index, or nullptr. */
    VantorVoice* getVantorVoice (int index) const noexcept;

    //== note state (read by the voices)
    int voiceCount = 4;                     // pool entries note allocation may use
    int voiceMode = 0;                      // 0 poly, 1 mono, 2 legato
    std::vector<int> playingStack;          // every sounding note-on, duplicates allowed
    std::vector<int> keyStack;              // mono/legato: distinct held notes, oldest first
    std::vector<int> sustainedNotes;        // notes held by the sustain pedal, oldest first
    bool sustainOn = false;                 // sustain pedal down (controller 64 above 63)
    int lastNote = -1;                      // note of the latest note-on, -1 before the first
    float lastVelocity = 0.0f;              // velocity of the latest note-on, 0..1
    bool legatoActive = false;              // legato mode with a key held: the legato voice keeps sounding
    int lastVoiceIndex = -1;                // pool index of the last allocated voice, -1 none
    int noteOnSerial = 0;                   // note-on counter (age order), wraps at 2^31 - 1
    bool polyAftertouchActive = false;      // a polyphonic aftertouch reached a voice

    //== modulation sources
    juce::SmoothedValue<float> modWheelSmoother;    // mod wheel, 0..0.9921875
    juce::SmoothedValue<float> pressureSmoother;    // channel pressure, 0..0.9921875
    float lastModWheel = 0.0f;                      // smoother output after the last CC1
    float lastChannelPressure = 0.0f;               // smoother output after the last pressure message
    float alternateValue = -1.0f;                   // flips sign at each alternate update
    juce::Random noteRandom;                        // re-seeded at every note-on
    int noteSourceAge = 0;                          // samples since the last forced source update, saturating

    std::array<bool, 6> engineMono {};              // LFO1, LFO2, S&H, SEQMENV1..3 run here
    std::array<int, 6> globalEngineOrder { 0, 1, 3, 4, 5, 2 };  // run order; unit number = channel

    //== blocks lent by the processor
    juce::dsp::AudioBlock<float> globalModBlock;    // 11 ch: LFO1, LFO2, S&H, SEQMENV1..3, MACRO1..4
    juce::dsp::AudioBlock<float> noteSourceRow;     // 1 x 7: PB, MW, PS, V, KT, A, R
    juce::dsp::AudioBlock<float> voiceModCopy;      // 16 ch: the tracked voice's modulation

    int displayVoiceIndex = -1;                     // voice whose modulation is copied and shown
    bool envDisplayValid = false;                   // envelope display values come from a tracked voice

    //== master section
    std::array<juce::SmoothedValue<float>, 2> volumeRamps;  // master volume gain per channel
    std::array<juce::SmoothedValue<float>, 2> boostRamps;   // boost gain per channel; 0 until the first boost value
    float boostGain = 1.9952623f;                           // +6 dB
    ZuLimiter limiter;                                      // output limiter, -0.4 dB

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };

    /** Voices run their filters side by side (on by default); off, each voice renders on its
        own, as it does for blocks longer than the voices were prepared for. The two give the
        same output within the filters' denormal flush. */
    void setVoicesSideBySide (bool on) noexcept      { voicesSideBySide = on; }

protected:
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;

    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                           int midiNoteNumber, bool stealIfNoneAvailable) const override;

    /** Never reached: findFreeVoice does not steal, checkAndStopOverVoice frees voices first. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound*, int, int) const override { return nullptr; }

private:
    struct StealCandidate
    {
        int note = 0;
        int index = 0;
        int serial = 0;
    };

    void stopOverVoicesPoly();
    bool freeReleasedVoice();                       // one cycle of the released path
    bool freeSustainedVoices (int excess);          // one cycle of the sustain path
    void freeFallbackVoice();
    void quickReleaseVoice (VantorVoice& voice);
    int limit() const noexcept                      { return voiceCount - spareVoices; }
    int searchBound() const noexcept                { return juce::jlimit (0, voices.size(), voiceCount); }

    bool voicesSideBySide = true;
    void renderVoicesSideBySide (juce::AudioBuffer<float>& output, int startSample, int numSamples);

    void writeNoteSources (int note, float velocity);
    void startGlobalEngines();
    void renderGlobalUnits (int numSamples);
    void copyVoiceModulation();
    void applyMaster (juce::AudioBuffer<float>& output, int startSample, int numSamples);
    void writeSourceDisplay();
    void trackVoice();
    void refreshIdleDisplays();
    void beginDisplayHandOff();
    void endDisplayHandOff();
    std::array<bool, 2> lfoTraceClaimed {};         // LFO traces this block records (cleared at its start)

    static void applyRamp (juce::SmoothedValue<float>& ramp, float* samples, int numSamples) noexcept;
    static void appendBounded (std::vector<int>& list, int note);
    static bool contains (const std::vector<int>& list, int note);
    float& sourceEntry (int index) noexcept;

    juce::SharedResourcePointer<VantorTables> tables;

    SynthGlobalData& globalData;
    OscData& oscData;
    FilterData& filterData;
    LfoData& lfoData;
    StepSeqData& stepSeqData;
    SahData& sahData;
    MacroData& macroData;
    ZuRackFx_MainEngine& fxRack;

    Vantor_LfoEngine lfo1, lfo2;
    Vantor_StepSeqEngine seq1, seq2, seq3;
    ZuMod_MpeEngine menv1, menv2, menv3;
    Vantor_SahEngine sah;
    Vantor_MacroEngine macroEngine;
    std::vector<Vantor_ModEngineBase*> modEngines;  // LFO1, LFO2, S&H, SEQ1..3, MENV1..3; not owning

    std::vector<StealCandidate> stealCandidates;
    float dummySource = 0.0f;                       // target of source writes before the row is lent

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorSynthesiser)
};
