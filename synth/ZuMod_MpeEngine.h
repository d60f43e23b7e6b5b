#pragma once

#include "dsp/ZuSsePhasor.h"
#include "model/StepSeqData.h"
#include "synth/Vantor_ModEngineBase.h"
#include "synth/ZuModSmoother.h"
#include "synth/ZuMod_LookupTable.h"

#include <array>

class SynthGlobalData;

/** One multi-point envelope unit (sources SEQMENV1-3 in envelope mode): a phasor runs through
    the shape the editor draws (1024 points of the unit's envTable) once per cycle, repeating,
    once (one-shot with retrigger), or up to a sustain point where it waits for the release of
    the note, then runs on to 0.99 of the cycle and holds there.

    The shape arrives from the message thread through the unit's table and its atomic version:
    it is compared every 0.3 s and at each retriggered note start and copied into fixed storage
    when the version moved, so taking a new shape allocates nothing. The elapsed-sample count
    that places the stop points saturates instead of overflowing. */
class ZuMod_MpeEngine : public Vantor_ModEngineBase
{
public:
    static constexpr int tableSize = StepSeqData::envTableSize;     // points of the shape

    ZuMod_MpeEngine (StepSeqData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Sizes the phase buffer for the processing spec's maximum block size, restarts the phasor and sets
        up the smoother; the only place the engine allocates after construction. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Forgets the notes held; the envelope itself stands where it is. */
    void reset() override                               { heldCount = 0; }
    /** Sizes the shape table (1024 zero points until the first copy). */
    void initialize() override;
    void syncToHost (float ppq) override;
    void setBpm (float bpm) override;
    /** With retrigger: restarts the shape from its start after the delay, with the fade-in,
        and takes a new shape if there is one. Without: only leaves the end state. */
    void startNote (int) override;
    /** Release: with sustain on, the last held note lets the envelope run on to its end. */
    void stopNote (int) override;

    /** Writes numSamples values (0..1, or -1..1 when bipolar) into channel 0 of the block and
        copies them to any further channels. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;

    /** Sets the phasor's target frequency from the rate controls (Hz, at most 10 free). */
    void updateLoopSpd() noexcept;
    /** Copies the unit's shape when its version differs from the one last taken. */
    void updateEnvTable() noexcept;

    int getElapsedSamples() const noexcept              { return elapsedSamples; }  // samples run since the retriggered start
    bool isHolding() const noexcept                     { return sustainHold && ! releaseSeen; }
    bool isAtEnd() const noexcept                       { return envAtEnd; }

    StepSeqData& data;
    SynthGlobalData& globalData;

private:
    void processChunk (juce::dsp::AudioBlock<float>& block, int n, bool publish) noexcept;
    /** round (sample rate x stopPoint / max (f, 0.009)), f the target frequency; in samples. */
    int thresholdSamples (float stopPoint) const noexcept;
    float limitedSustainPos() const noexcept;
    void appendTrace (float value) noexcept;
    StepSeqData::SeqUnitData& unit() noexcept           { return data.seqUnits[(size_t) slot]; }
    const StepSeqData::SeqUnitData& unit() const noexcept { return data.seqUnits[(size_t) slot]; }

    const int slot;                 // unit index limited to 0..2
    ZuSsePhasor<float> masterPhasor;    // envelope position, 0 to 1 over one cycle
    juce::HeapBlock<float> phaseMemory;
    int phaseCapacity = 0;          // samples the phase buffer holds

    int refreshInterval = 1000;     // samples between checks of the table version
    int refreshCounter = 0;         // samples since the last check
    int heldCount = 0;              // retriggered notes started and not yet stopped
    bool wasOn = false;             // the unit was on in the previous block
    bool noteHeld = false;          // a retriggered note is down
    int delayCounter = 0;           // samples still to wait after a retriggered start
    int elapsedSamples = 0;         // samples run since the retriggered start, saturating
    bool envAtEnd = false;          // ran to the end after a release; holds heldValue
    float heldValue = 0.0f;         // value held at a stop point
    int knownTableVersion = -1;     // the unit's tableVersion at the last copy
    bool sustainHold = false;       // stands at the sustain point (or released before it)
    bool releaseSeen = false;       // released while sustain was on
    int displayEntry = 10;          // entry of srcDisplayValues (SEQMENV1-3)

    ZuMod_LookupTable<float> envLookup;
    std::array<float, tableSize> envCopy {};    // the engine's copy of the shape
    FadeIn fade;
    ZuModSmoother smoother;
};
