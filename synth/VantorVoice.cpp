/*
 * Renders one synthesiser voice in chunks no longer than the prepared maximum: modulation and
 * envelopes first, then one of six oscillator sections, noise, filters, DC blocking and the scaled
 * add into the output. The chunk is cut into stages so that a caller can batch work over several
 * voices: beginChunkToPhases hands out phase lanes, the caller advances them, completeChunk
 * renders the waveforms, filterJob describes the filter work and finishChunk writes the result.
 * The stages pass their state on through the voice's scratch blocks, sectionMode and two sample
 * counters, so they must run in that order with nothing else rendering the voice in between.
 * renderNextBlock runs the same stages for one voice alone.
 */
#include "synth/VantorVoice.h"

#include "model/SynthGlobalData.h"
#include "synth/MTSClient.h"
#include "synth/VantorSynthesiser.h"
#include "synth/ZuModSig.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace
{
// Allocates into `memory`, which stays the owner; the returned block is only a view. A second call
// with the same memory frees the old samples, so views handed out before it must be set again. The
// explicit clear is needed because the allocation leaves the samples uninitialised.
juce::dsp::AudioBlock<float> allocateBlock (juce::HeapBlock<char>& memory, size_t channels, size_t samples)
{
    juce::dsp::AudioBlock<float> block (memory, channels, samples, 16);
    block.clear();
    return block;
}

double retuningRatio (MTSClient* client, int note) noexcept
{
    // Without a tuning client the factor is neutral and the note keeps its standard pitch.
    if (client == nullptr)
        return 1.0;

    // The channel argument -1 asks for the tuning without naming a MIDI channel. A ratio that is
    // zero, negative, infinite or NaN falls back to 1.0, since it would otherwise spread into the
    // oscillators' pitch.
    const double r = MTS_RetuningAsRatio (client, (char) note, (char) -1);
    return std::isfinite (r) && r > 0.0 ? r : 1.0;
}

/** Oscillator sections 0..5; any other value runs no oscillator. */
constexpr bool sectionSounds (int section) noexcept { return section >= 0 && section <= 5; }
// These values are compared with sectionMode, the voice's own copy of globalData.oscmode. Mode 0
// has no case label in the note-start switches and is reached through their default branch.
constexpr int twoOscMode = 0;     // "2OSC + SUB"
constexpr int threeOscMode = 1;
constexpr int modOscMode = 2;
constexpr int pdOscMode = 3;
constexpr int vecOscMode = 4;
constexpr int pluckMode = 5;

constexpr float outputScale = 0.8f;     // headroom for twenty voices summed

/** dest = (or +=) x times the envelope (when there is one) times the output scale: the passes
    the voice's finishing made one after the other (multiply by the envelope, by the scale, add
    into the host's buffer), fused, each operation with its operands in their former order. */
template <bool Enveloped, bool Replace>
void scaleInto (float* dest, const float* x, const float* env, int n) noexcept
{
    const __m128 scale = _mm_set1_ps (outputScale);
    int i = 0;

    // Unaligned loads and stores, because dest begins at whatever sample the host's block starts
    // on.
    for (; i + 4 <= n; i += 4)
    {
        __m128 v = _mm_loadu_ps (x + i);
        if constexpr (Enveloped)
            v = _mm_mul_ps (v, _mm_loadu_ps (env + i));
        v = _mm_mul_ps (v, scale);
        if constexpr (! Replace)
            v = _mm_add_ps (_mm_loadu_ps (dest + i), v);
        _mm_storeu_ps (dest + i, v);
    }

    // The rest that does not fill a vector: with n = 10 the loop above handles samples 0 to 7 and
    // this one 8 and 9. It multiplies in the same order, envelope before scale, so a sample's
    // value does not depend on which loop it falls into.
    for (; i < n; ++i)
    {
        float v = x[i];
        if constexpr (Enveloped)
            v = v * env[i];
        v = v * outputScale;
        dest[i] = Replace ? v : dest[i] + v;
    }
}
} // namespace

// The order of voiceEngines matters: updateModulationUnits picks the step sequencers at indices 3
// to 5 and the mpe engines at 6 to 8 by arithmetic. The sample blocks stay empty until prepare,
// and a modBlock with no channels is how the render code recognises an unprepared voice.
VantorVoice::VantorVoice (int index, VantorSynthesiser& s, SynthGlobalData& g, OscData& o, FilterData& f,
                          EnvData& e, LfoData& l, StepSeqData& st, SahData& sahData, MathData& m, MTSClient* t)
    : voiceIndex (index), synth (s), globalData (g), oscData (o), lfoData (l), tuning (t),
      envEngine (e, g, index),
      twoOscSection { Vantor_Synth_OscEngine2 (o), Vantor_Synth_OscEngine2 (o), Vantor_Synth_OscEngine2 (o) },
      sharedSub (o),
      threeOscSection { Vantor_Synth_OscEngine (o), Vantor_Synth_OscEngine (o), Vantor_Synth_OscEngine (o) },
      modOscSection { Vantor_Synth_OscEngine3 (o, index), Vantor_Synth_OscEngine3 (o, index), Vantor_Synth_OscEngine3 (o, index) },
      pdSection (o, index),
      vecOsc (o),
      pluckSection { ZuPluckOscEngine (o), ZuPluckOscEngine (o) },
      filterHandler (f, g, index),
      lfo1 (l, g, 0, index), lfo2 (l, g, 1, index),
      stepSeq1 (st, g, 0, index), stepSeq2 (st, g, 1, index), stepSeq3 (st, g, 2, index),
      mpe1 (st, g, 0, index), mpe2 (st, g, 1, index), mpe3 (st, g, 2, index),
      sah (sahData, g, 0, index),
      math (m, g, 0, index),
      voiceEngines { &lfo1, &lfo2, &sah, &stepSeq1, &stepSeq2, &stepSeq3, &mpe1, &mpe2, &mpe3, &math }
{
    glideSmoother.setCurrentAndTargetValue (0.0f);
    // A negative value means that this note has no polyphonic pressure of its own;
    // refreshSourceRow then leaves the channel pressure in place.
    polyPressureSmoother.setCurrentAndTargetValue (-1.0f);
}

// Allocates memory, so it must not run while the voice renders. It may be called again; the blocks
// are then replaced and the engines get fresh views of the scratch pairs. A sample rate of zero or
// below becomes 44100 and a block size of 0 becomes 1, which also keeps the chunk loop of
// renderNextBlock advancing.
void VantorVoice::prepare (const juce::dsp::ProcessSpec& hostSpec)
{
    // The voice always renders a stereo pair; a mono or multichannel host only changes
    // how many of its channels the pair is added into.
    spec = { hostSpec.sampleRate > 0.0 ? hostSpec.sampleRate : 44100.0,
             juce::jmax ((juce::uint32) 1, hostSpec.maximumBlockSize), 2 };
    setCurrentPlaybackSampleRate (spec.sampleRate);
    vibratoPhasor.prepare (spec);

    const auto maxBlock = (size_t) spec.maximumBlockSize;
    laneBlockA   = allocateBlock (laneAMemory, 8, maxBlock);
    // Channels 0 to 5 hold the three oscillator pairs, 6 and 7 the noise pair, and 8 and 9 are
    // auxiliary channels shared by the oscillators. The filters read the first eight.
    oscBlock     = allocateBlock (oscMemory, 10, maxBlock);
    // Channels 0 to 5 are the modulation units, 6 to 9 the envelopes (6 shapes the amplitude), 10
    // and 11 the math outputs and 12 to 15 the macros.
    modBlock     = allocateBlock (modMemory, numModChannels, maxBlock);
    mixBlock     = allocateBlock (mixMemory, 4, maxBlock);
    noiseWork    = allocateBlock (noiseWorkMemory, 4, maxBlock);
    laneBlockB   = allocateBlock (laneBMemory, 8, maxBlock);
    vibratoBlock = allocateBlock (vibratoMemory, 1, maxBlock);
    // The samples of this block are not points in time: each is the current value of one note
    // source, held for the whole chunk.
    sourceRow    = allocateBlock (sourceRowMemory, 1, numSourceValues);
    scratchPairA = allocateBlock (scratchAMemory, 2, maxBlock);
    scratchPairB = allocateBlock (scratchBMemory, 2, maxBlock);

    // A tenth of a millisecond, rounded down: 4 steps at 44100 Hz (4.41) and also at 48000 Hz
    // (4.8).
    const int smoothingSteps = (int) std::floor (0.0001 * spec.sampleRate);
    glideSmoother.reset (smoothingSteps);
    // Keeps the glide time already latched, so preparing again does not lose it.
    glideSmoother.setCurrentAndTargetValue (glideSmoother.getTargetValue());

    noiseGen.prepare (spec);
    filterHandler.prepare (spec);
    envEngine.prepare (spec);

    // sharedSub is the sub oscillator of the PD and pluck sections; the two-oscillator section has
    // its own sub as its third engine.
    for (auto* engine : { &twoOscSection[0], &twoOscSection[1], &twoOscSection[2], &sharedSub })
    {
        engine->prepare (spec);
        // All oscillator engines get the same two scratch pairs, so an engine cannot rely on their
        // contents once another has run. The views must be set after the allocations above, which
        // may have moved the memory.
        engine->setScratchBlocks (scratchPairA, scratchPairB);
    }

    for (auto& engine : threeOscSection)
    {
        engine.prepare (spec);
        engine.setScratchBlocks (scratchPairA, scratchPairB);
    }

    for (auto& engine : modOscSection)
    {
        engine.prepare (spec);
        engine.setScratchBlocks (scratchPairA, scratchPairB);
    }

    for (auto& engine : pluckSection)
    {
        engine.prepare (spec);
        engine.setScratchBlocks (scratchPairA, scratchPairB);
    }

    pdSection.prepare (spec);
    pdSection.setScratchBlocks (scratchPairA, scratchPairB);
    vecOsc.prepare (spec);
    vecOsc.setScratchBlocks (scratchPairA, scratchPairB);

    for (auto* engine : voiceEngines)
        engine->prepare (spec);

    polyPressureSmoother.reset (smoothingSteps);
    polyPressureSmoother.setCurrentAndTargetValue (polyPressureSmoother.getTargetValue());
}

// Stores views without owning the samples. They have to be set again whenever the lender
// reallocates its blocks.
void VantorVoice::setSharedBlocks (juce::dsp::AudioBlock<float> globalMod, juce::dsp::AudioBlock<float> sources) noexcept
{
    globalModBlock = globalMod;
    noteSourceRow = sources;
}

void VantorVoice::setUserWaveBlocks (const std::array<juce::dsp::AudioBlock<float>, 4>& waveBlocks) noexcept
{
    // The tables are read by the vector section alone, which passes them to vecOsc.processOsc.
    for (size_t k = 0; k < wavetables.size(); ++k)
        wavetables[k].setTables (waveBlocks[k]);
}

//==============================================================================
void VantorVoice::startNote (int note, float velocity, juce::SynthesiserSound*, int)
{
    // The tuning is looked up before the oscillators start, as both start paths pass it on to
    // them.
    tuningRatio = retuningRatio (tuning, note);
    currentNote = note;
    envDisplayPending = true;
    // Copies the synthesiser's note-on counter as the voice's age, so the counter must be advanced
    // before the voice is started.
    serial = synth.noteOnSerial;

    // Freezes the note sources as they stand now; refreshSourceRow uses them for sources set to
    // keep their note-start value. The row must therefore be written before startNote. If no row
    // has been lent yet the entries are 0.
    for (size_t k = 0; k < noteStartSources.size(); ++k)
        noteStartSources[k] = (noteSourceRow.getNumChannels() > 0 && noteSourceRow.getNumSamples() > k)
                                  ? noteSourceRow.getSample (0, (int) k) : 0.0f;

    // Within a legato phrase the voice only moves to the new pitch; in all other cases envelopes,
    // modulation, noise and filters start afresh.
    if (voiceMode == 2 && synth.legatoActive)
        legatoStart (note, velocity);
    else
        normalStart (note, velocity);
}

void VantorVoice::normalStart (int note, float velocity)
{
    // Drops the filter memory of the previous note, which would otherwise leak into the first
    // samples of this one.
    dcBlocker.reset();

    envEngine.reset();
    envEngine.startNote (velocity);

    for (auto* engine : voiceEngines)
        engine->startNote (-1);

    // The section is latched for the note. Changing globalData.oscmode while it sounds has no
    // effect on this voice until its next start, so the stages of a chunk always agree on which
    // engines to run.
    sectionMode = globalData.oscmode;
    const auto lastNote = (float) synth.lastNote;

    switch (sectionMode)
    {
        case threeOscMode:
            for (int k = 0; k < 3; ++k)
                threeOscSection[(size_t) k].startNote (globalData, note, synth.lastNote, velocity, tuningRatio, k);
            break;
        case modOscMode:
            for (int k = 0; k < 3; ++k)
                modOscSection[(size_t) k].startNote (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            break;
        case pdOscMode:
            pdSection.startNote (globalData, (float) note, lastNote, velocity, tuningRatio, 0);
            // The last argument is the oscillator slot. The shared sub takes slot 2, as the sub
            // does in the two-oscillator section, even though no engine runs in slot 1 here.
            sharedSub.startNote (globalData, (float) note, lastNote, velocity, tuningRatio, 2);
            break;
        case vecOscMode:
            vecOsc.startNote (globalData, (float) note, lastNote, velocity, tuningRatio, 0);
            break;
        case pluckMode:
            for (int k = 0; k < 2; ++k)
                pluckSection[(size_t) k].startNote (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            sharedSub.startNote (globalData, (float) note, lastNote, velocity, tuningRatio, 2);
            break;
        default:
            // Values 1 to 5 were taken by the cases above, so only 0 starts engines here. A value
            // such as 7 starts none, and runSection then clears the oscillator channels.
            if (sectionSounds (sectionMode))
                for (int k = 0; k < 3; ++k)
                    twoOscSection[(size_t) k].startNote (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            break;
    }

    noiseGen.startNote (globalData);
    filterHandler.reset();
    filterHandler.startNote (globalData, note, velocity);
    // The glide time may be modulated, and the modulation of this note exists only once its first
    // chunk has been computed, so beginChunkToPhases latches it there.
    glideLatchPending = true;
}

// Moves the sounding oscillators to a new note through startNoteChange. Envelopes, modulation
// units, noise, filters and the DC blocker run on untouched, and the glide time latched at the
// last normal start stays in force.
void VantorVoice::legatoStart (int note, float velocity)
{
    sectionMode = globalData.oscmode;
    const auto lastNote = (float) synth.lastNote;

    switch (sectionMode)
    {
        case threeOscMode:
            for (int k = 0; k < 3; ++k)
                threeOscSection[(size_t) k].startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            break;
        case modOscMode:
            for (int k = 0; k < 3; ++k)
                modOscSection[(size_t) k].startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            break;
        case pdOscMode:
            pdSection.startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, 0);
            sharedSub.startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, 2);
            break;
        case vecOscMode:
            vecOsc.startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, 0);
            break;
        case pluckMode:
            for (int k = 0; k < 2; ++k)
                pluckSection[(size_t) k].startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            sharedSub.startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, 2);
            break;
        default:
            if (sectionSounds (sectionMode))
                for (int k = 0; k < 3; ++k)
                    twoOscSection[(size_t) k].startNoteChange (globalData, (float) note, lastNote, velocity, tuningRatio, k);
            break;
    }
}

// Unlike stopNote it does not look at legatoActive, so it also ends a legato voice while a key is
// held. It does not free the voice: that happens in endVoice, on the first chunk that finds the
// amplifier envelope idle.
void VantorVoice::quickRelease() noexcept
{
    envEngine.stopNote (false);
    // finishChunk does not apply the amplifier envelope to the strings, so they need a fade of
    // their own, here with 0.05 as the release time.
    for (auto& engine : pluckSection)
        engine.stopNote (0.0f, true, 0.05f);
}

void VantorVoice::stopNote (float, bool allowTailOff)
{
    // A legato voice keeps sounding while any key is held; the next note moves it.
    if (voiceMode == 2 && synth.legatoActive)
        return;

    // Must come before the string release below is read and before the voice is freed: the later
    // stages decide by the envelope's state whether it still sounds.
    envEngine.stopNote (allowTailOff);

    // The strings carry their own decay and must fade with ENV1's release.
    const float release = envEngine.getAmpReleaseSeconds();
    for (auto& engine : pluckSection)
        engine.stopNote (0.0f, true, release);

    // Of the modulation engines only these three are told about the release; the LFOs, step
    // sequencers, sample-and-hold and math keep running through the tail.
    for (auto* engine : { &mpe1, &mpe2, &mpe3 })
        engine->stopNote (-1);

    if (allowTailOff)
    {
        // Used as a flag, not as a gain: a value above zero lets finishChunk free the voice as
        // soon as the amplifier envelope has run out.
        tailOff = 1.0;
    }
    else
    {
        // Without a tail the voice is free at once. The filters are reset as well, so that no
        // ringing of this note reaches the next one.
        tailOff = 0.0;
        clearCurrentNote();
        filterHandler.reset();
    }
}

//==============================================================================
void VantorVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // Every block is sized for the prepared maximum; a longer request is rendered in pieces.
    const int maxBlock = (int) spec.maximumBlockSize;

    // The empty chunk is still passed on, because beginChunkToPhases also frees a voice whose
    // envelope is idle, and that should not wait for a block with samples in it.
    if (numSamples <= 0 || modBlock.getNumChannels() == 0)
    {
        renderChunk (buffer, startSample, 0);
        return;
    }

    // With a prepared maximum of 512, a request for 1200 samples is rendered as 512, 512 and 176.
    for (int done = 0; done < numSamples; done += maxBlock)
        renderChunk (buffer, startSample + done, juce::jmin (maxBlock, numSamples - done));
}

// The path for a voice rendered on its own: the same stages as in a batch, with one filter job.
void VantorVoice::renderChunk (juce::AudioBuffer<float>& buffer, int startSample, int n)
{
    if (! beginChunk (n))
        return;

    auto job = filterJob();
    Vantor_Synth_FilterHandler::processVoices (&job, 1);
    finishChunk (buffer, startSample);
}

bool VantorVoice::beginChunk (int n)
{
    // Large enough for the lanes of one voice; a caller that batches voices needs this much room
    // for each of them.
    std::array<ZuOscPhasor::PhaseLane, maxPhaseLanes> lanes;
    int numLanes = 0;

    if (! beginChunkToPhases (n, lanes.data(), numLanes))
        return false;

    ZuOscPhasor::accumulateLanes (lanes.data(), numLanes);
    // Needed for the sections that handed out lanes. For the others the work is already done and
    // sourcesPending is 0, so the call returns at once.
    completeChunk();
    return true;
}

// Computes modulation, envelopes and pitch for n samples and writes the phase lanes still to be
// advanced into `lanes`. False means that there is nothing to render. True with numLanes 0 is also
// valid: the section then advanced its own phases.
bool VantorVoice::beginChunkToPhases (int n, ZuOscPhasor::PhaseLane* lanes, int& numLanes)
{
    // Cleared before any early return, so that completeChunk and finishChunk do nothing for a
    // voice that returns false here.
    numLanes = 0;
    pendingSamples = 0;
    sourcesPending = 0;
    dcBlocked = false;

    const bool active = ! envEngine.isAmpEnvIdle();
    const bool prepared = modBlock.getNumChannels() > 0;
    auto mod = prepared ? modBlock.getSubBlock (0, (size_t) juce::jmax (n, 0)) : modBlock;

    // An idle voice still runs its units if it is the one being displayed; the other idle voices
    // skip the work.
    if (n > 0 && prepared && (active || voiceIndex == globalData.currentVoiceIndex))
        updateModulationUnits (mod, n);

    if (! active)
    {
        endVoice();
        return false;
    }

    if (n <= 0 || ! prepared)
        return false;

    // The order of the next steps follows their inputs: the envelopes read the modulation channels
    // and the source row, and math comes after the envelopes because it is handed the whole block,
    // channels 6 to 9 included.
    refreshSourceRow();

    auto envBlock = mod.getSubsetChannelBlock (6, 4);
    envEngine.process (envBlock, mod, sourceRow, 0, n);

    auto mathView = mod.getSubsetChannelBlock (10, 2);
    math.processBlock (mathView, sourceRow, mod, 0.0f, true, -1, false, n);

    auto mix = mixBlock.getSubBlock (0, (size_t) n);
    mix.clear();

    // Waits until the units, envelopes and math of this chunk are in `mod`, and comes before the
    // oscillators read the glide time.
    if (glideLatchPending)
        latchGlideTime (mod, n);

    // Asked again for each chunk, so a held note follows a tuning that changes while it sounds.
    tuningRatio = retuningRatio (tuning, currentNote);
    // Marks the oscillator work as open; completeChunk takes this count and sets it back to 0.
    sourcesPending = n;

    if (sectionMode == pdOscMode)
    {
        // The PD oscillators stop at their increments; completeChunk goes on from their phases.
        const auto samples = (size_t) n;
        auto pd1 = oscBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, samples);
        auto pd2 = oscBlock.getSubsetChannelBlock (2, 2).getSubBlock (0, samples);
        auto aux8 = oscBlock.getSingleChannelBlock (8).getSubBlock (0, samples);
        auto aux9 = oscBlock.getSingleChannelBlock (9).getSubBlock (0, samples);
        auto laneA = laneBlockA.getSubBlock (0, samples);
        auto laneB = laneBlockB.getSubBlock (0, samples);
        auto vibrato = vibratoBlock.getSubBlock (0, samples);

        const float glide = glideSmoother.getTargetValue();

        pdSection.tuningRatio = tuningRatio;
        numLanes = pdSection.beginOsc12 (pd1, pd2, laneA, aux8, aux9, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                                         globalData, glide, 0, n, lanes);

        // The sub (no vibrato of its own) hands out its lane beside them.
        auto subPair = oscBlock.getSubsetChannelBlock (4, 2).getSubBlock (0, samples);
        sharedSub.tuningRatio = tuningRatio;
        const auto subLane = sharedSub.beginBlock (subPair, laneA, aux9, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                                                   globalData, glide, 0, n, 2, false, true, 0, 0);
        // A lane without an output pointer has nothing to accumulate and must not enter the list.
        if (subLane.phaseOut != nullptr)
            lanes[numLanes++] = subLane;
        return true;
    }

    if (sectionMode == twoOscMode)
    {
        numLanes = beginTwoOsc (mod, n, lanes);
        return true;
    }

    // The remaining sections advance their phases inside their own process calls, so they are
    // rendered to the end here. The caller's later completeChunk finds nothing pending.
    runSection (mod, n);
    completeChunk();
    return true;
}

// Renders the waveforms from the finished phases, so the lanes must have been accumulated before
// it is called. It then adds the noise stage and sets pendingSamples for the filters.
void VantorVoice::completeChunk()
{
    const int n = sourcesPending;
    // Taken and cleared at once, which makes a second call for the same chunk harmless.
    sourcesPending = 0;
    if (n <= 0)
        return;

    auto mod = modBlock.getSubBlock (0, (size_t) n);

    if (sectionMode == pdOscMode)
    {
        pdSection.finishOsc12 (mod, sourceRow, globalData);

        const auto samples = (size_t) n;
        auto subPair = oscBlock.getSubsetChannelBlock (4, 2).getSubBlock (0, samples);
        auto aux9 = oscBlock.getSingleChannelBlock (9).getSubBlock (0, samples);
        auto laneA = laneBlockA.getSubBlock (0, samples);
        auto laneB = laneBlockB.getSubBlock (0, samples);
        sharedSub.finishBlock (subPair, laneA, aux9, mod, sourceRow, laneB, globalData, 0, n, 2, true);
    }

    if (sectionMode == twoOscMode)
        finishTwoOsc (mod, n);

    // The vector section writes its four pairs into channels 0 to 7, so the noise pair in 6 and 7
    // would collide with its last unit.
    if (sectionMode != vecOscMode)
    {
        auto noisePair = oscBlock.getSubsetChannelBlock (6, 2).getSubBlock (0, (size_t) n);
        auto work = noiseWork.getSubBlock (0, (size_t) n);
        noiseGen.processBlk (noisePair, mod, sourceRow, work, globalData, 0, n);
    }

    // In the pluck section ENV1 shapes only the sub and the noise, before the filters; the
    // strings decay by themselves.
    if (sectionMode == pluckMode)
        for (size_t c = 4; c < 8; ++c)     // sub pair and noise pair
            juce::FloatVectorOperations::multiply (oscBlock.getChannelPointer (c), modBlock.getChannelPointer (6), n);

    pendingSamples = n;
}

// The job holds views of this voice's blocks and a pointer to its filter handler, so it has to be
// processed before the voice begins another chunk. pendingSamples is left as it is for
// finishChunk.
Vantor_Synth_FilterHandler::Job VantorVoice::filterJob() noexcept
{
    const auto samples = (size_t) pendingSamples;
    auto mod = modBlock.getSubBlock (0, samples);

    return { &filterHandler,
             oscBlock.getSubsetChannelBlock (0, 8).getSubBlock (0, samples),
             mixBlock.getSubBlock (0, samples),
             mod.getSubsetChannelBlock (6, 4),
             mod,
             sourceRow,
             currentNote,
             pendingSamples };
}

// Takes the filtered mix, so the filter job must have been processed. Clearing pendingSamples
// keeps a chunk from being added to the buffer twice.
void VantorVoice::finishChunk (juce::AudioBuffer<float>& buffer, int startSample)
{
    const int n = pendingSamples;
    pendingSamples = 0;
    if (n <= 0)
        return;

    auto mix = mixBlock.getSubBlock (0, (size_t) n);
    const bool pluck = sectionMode == pluckMode;

    // DC blocker, then the amplifier envelope and the output scale.
    const auto* ampEnv = modBlock.getChannelPointer (6);

    // Skipped when blockDcSideBySide has already run for this chunk; a second pass would filter
    // the samples again and advance the blocker's state twice.
    if (! dcBlocked)
        dcBlocker.process (mix.getChannelPointer (0), mix.getChannelPointer (1), n);
    dcBlocked = false;

    // The pair is not mixed down: a mono buffer gets the left channel alone, and channels beyond
    // the second are left untouched.
    const int channels = juce::jmin (buffer.getNumChannels(), 2);
    // Keeps the write inside the buffer: with 512 samples in it and a start at 500, a chunk of 20
    // writes 12. At zero or below nothing is written.
    const int room = juce::jmin (n, buffer.getNumSamples() - startSample);

    for (int c = 0; c < channels && room > 0; ++c)
    {
        // As the buffer's own add does: a buffer still marked clear takes the samples as they
        // are (a negative zero stays negative), any other is added to.
        const bool replace = buffer.hasBeenCleared();
        const auto* x = mix.getChannelPointer ((size_t) c);
        // Asking for the write pointer drops the buffer's cleared mark, so the mark has to be read
        // first. On the second channel it is then already gone, and the samples are added to the
        // zeros there.
        auto* dest = buffer.getWritePointer (c, startSample);

        // In the pluck section completeChunk has already applied ENV1 to the sub and the noise,
        // and the strings decay by themselves; multiplying here would shape them twice.
        if (pluck)
            replace ? scaleInto<false, true> (dest, x, ampEnv, room) : scaleInto<false, false> (dest, x, ampEnv, room);
        else
            replace ? scaleInto<true, true> (dest, x, ampEnv, room) : scaleInto<true, false> (dest, x, ampEnv, room);
    }

    // Comes after the write, so the last samples of the release are heard before the voice is
    // freed.
    if (tailOff > 0.0 && envEngine.isAmpEnvIdle())
    {
        tailOff = 0.0;
        clearCurrentNote();
        currentNote = -1;
    }
}

// Handles two voices in one pass, between their filter jobs and finishChunk. It needs equal,
// non-zero sample counts and two voices not yet filtered; otherwise it does nothing and
// finishChunk runs each blocker separately.
void VantorVoice::blockDcSideBySide (VantorVoice& a, VantorVoice& b) noexcept
{
    const int n = a.pendingSamples;
    if (n <= 0 || b.pendingSamples != n || a.dcBlocked || b.dcBlocked)
        return;

    StereoDcBlocker::processSideBySide (a.dcBlocker, a.mixBlock.getChannelPointer (0), a.mixBlock.getChannelPointer (1),
                                        b.dcBlocker, b.mixBlock.getChannelPointer (0), b.mixBlock.getChannelPointer (1), n);
    a.dcBlocked = b.dcBlocked = true;
}

// Called for every chunk in which the envelope is idle, so repeating it must do no harm. Resetting
// the pressure to -1 keeps this note's polyphonic pressure from reaching the next one.
void VantorVoice::endVoice() noexcept
{
    clearCurrentNote();
    currentNote = -1;
    polyPressureValue = -1.0f;
    polyPressureSmoother.setCurrentAndTargetValue (-1.0f);

    // envDisplayPending is set at note start and cleared here, so the display values are zeroed
    // once per note and not again in later idle chunks.
    if (envDisplayPending && voiceIndex == globalData.currentVoiceIndex)
    {
        envDisplayPending = false;
        for (auto slot : envDisplaySlots)
            globalData.srcDisplayValues[(size_t) slot] = 0.0f;
    }
}

void VantorVoice::updateModulationUnits (juce::dsp::AudioBlock<float>& mod, int n)
{
    const auto samples = (size_t) n;

    // The unit number is also its output channel, while engineOrder decides the sequence in which
    // the units run.
    for (auto unit : engineOrder)
    {
        const auto channel = (size_t) unit;
        auto out = mod.getSingleChannelBlock (channel);

        // This unit runs once for all voices, in the synthesiser, so the shared result is copied.
        // The global block must therefore be rendered before the voices. If it lacks the channel
        // or is too short the output is cleared, as old samples would otherwise act as modulation.
        if (globalData.engineMonoFlags[channel])
        {
            if (channel < globalModBlock.getNumChannels() && globalModBlock.getNumSamples() >= samples)
                out.copyFrom (globalModBlock.getSingleChannelBlock (channel).getSubBlock (0, samples));
            else
                out.clear();
            continue;
        }

        Vantor_ModEngineBase* engine = nullptr;

        switch (unit)
        {
            case 0: engine = &lfo1; break;
            case 1: engine = &lfo2; break;
            case 2: engine = &sah; break;
            default:
            {
                // Units 3 to 5 each stand for two engines. Unit 4 gives seq = 1: in mode 0 it
                // takes voiceEngines[4], which is stepSeq2, in another mode voiceEngines[7], which
                // is mpe2.
                const auto seq = (size_t) (unit - 3);
                const bool stepMode = globalData.stepseqmenv_mode[seq] == 0;
                // Guards the index arithmetic below: adding or removing an engine stops the build
                // until the offsets have been looked at again.
                static_assert (std::tuple_size_v<decltype (voiceEngines)> == 10);
                engine = stepMode ? voiceEngines[3 + seq] : voiceEngines[6 + seq];
                break;
            }
        }

        engine->processBlock (out, 0.0f, true, unit >= 3 ? -1 : 0, false, n);
    }

    // Macros are always shared: global channels 6-9 become voice channels 12-15.
    for (size_t k = 0; k < 4; ++k)
    {
        auto out = mod.getSingleChannelBlock (12 + k);

        if (6 + k < globalModBlock.getNumChannels() && globalModBlock.getNumSamples() >= samples)
            out.copyFrom (globalModBlock.getSingleChannelBlock (6 + k).getSubBlock (0, samples));
        else
            out.clear();
    }
}

void VantorVoice::refreshSourceRow() noexcept
{
    auto* row = sourceRow.getChannelPointer (0);
    // The row must hold all the values; a shorter or absent one counts as zeros throughout.
    const bool haveShared = noteSourceRow.getNumChannels() > 0 && noteSourceRow.getNumSamples() >= (size_t) numSourceValues;

    for (int k = 0; k < numSourceValues; ++k)
    {
        const float shared = haveShared ? noteSourceRow.getSample (0, k) : 0.0f;
        // Velocity, key track, alternate and random may stay as they were at this note's start.
        row[k] = (k >= 3 && globalData.settings_modsrcmpstate[k] == 1) ? noteStartSources[(size_t) k] : shared;
    }

    // Polyphonic pressure replaces the channel pressure in entry 2. The smoother moves one step
    // per chunk, not per sample. A four-step ramp from -1 to 0.5 gives -0.625, -0.25, 0.125 and
    // 0.5, of which the row sees 0, 0, 0.125 and 0.5.
    if (polyPressureSmoother.isSmoothing())
        row[2] = std::max (polyPressureSmoother.getNextValue(), 0.0f);
    else if (polyPressureSmoother.getTargetValue() >= 0.0f)
        row[2] = polyPressureSmoother.getTargetValue();
}

// Fixes the glide time for the note from the portamento setting and its two modulation slots. It
// reads `mod` and the source row, so both must belong to the current chunk.
void VantorVoice::latchGlideTime (juce::dsp::AudioBlock<float>& mod, int n) noexcept
{
    glideLatchPending = false;

    const auto& port = globalData.synth_port;
    float g = port.value;

    if (port.modActive)
    {
        const float m = getModSig (mod, sourceRow, port.modsrc[0], scurve->calcModDep (port.moddep[0]),
                                   port.modsrc[1], scurve->calcModDep (port.moddep[1]), n, -1);
        // Modulation cannot push the time outside its range: 0.2 with a modulation of -0.5 becomes
        // 1.0e-8, which the last test of this method turns into exactly 0.
        g = std::clamp (g + m, 1.0e-8f, 1.0f);
    }

    // The oscillator code reads the smoother's target, not its ramped value, so the new time
    // applies in full from this chunk.
    if (g != glideSmoother.getTargetValue())
        glideSmoother.setTargetValue (g);

    if (g < 0.00001f)
        glideSmoother.setCurrentAndTargetValue (0.0f);
}

int VantorVoice::beginTwoOsc (juce::dsp::AudioBlock<float>& mod, int n, ZuOscPhasor::PhaseLane* lanes) noexcept
{
    const float glide = glideSmoother.getTargetValue();
    const auto samples = (size_t) n;
    auto aux8 = oscBlock.getSingleChannelBlock (8).getSubBlock (0, samples);
    auto laneA = laneBlockA.getSubBlock (0, samples);
    auto laneB = laneBlockB.getSubBlock (0, samples);
    auto vibrato = vibratoBlock.getSubBlock (0, samples);
    // Indexed by oscillator slot: only the second oscillator can be synchronised, never the first
    // or the sub.
    const std::array<bool, 3> synchronised { false, globalData.synth_oscsync, false };

    // With the vibratos of OSC1 and OSC2 (one lane each; the sub has none) at rest on depth 0
    // the LFO is not rendered, only its phase moves on.
    const bool lfoWanted = twoOscSection[0].phasor.mayReadVibratoLfo (globalData, 0, 1)
                        || twoOscSection[1].phasor.mayReadVibratoLfo (globalData, 1, 1);

    // Pitch first, each oscillator's increments in a shared channel of its own (3, 4, 5) and
    // its phases in phase channel k; the caller advances the lanes, and finishTwoOsc renders
    // the waveforms (OSC1 publishes its phases in shared 1 and 2 for a synced OSC2).
    int numLanes = 0;
    // Slot k writes to channels 2k and 2k + 1, so slot 1 uses 2 and 3. The slot k == 2 is told
    // that it is the sub.
    for (int k = 0; k < 3; ++k)
    {
        auto& engine = twoOscSection[(size_t) k];
        auto pair = oscBlock.getSubsetChannelBlock ((size_t) (2 * k), 2).getSubBlock (0, samples);
        engine.tuningRatio = tuningRatio;
        // The three engines share one vibrato phasor and one vibrato block, so the decision is
        // made once and given to all of them.
        engine.vibratoLfoWanted = lfoWanted;
        const auto lane = engine.beginBlock (pair, laneA, aux8, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                                             globalData, glide, 0, n, k, synchronised[(size_t) k], k == 2, 3 + k, k);
        if (lane.phaseOut != nullptr)
            lanes[numLanes++] = lane;
    }
    return numLanes;
}

// Second half of beginTwoOsc: same n, same views, and the phase lanes advanced in between.
void VantorVoice::finishTwoOsc (juce::dsp::AudioBlock<float>& mod, int n) noexcept
{
    const auto samples = (size_t) n;
    auto aux8 = oscBlock.getSingleChannelBlock (8).getSubBlock (0, samples);
    auto laneA = laneBlockA.getSubBlock (0, samples);
    auto laneB = laneBlockB.getSubBlock (0, samples);

    // The ascending order is needed, because a synced OSC2 reads the phases that OSC1 publishes.
    for (int k = 0; k < 3; ++k)
    {
        auto pair = oscBlock.getSubsetChannelBlock ((size_t) (2 * k), 2).getSubBlock (0, samples);
        twoOscSection[(size_t) k].finishBlock (pair, laneA, aux8, mod, sourceRow, laneB, globalData, 0, n, k, k == 2);
    }
}

// Renders the sections that do not hand out phase lanes; the PD and two-oscillator sections never
// get here. The auxiliary and lane blocks are reused by engine after engine, so the engines must
// run one at a time.
void VantorVoice::runSection (juce::dsp::AudioBlock<float>& mod, int n) noexcept
{
    const float glide = glideSmoother.getTargetValue();
    const auto samples = (size_t) n;
    auto pair = [this, samples] (size_t first) { return oscBlock.getSubsetChannelBlock (first, 2).getSubBlock (0, samples); };
    auto aux8 = oscBlock.getSingleChannelBlock (8).getSubBlock (0, samples);
    auto aux9 = oscBlock.getSingleChannelBlock (9).getSubBlock (0, samples);
    auto laneA = laneBlockA.getSubBlock (0, samples);
    auto laneB = laneBlockB.getSubBlock (0, samples);
    auto vibrato = vibratoBlock.getSubBlock (0, samples);

    std::array<juce::dsp::AudioBlock<float>, 3> pairs { pair (0), pair (2), pair (4) };

    switch (sectionMode)
    {
        case threeOscMode:
        {
            // One oscillator that may read the vibrato LFO is enough to have it rendered for all
            // three, so the search stops at the first.
            bool lfoWanted = false;
            for (int k = 0; k < 3 && ! lfoWanted; ++k)
                lfoWanted = threeOscSection[(size_t) k].mayReadVibratoLfo (globalData, k);

            for (int k = 0; k < 3; ++k)
            {
                auto& engine = threeOscSection[(size_t) k];
                engine.tuningRatio = tuningRatio;
                engine.vibratoLfoWanted = lfoWanted;
                engine.process (pairs[(size_t) k], laneA, aux8, aux9, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                                globalData, glide, 0, n, k);
            }
            break;
        }

        case modOscMode:
        {
            // OSC1's raw output for OSC2's ring and FM modes; the noise scratch is free here,
            // the noise generator uses it only after the section.
            auto osc1Pair = noiseWork.getSubsetChannelBlock (0, 2).getSubBlock (0, samples);
            // The same memory as the left channel of osc1Pair, seen as a mono block; writing one
            // changes the other.
            auto osc1Mono = noiseWork.getSingleChannelBlock (0).getSubBlock (0, samples);

            // OSC1 and OSC2 run one vibrato lane each, the sub none.
            const bool lfoWanted = modOscSection[0].phasor.mayReadVibratoLfo (globalData, 0, 1)
                                || modOscSection[1].phasor.mayReadVibratoLfo (globalData, 1, 1);

            // OSC1 must come first, since OSC2 takes its raw output from the scratch pair within
            // the same chunk.
            for (int k = 0; k < 3; ++k)
            {
                auto& engine = modOscSection[(size_t) k];
                engine.tuningRatio = tuningRatio;
                engine.vibratoLfoWanted = lfoWanted;
                engine.process (pairs[(size_t) k], laneA, aux8, aux9, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                                osc1Pair, osc1Mono, globalData, glide, 0, n, k, k == 1, k == 2);
            }
            break;
        }

        case vecOscMode:
        {
            // This engine keeps its tuning in its phasors, so the ratio is set on each of them.
            for (auto& phasor : vecOsc.phasors)
                phasor.setTuningRatio (tuningRatio);
            vecOsc.vibratoLfoWanted = vecOsc.mayReadVibratoLfo (globalData);
            // The engine fills channels 0..7 of the mix block: unit u's pair in 2u, 2u + 1.
            auto mixView = oscBlock.getSubBlock (0, samples);
            // pairs[0] and pairs[1] are channels 0 to 3 of mixView itself, not separate scratch
            // space.
            vecOsc.processOsc (wavetables, mixView, pairs[0], pairs[1], laneA, aux8, aux9, mod, sourceRow, laneB,
                               vibrato, vibratoPhasor, globalData, glide, 0, n);
            break;
        }

        case pluckMode:
        {
            // ENV1 (channel 6 of the modulation block) shapes the bowed and blown exciters.
            auto ampEnv = mod.getSingleChannelBlock (6);
            // As in 2OSC + SUB: the strings' phasors run one vibrato lane each, the sub none.
            const bool lfoWanted = pluckSection[0].phasor.mayReadVibratoLfo (globalData, 0, 1)
                                || pluckSection[1].phasor.mayReadVibratoLfo (globalData, 1, 1);
            for (int k = 0; k < 2; ++k)
            {
                auto& engine = pluckSection[(size_t) k];
                engine.tuningRatio = tuningRatio;
                engine.vibratoLfoWanted = lfoWanted;
                engine.process (pairs[(size_t) k], laneA, aux8, aux9, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                                ampEnv, globalData, glide, 0, n, k, false, false);
            }
            // The sub goes to channels 4 and 5, where completeChunk multiplies it by ENV1 together
            // with the noise.
            sharedSub.tuningRatio = tuningRatio;
            sharedSub.process (pairs[2], laneA, aux8, aux9, mod, sourceRow, laneB, vibrato, vibratoPhasor,
                               globalData, glide, 0, n, 2, false, true);
            break;
        }

        // The noise generator still runs afterwards in completeChunk, so it works on a cleared
        // pair.
        default:
            // An unknown section renders nothing; clear what the filter reads so no
            // earlier note's samples leak through.
            oscBlock.getSubsetChannelBlock (0, 8).getSubBlock (0, samples).clear();
            break;
    }
}
