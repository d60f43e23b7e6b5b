#pragma once

#include "dsp/VantorTables.h"
#include "dsp/ZuSsePhasor.h"
#include "model/LfoData.h"
#include "synth/Vantor_ModEngineBase.h"
#include <array>

class SynthGlobalData;

/** One LFO unit (sources LFO1, LFO2): a phasor read through one of eight waveform tables,
    optionally inverted, squared and saturated, then offset, made bipolar, scaled by the level
    and limited to -1..1. With retrigger on, a note start restarts the cycle, waits the delay
    and fades the signal in; one-shot then holds the waveform's end after one cycle.

    Reads the unit's record of LfoData and the tempo and host position of SynthGlobalData;
    publishes the first sample of each block to the source display and, while the editor
    records, the phase after each block to the unit's phase trace. Audio thread only, apart
    from construction; processBlock allocates nothing. */
class Vantor_LfoEngine : public Vantor_ModEngineBase
{
public:
    static constexpr int numWaves = 8;          // waveform tables, parameter values 0-7
    static constexpr int tablePoints = 128;     // points per waveform and saturation table

    /** Builds the tables; `unitIndex` 0 or 1 picks the LFO record (others throw
        std::out_of_range here, never on the audio thread). Unprepared until prepare. */
    Vantor_LfoEngine (LfoData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Sizes the phase scratch for the maximum block size and restarts the phase at 0. */
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    /** Restarts the phase at 0; a running delay or fade goes on. */
    void reset() override;
    /** Samples the eight waveforms and the saturation curve into their tables. */
    void initialize() override;
    /** Places a tempo-synced phase where the song position puts it (ppq: quarter notes). */
    void syncToHost (float ppq) override;
    /** Tempo of the phasor, BPM (at least 10). */
    void setBpm (float newBpm) override;
    /** With retrigger on: restarts the cycle and arms the delay and the fade-in. */
    void startNote (int) override;

    /** Writes numSamples values (-1..1) into channel 0 of the block from its start; further
        channels get the same values. Other arguments are not read. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;

    LfoData& data;
    SynthGlobalData& globalData;
    const int displayEntry;             // srcDisplayValues entry this unit writes (7 or 8)

    /** Shapes n phases (0..1) into output values (-1..1) with the settings of u: waveform,
        inversion, squaring, saturation, offset, polarity, level and the final limit. */
    void renderShape (const LfoData::LfoUnitData& u, const float* phase, float* out, int n) const noexcept;

private:
    void updatePhasorRate() noexcept;

    LfoData::LfoUnitData& unit;
    juce::SharedResourcePointer<VantorTables> tables;
    // Each waveform table as pairs of neighbouring points (point i, point i + 1), the last
    // point repeated as the guard, so that four phases read their pairs with four loads.
    alignas (16) std::array<std::array<float, 2 * tablePoints>, numWaves> wavePairs {};
    juce::dsp::LookupTableTransform<float> saturationTable;
    ZuSsePhasor<float> phasor;
    juce::AudioBuffer<float> phaseScratch;          // one channel, maximum block size

    int delayCounter = 0;                           // samples still to wait before the signal starts
    FadeIn fade;                                    // retrigger fade-in
};
