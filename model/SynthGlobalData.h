#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include "model/HandOverFlag.h"
#include <array>
#include <cstdint>

/** Parameter mirror of everything synth-wide that is not an oscillator, filter, envelope or
    modulation unit: oscillator section, mixer, portamento, voice mode and count, tuning,
    master stage, pitch-bend range, sub and mod oscillators, vibrato, the controller-source
    settings and the whole vector oscillator section. It also carries the per-block values
    several engines share (host tempo and position, transport flags, pitch bend, pressure,
    display values, the five vector-path points).

    Every field is a single scalar (or an array of them) held as a relaxed atomic: the thread
    that changes a parameter writes it without a lock and the audio thread reads it once per
    block, so the race between them is defined and a read never sees a torn value.
    Parameter fields start at their catalogue defaults, converted as setParamVal converts them,
    so the model reads sensibly even before the processor pushes the defaults. */
class SynthGlobalData : public ZuDataModelBase
{
public:
    /** A modulatable value with its two modulation slots. The derived flags are refreshed
        whenever a slot's source or depth changes, never when the value itself changes. */
    struct ModTarget
    {
        RelaxedAtomic<float> value { 0.0f };            // the parameter's value, in its own units
        RelaxedAtomic<float> moddep[2] { 0.0f, 0.0f };  // slot depths, -1..1
        RelaxedAtomic<int> modsrc[2] { 0, 0 };          // slot sources, 0 none, 1..23
        RelaxedAtomic<bool> modActive { false };        // some slot has a source and a non-zero depth
        RelaxedAtomic<int> modState { 0 };              // bit 0 slot 1 in use, bit 1 slot 2 in use (0..3)
    };

    /** One of the four vector oscillator wave units. */
    struct VecOscUnit
    {
        RelaxedAtomic<float> oct { 0.0f };    // octave offset, -2..2
        RelaxedAtomic<int> ph { 0 };          // start phase: 0 random, 1..361 set (value - 1) / 360 of a cycle
        RelaxedAtomic<bool> phlink { true };  // starts at unit 1's phase; unit 1 has no switch and stays true
        ModTarget tune;                       // semitones, -12..12
        ModTarget fine;                       // semitones, -1..1
        ModTarget vol { 1.0f };               // level, 0..1
        ModTarget pan { 0.5f };               // 0 left .. 1 right, clamped to 0.000001..0.999999
    };

    static constexpr int numParamIds = 267;     // length of `ids`, including one placeholder

    SynthGlobalData() = default;

    void createParamMap() override;
    void setParamValAt (int position, float value) override;

    using ZuDataModelBase::updateModActiveStates;

    /** Recomputes modActive and modState of one target: `group` 0..26 names the target,
        `index` 0..3 the vector unit for groups 16..19. Unknown groups change nothing. */
    void updateModActiveStates (int group, int index) override;

    //== values written by the processor, the synthesiser and the voices
    RelaxedAtomic<float> hostPpqPosition { -1.0f };  // host play position, quarter notes; -1 before the first block
    RelaxedAtomic<int> currentVoiceIndex { -1 };     // pool index of the voice allocated last, -1 none
    RelaxedAtomic<int> oscmode { 0 };                // oscillator section
    RelaxedAtomic<float> bpm { 120.0f };             // host tempo, BPM
    HandOverFlag presetLoaded { false };             // raised after a state load; the synthesiser clears it
    RelaxedAtomic<bool> transportStarted { false };  // true for the block in which host playback starts
    RelaxedAtomic<bool> midioutonoff { false };      // send MIDI to the host
    RelaxedAtomic<bool> loopEndInBlock { false };    // the host loop end falls inside this block
    RelaxedAtomic<int> latencySamples { -1 };        // reported latency, samples; -1 none
    HandOverFlag latencyChanged { false };           // asks the processor to report latencySamples
    RelaxedAtomic<float> pressureValue { 0.0f };     // channel-pressure source value of the block, 0..1

    //== mixer
    ModTarget synth_mixer_osc[3] { { 1.0f }, {}, {} };          // oscillator levels 1..3, 0..1
    ModTarget synth_mixer_oscpan[3] { { 0.5f }, { 0.5f }, { 0.5f } }; // oscillator pans 1..3, clamped 0.000001..0.999999
    ModTarget synth_mixer_noise;                                // noise level, 0..1
    ModTarget synth_mixer_noisepan { 0.5f };                    // noise pan, clamped 0.000001..0.999999

    //== voices, portamento and master stage
    ModTarget synth_port;                       // portamento time, 0..1
    RelaxedAtomic<int> synth_portmode { 1 };             // portamento mode
    RelaxedAtomic<int> stepseqmenv_mode[3] { 0, 0, 0 };  // units 1..3: step sequencer or multi-point envelope
    RelaxedAtomic<int> synth_voicemode { 0 };            // 0 poly, 1 mono, 2 legato
    RelaxedAtomic<int> synth_voicenumb { 6 };            // voice count setting 0..14 (voices = value + 2)
    RelaxedAtomic<int> settings_monomode { 0 };          // variant of the mono voice mode, 0..1
    RelaxedAtomic<bool> mulccassign { false };           // stored only
    RelaxedAtomic<float> synth_transp { 0.0f };          // master tune, semitones -24..24
    RelaxedAtomic<float> synth_fine { 0.0f };            // fine tune, cents -100..100
    RelaxedAtomic<float> synth_mastervol { 0.5f };       // master volume, 0..1 before the volume curve
    RelaxedAtomic<bool> synth_masterlim { false };       // output limiter on
    RelaxedAtomic<bool> synth_masterboost { false };     // +6 dB output boost on
    HandOverFlag boostChanged { false };                 // raised after every boost store; the synthesiser clears it
    RelaxedAtomic<float> pbrange_lo { 2.0f };            // pitch-bend range down, semitones 0..48
    RelaxedAtomic<float> pbrange_hi { 2.0f };            // pitch-bend range up, semitones 0..48
    RelaxedAtomic<float> pitchBend { 0.0f };             // wheel position, (wheel - 8192) x 0.00012207, about -1..1

    //== sub and mod oscillators
    RelaxedAtomic<bool> synth_sub_onoff { true };        // sub-oscillator on
    RelaxedAtomic<int> synth_sub_wave { 0 };             // sub-oscillator waveform
    RelaxedAtomic<int> synth_sub_oct { 1 };              // sub-oscillator octave choice
    RelaxedAtomic<int> synth_sub_master { 0 };           // oscillator the sub follows
    RelaxedAtomic<bool> synth_oscsync { false };         // oscillator sync on
    RelaxedAtomic<int> synth_modosc_mode { 0 };          // Mod OSC render mode
    RelaxedAtomic<int> synth_modosc_syncmode { 0 };      // Mod OSC sync mode
    RelaxedAtomic<int> synth_modosc_fmopt { 0 };         // FM modulator: 0 sine of OSC1, 1 OSC1
    RelaxedAtomic<bool> synth_modosc_fmpunch { false };  // FM depth interpolated linearly
    ModTarget synth_modosc_ctrl { 0.5f };                // Mod OSC control 1, 0..1
    ModTarget synth_modosc_ctrl2 { 0.5f };               // Mod OSC control 2, 0..1

    //== vibrato
    RelaxedAtomic<float> vibRateHz { 0.0f };    // vibrato rate, Hz, derived each block by the synthesiser
    ModTarget synth_vib_rate { 0.5f };          // rate, 0..1
    ModTarget synth_vib_delay;                  // delay, 0..1
    ModTarget synth_vib_fade;                   // fade-in, 0..1
    ModTarget synth_vib_osc1dep;                // depth on oscillator 1, 0..1
    ModTarget synth_vib_osc2dep;                // depth on oscillator 2, 0..1
    ModTarget synth_vib_osc3dep;                // depth on oscillator 3, 0..1
    ModTarget synth_vib_osc4dep;                // depth on oscillator 4, 0..1

    //== modulation sources
    std::array<RelaxedAtomic<bool>, 6> engineMonoFlags {};     // LFO1, LFO2, S&H, SEQMENV1..3 run once for all voices
    std::array<RelaxedAtomic<float>, 19> srcDisplayValues {};  // latest value of sources 1..19 (entry = source - 1), for displays
    RelaxedAtomic<int> settings_modsrc1 { 0 };                 // pressure source: 0 channel pressure, 1 arp mod unit 1
    RelaxedAtomic<int> settings_modsrc2 { 0 };                 // mod-wheel source: 0 mod wheel, 1 arp mod unit 2
    RelaxedAtomic<int> settings_modsrcmpstate[7] { 1, 1, 1, 1, 1, 1, 1 }; // sources PB..R: 1 per voice at note start, 0 shared

    //== vector oscillator
    VecOscUnit vec_osc[4];                      // wave units 1..4
    RelaxedAtomic<int> vecSoloIndex { -1 };                          // soloed unit 0..3, -1 none
    RelaxedAtomic<int> vec_osc_ctrlmode { 0 };                       // 0 XY pad, 1 path
    ModTarget vec_xy_xpos { 0.5f };                                  // XY pad position, 0..1
    ModTarget vec_xy_ypos { 0.5f };                                  // XY pad position, 0..1
    RelaxedAtomic<int> vec_path_mode { 0 };                          // 0 once, 1 loop, 2 back and forth
    RelaxedAtomic<float> vecPathPoints[5][2] { { 0.5f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } }; // (x, y) 0..1
    RelaxedAtomic<bool> vec_path_tindiv { false };                   // each path segment uses its own time
    ModTarget vec_path_gtime { 0.785f };                             // global segment time, 0..1
    RelaxedAtomic<float> vec_path_gtimemul { 1.0f };                 // global time multiplier, 1..30
    RelaxedAtomic<float> vec_path_itime[5] { 0.785f, 0.785f, 0.785f, 0.785f, 0.785f }; // segment times, 0..1
    RelaxedAtomic<float> vec_path_itimemul[5] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }; // segment time multipliers, 1..30
    RelaxedAtomic<bool> vec_rotm_onoff { false };                    // rotary motion on
    RelaxedAtomic<int> vec_rotm_dir { 0 };                           // rotation direction, 0..1
    RelaxedAtomic<float> vec_rotm_ph { 0.0f };                       // start phase, 0..1
    RelaxedAtomic<bool> vec_rotm_sync { false };                     // rotation follows the tempo
    RelaxedAtomic<int> vec_rotm_synctyp { 0 };                       // synced note kind, 0..2
    RelaxedAtomic<int> vec_rotm_syncspd { 0 };                       // synced note value, 0..7
    RelaxedAtomic<float> vec_rotm_spdmul { 0.211f * 19.0f + 1.0f };  // speed multiplier, 1..20
    ModTarget vec_rotm_fspd { 0.3f };                                // free speed, 0..1
    ModTarget vec_rotm_wid { 0.3f };                                 // rotation width, 0..1

private:
    /** How one ID's value reaches its field. */
    enum class Conversion : std::uint8_t
    {
        none,           // placeholder entry: nothing is stored
        asFloat,
        clampedPan,     // 0.000001..0.999999
        asInt,          // truncated toward zero
        asBool,         // value > 0.5
        boost,          // bool, and boostChanged raised
        octave,         // value - 2
        timeMul,        // value x 29 + 1
        speedMul,       // value x 19 + 1
        solo,           // solo switch of unit `index`
        modSource,      // slot source of target (`group`, `index`)
        modDepth        // slot depth of target (`group`, `index`)
    };

    struct Decode
    {
        Conversion conversion = Conversion::none;
        RelaxedAtomic<float>* floatField = nullptr;
        RelaxedAtomic<int>* intField = nullptr;
        RelaxedAtomic<bool>* boolField = nullptr;
        int group = -1;
        int index = 0;
    };

    void addId (const juce::String& id, Decode decode);
    void addFloat (const juce::String& id, RelaxedAtomic<float>& field, Conversion conversion = Conversion::asFloat);
    void addInt (const juce::String& id, RelaxedAtomic<int>& field);
    void addBool (const juce::String& id, RelaxedAtomic<bool>& field, Conversion conversion = Conversion::asBool);
    void addTarget (const juce::String& id, ModTarget& target, int group, int index = 0,
                    Conversion valueConversion = Conversion::asFloat);

    ModTarget* targetOf (int group, int index) noexcept;

    // Position in `ids` -> field and conversion; filled with `ids` by createParamMap.
    std::array<Decode, numParamIds> decodeTable {};
};
