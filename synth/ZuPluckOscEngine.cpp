/*
 * Renders a string voice in place: noise is written to the left channel, filtered there step by
 * step, and spread to both channels by the gain curves at the end. prepare comes first, since it
 * sets the filter rates, the burst length and the gain blocks. startNote tunes the string and arms
 * the burst, process reads the controls through processParamMod before running the chain, and
 * stopNote only arms a fade that process applies. stringDelay ties the string to the comb: each
 * retune refreshes it, and the comb delay is a fraction of it.
 */
#include "synth/ZuPluckOscEngine.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_OscEngine.h"
#include "synth/ZuModSig.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float tiny = 1.0e-8f;             // filter states below this are flushed to 0
constexpr float trebleCornerHz = 2000.0f;
constexpr float bodyCornerHz = 400.0f;
constexpr float dcCornerHz = 20.0f;
constexpr float maxTrebleDb = 10.0f;
constexpr float maxBodyDb = 6.0f;
constexpr float shortestDecay = 0.5f;       // seconds to -60 dB at decay 0 (and when enveloped)
constexpr float decayRange = 3.5f;          // seconds added at decay 1

// Has to run before juce::jlimit, whose comparisons are all false for a NaN and would let it
// through. An infinity becomes the fallback too, not the end of the range.
float finiteOr (float v, float fallback) noexcept   { return std::isfinite (v) ? v : fallback; }
} // namespace

// Members are built in declaration order, resonator before the oscData reference, so resonator
// takes the parameter and not the member.
ZuPluckOscEngine::ZuPluckOscEngine (OscData& o) : resonator (o), oscData (o)
{
    // Flat 0 dB settings at a nominal rate until prepare supplies the real one.
    trebleShelf.setSampleRate (44100.0f);
    trebleShelf.setInitialState (trebleCornerHz, 1.0f, 0.0f);
    bodyShelf.setSampleRate (44100.0f);
    bodyShelf.setInitialState (bodyCornerHz, 1.0f, 0.0f);
}

void ZuPluckOscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The test is written so that a NaN rate fails it as well and falls back to 44100. Later
    // divisions by spec.sampleRate rely on this.
    spec.sampleRate = newSpec.sampleRate >= 1000.0 ? newSpec.sampleRate : 44100.0;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    // String and comb run on one channel, since the signal becomes stereo only at the end of
    // process. The phasor gets the full spec.
    const juce::dsp::ProcessSpec mono { spec.sampleRate, spec.maximumBlockSize, 1 };
    resonator.prepare (mono);
    posFilter.prepare (mono);
    phasor.prepare (spec);

    const auto rate = (float) spec.sampleRate;
    trebleShelf.setSampleRate (rate);
    // The last block's gain is passed on, so preparing again does not drop the shelf back to flat.
    trebleShelf.setInitialState (trebleCornerHz, 1.0f, trebleDb);
    bodyShelf.setSampleRate (rate);
    bodyShelf.setInitialState (bodyCornerHz, 1.0f, bodyDb);
    reset();

    const auto g = (float) std::tan (juce::MathConstants<double>::pi * (double) dcCornerHz / spec.sampleRate);
    // At 44100 Hz g is about 0.001425 and dcGain about 0.001423.
    dcGain = g / (1.0f + g);
    dcState = 0.0f;

    // 441 steps at 44100 Hz, 480 at 48000. The small addend keeps a product that lands just under
    // a whole number from losing a sample to floor.
    burst.reset ((int) std::floor (burstSeconds * spec.sampleRate + 1.0e-9));
    // The burst rests at 0 and the release at 1, so no pluck and no fade is pending before the
    // first startNote.
    burst.setCurrentAndTargetValue (0.0f);
    releaseRamp.setCurrentAndTargetValue (1.0f);
    releasing = false;

    gainPair.allocate ((size_t) spec.maximumBlockSize);
}

void ZuPluckOscEngine::setScratchBlocks (juce::dsp::AudioBlock<float> level, juce::dsp::AudioBlock<float> pan) noexcept
{
    // The required length is read from spec, so it is the one set by the latest prepare.
    gainPair.adopt (level, pan, (size_t) spec.maximumBlockSize);
}

void ZuPluckOscEngine::reset() noexcept
{
    // The comb, the DC blocker state and both ramps are left as they are; startNote clears the
    // comb and rearms the ramps itself.
    trebleShelf.reset();
    bodyShelf.reset();
}

//==============================================================================
void ZuPluckOscEngine::startNote (SynthGlobalData& globalData, float note, float glideOrigin, float vel,
                                  double ratio, int index) noexcept
{
    const int row = juce::jlimit (0, 1, index);
    const auto& r = oscData.oscUnits[(size_t) row];
    note = finiteOr (note, 60.0f);

    releasing = false;
    // Undoes the fade of an earlier stopNote, which would otherwise leave the ramp at 0.
    releaseRamp.setCurrentAndTargetValue (1.0f);
    velocity = juce::jlimit (0.0f, 1.0f, finiteOr (vel, 1.0f));
    // A fresh, reproducible noise sequence per note (unsigned arithmetic: wrapping is intended).
    const auto seed = (juce::uint64) (++noteSerial) * 0x5DEECE66DULL + (juce::uint64) (juce::int64) (juce::jlimit (-1.0e6f, 1.0e6f, note) * 1000.0f) + (juce::uint64) row;
    // noteSerial gives a repeated note different noise, while the same series of starts on a new
    // engine repeats exactly. Note 60 adds 60000 to the seed.
    random.setSeed ((juce::int64) seed);
    // Read here only, so a change of synth_fine while a note sounds waits for the next startNote.
    masterFine = 0.01f * juce::jlimit (-100.0f, 100.0f, finiteOr (globalData.synth_fine, 0.0f));

    tuningRatio = ratio;
    phasor.startNote (oscData, globalData, note, glideOrigin, velocity, ratio, row);

    const float octave = juce::jlimit (-2.0f, 2.0f, finiteOr (r.synth_oscN_oct, 0.0f));
    const float transp = juce::jlimit (-48.0f, 48.0f, finiteOr (globalData.synth_transp, 0.0f));
    // The string takes whole MIDI notes: note 60.7 with transposition -5 and octave 1 gives 67.7,
    // truncated to 67. Any fraction is dropped, not passed on to the fine tuning.
    const float stringNote = juce::jlimit (0.0f, 127.0f, std::trunc (note + transp + 12.0f * octave));
    resonator.setMidiNote (globalData, (int) stringNote);
    stringDelay = resonator.getDelayLength();

    posFilter.reset();
    // A starting value only: processParamMod replaces it in the first rendered block, before the
    // comb runs.
    posFilter.setDelayInSamples (0.1f * stringDelay);

    const float phpos = r.synth_oscN_phpos;
    // A negative phpos asks for a random phase. It comes from the generator seeded above, so it is
    // reproducible and uses up one value ahead of the burst noise.
    lanePhases[0] = phpos >= 0.0f ? juce::jlimit (0.0f, 0.999999f, phpos) : random.nextFloat();
    // Not 0, because process takes an increment of 0 after the phasor call for a silent lane.
    laneIncs[0] = 1.0e-4f;

    // The jump to 1 is needed: after a finished burst the target is already 0, and setTargetValue
    // ignores a target that does not change, so no new ramp would start.
    burst.setCurrentAndTargetValue (1.0f);
    burst.setTargetValue (0.0f);
    if (! burst.isSmoothing())
        burst.setCurrentAndTargetValue (0.0f);     // a ramp under one sample: no burst
}

// The velocity argument is unnamed and unused: the new pitch keeps the velocity, master fine
// tuning, noise sequence and ramps of the last startNote.
void ZuPluckOscEngine::startNoteChange (SynthGlobalData& globalData, float note, float glideOrigin, float,
                                        double ratio, int index) noexcept
{
    const int row = juce::jlimit (0, 1, index);
    const auto& r = oscData.oscUnits[(size_t) row];
    note = finiteOr (note, 60.0f);

    tuningRatio = ratio;
    phasor.startNoteChange (note, glideOrigin, ratio);

    const float octave = juce::jlimit (-2.0f, 2.0f, finiteOr (r.synth_oscN_oct, 0.0f));
    const float transp = juce::jlimit (-48.0f, 48.0f, finiteOr (globalData.synth_transp, 0.0f));
    // Same pitch sum as in startNote; the two have to stay in step, or a legato note would sound
    // at another pitch than a fresh one.
    resonator.setMidiNote (globalData, (int) juce::jlimit (0.0f, 127.0f, std::trunc (note + transp + 12.0f * octave)));
    // The comb is not touched here; processParamMod derives its delay from the new length in the
    // next rendered block.
    stringDelay = resonator.getDelayLength();
}

void ZuPluckOscEngine::stopNote (float, bool, float releaseSeconds) noexcept
{
    if (spec.sampleRate <= 1000.0)
        return;

    releasing = true;
    const double length = std::isfinite (releaseSeconds) ? (double) releaseSeconds * spec.sampleRate : 0.0;
    // 0.25 s at 44100 Hz gives 11025 steps. Negative and non-finite times end up as 0 and take the
    // immediate branch; the upper limit keeps the cast within int.
    const int steps = (int) std::floor (juce::jlimit (0.0, 1.0e9, length));

    if (steps > 0)
    {
        // The step count comes first, since setTargetValue uses it to work out the slope.
        releaseRamp.reset (steps);
        releaseRamp.setCurrentAndTargetValue (1.0f);
        releaseRamp.setTargetValue (0.0f);
    }
    else
    {
        // releasing stays true, so process goes on applying this 0 until startNote lifts it.
        releaseRamp.setCurrentAndTargetValue (0.0f);
    }
}

bool ZuPluckOscEngine::prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& level,
                                      juce::dsp::AudioBlock<float>& pan, juce::dsp::AudioBlock<float>& modB,
                                      SynthGlobalData& globalData, int numSamples, int index) noexcept
{
    return Vantor_Synth_OscEngine::fillGainCurves (*tables, *scurve, modA, level, pan, modB, globalData,
                                                   numSamples, index, 1.0f);
}

//==============================================================================
void ZuPluckOscEngine::processParamMod (juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& modA,
                                        int index, int numSamples) noexcept
{
    const auto& r = oscData.oscUnits[(size_t) juce::jlimit (0, 1, index)];

    // Yields one modulation value for the whole block from the target's two sources and their
    // curved depths. A non-finite result counts as no modulation.
    auto modOf = [&] (const OscData::ModTarget& t) noexcept
    {
        const float m = getModSig (modA, modB, t.modsrc1, scurve->calcModDep (t.moddep1),
                                   t.modsrc2, scurve->calcModDep (t.moddep2), numSamples, -1);
        return finiteOr (m, 0.0f);
    };

    // Every control is held to its range, so a stray value cannot detune or blow up the string.
    float treble = juce::jlimit (0.0f, 1.0f, finiteOr (r.plk_oscN_treble.value, 0.5f));
    if (r.plk_oscN_treble.modActive)
        treble = juce::jlimit (0.00001f, 0.99999f, treble + modOf (r.plk_oscN_treble));
    // 0.5 gives 5 dB; a modulation of 0.2 on top gives 7 dB.
    trebleDb = maxTrebleDb * treble;
    trebleShelf.setGainDB (trebleDb);

    float tune = juce::jlimit (-12.0f, 12.0f, finiteOr (r.synth_oscN_tune.value, 0.0f));
    // Modulated tuning moves in whole semitones, rounded down: tune 2 with modulation 0.3 is 5.75,
    // so 5, and with -0.3 it is -1.75, so -2. The factor 12.5 lets full modulation from 0 reach
    // 12.
    if (r.synth_oscN_tune.modActive)
        tune = juce::jlimit (-12.0f, 12.0f, std::floor (tune + 12.5f * modOf (r.synth_oscN_tune)));

    float fine = juce::jlimit (-1.0f, 1.0f, finiteOr (r.synth_oscN_fine.value, 0.0f));
    if (r.synth_oscN_fine.modActive)
        fine = juce::jlimit (-1.0f, 1.0f, fine + modOf (r.synth_oscN_fine));

    // Full fine is worth half a semitone: fine 0.4 with synth_fine 10 gives 0.2 + 0.1 = 0.3. This
    // call must precede the comb setting, which divides the delay it returns.
    stringDelay = resonator.setTuneFine (tune, 0.5f * fine + masterFine);

    float pos = juce::jlimit (0.0f, 1.0f, finiteOr (r.plk_oscN_pos.value, 0.0f));
    if (r.plk_oscN_pos.modActive)
        pos = juce::jlimit (0.0f, 1.0f, pos + modOf (r.plk_oscN_pos));
    // The divisor runs from 20 at pos 0 to 2 at pos 1. A string of 220 samples gets a comb delay
    // of 11 samples at pos 0, 20 at 0.5 and 110 at 1.
    posFilter.setDelayInSamples (stringDelay / juce::jmax (20.0f - 18.0f * pos, 1.0f));
    // With the envelope on, the comb gives out its delayed copy alone and not the sum with the
    // input, under a different make-up gain.
    posFilter.delayedOnly = r.plk_oscN_aenv;

    if (r.plk_oscN_aenv)
    {
        decaySeconds = shortestDecay;
    }
    else
    {
        float decay = juce::jlimit (0.0f, 1.0f, finiteOr (r.plk_oscN_dec.value, 0.5f));
        if (r.plk_oscN_dec.modActive)
            decay = juce::jlimit (0.0f, 1.0f, decay + modOf (r.plk_oscN_dec));
        // A decay of 0.5 gives 0.5 + 1.75 = 2.25 s.
        decaySeconds = shortestDecay + decayRange * decay;
    }
    resonator.setDacay (decaySeconds);

    float body = juce::jlimit (0.0f, 1.0f, finiteOr (r.plk_oscN_body.value, 0.5f));
    if (r.plk_oscN_body.modActive)
        body = juce::jlimit (0.0f, 1.0f, body + modOf (r.plk_oscN_body));
    bodyDb = maxBodyDb * body;
    bodyShelf.setGainDB (bodyDb);
}

//==============================================================================
void ZuPluckOscEngine::process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                                juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                                ZuSsePhasor<float>& vibratoPhasor, juce::dsp::AudioBlock<float>& ampEnv,
                                SynthGlobalData& globalData, float glideAmount, int startSample, int numSamples,
                                int index, bool incrementsOnly, bool sub) noexcept
{
    if (outPair.getNumChannels() < 2)
        return;

    const int row = juce::jlimit (0, 1, index);
    const auto& r = oscData.oscUnits[(size_t) row];
    auto out = outPair.getSubBlock ((size_t) juce::jlimit (0, (int) outPair.getNumSamples(), startSample));
    // Both cuts are clamped to what exists: start 500 in a block of 512 leaves 12 samples, even if
    // 64 are asked for.
    auto dest = out.getSubBlock (0, (size_t) juce::jlimit (0, (int) out.getNumSamples(), numSamples));

    // Never read or write past any block the voice handed over.
    int n = juce::jmin ((int) dest.getNumSamples(), (int) gainPair.level.getNumSamples());
    for (auto* b : { &phase, &shared })
        n = juce::jmin (n, (int) b->getNumSamples());

    // Done ahead of the on/off test, so the gain curves are filled even when this oscillator is
    // switched off.
    if (n > 0)
        prepareVolPan (modA, gainPair.level, gainPair.pan, modB, globalData, n, row);

    // Also ahead of the on/off test: index 0 looks after the vibrato LFO for the voice even while
    // its own string is off. Index 1 does not write it, so index 0 has to be processed first in a
    // block.
    if (index == 0 && n > 0 && lfo.getNumChannels() > 0 && (int) lfo.getNumSamples() >= n)
    {
        if (vibratoLfoWanted)
            Vantor_Synth_OscEngine::renderVibratoLfo (*tables, lfo, vibratoPhasor, globalData, n);
        else
            Vantor_Synth_OscEngine::skipVibratoLfo (lfo, vibratoPhasor, globalData, n);
    }

    // An LFO not rendered this block is not handed on (see Vibrator::mayReadLfo).
    juce::dsp::AudioBlock<float> noLfo;
    auto& vibratoLfo = vibratoLfoWanted ? lfo : noLfo;

    const bool blocksUsable = phase.getNumChannels() >= 1 && shared.getNumChannels() >= 8;

    // On this path neither the burst nor the release ramp advances; both move only while the
    // string is rendered.
    if (n <= 0 || ! r.synth_oscN_onoff || ! blocksUsable)
    {
        out.clear();
        return;
    }

    phasor.setTuningRatio (tuningRatio);
    if (incrementsOnly)
        phasor.processBlock2 (phase, modA, modB, shared, vibratoLfo, lanePhases, laneIncs, oscData, globalData,
                              glideAmount, 1, startSample, n, row, sub);
    else
        phasor.processBlock (phase, modA, modB, shared, vibratoLfo, lanePhases, laneIncs, oscData, globalData,
                             glideAmount, 1, startSample, n, row, sub, index == 0, false);

    if (laneIncs[0] == 0.0f)
    {
        dest.clear();   // a silent lane: nothing of an earlier block may leak out
        return;
    }

    // modB goes before modA here, the reverse of process. Both have the same type, so the compiler
    // will not notice a swap.
    processParamMod (modB, modA, row, n);

    float* left = dest.getChannelPointer (0);
    float* right = dest.getChannelPointer (1);
    const bool enveloped = r.plk_oscN_aenv;
    const float* env = ampEnv.getNumChannels() > 0 ? ampEnv.getChannelPointer (0) : nullptr;

    // The count of possibly non-zero samples lets the DC blocker skip a silent block. The later
    // stages still run over all n, because the string rings on after the burst.
    const int active = renderExciter (left, env, env != nullptr ? (int) ampEnv.getNumSamples() : 0, enveloped, n);
    runDcBlocker (left, active, n);

    runShelf (trebleShelf, left, n);
    posFilter.processSamples (left, left, n);
    resonator.processSamples (left, left, n);
    runShelf (bodyShelf, left, n);

    // Applied behind the string and the body shelf, so the fade reaches what is still ringing and
    // not just the excitation.
    if (releasing)
        vantor::oscedges::applyRamp (releaseRamp, left, n);

    float* gainL = gainPair.level.getChannelPointer (0);
    float* gainR = gainPair.level.getChannelPointer (1);
    const float velAmount = juce::jlimit (0.0f, 1.0f, finiteOr (r.plk_oscN_vel, 0.0f));

    if (! enveloped && velAmount > 0.0f)
    {
        // velAmount 0 ignores velocity and 1 follows it fully: amount 0.5 with velocity 0.4 gives
        // a gain of 0.7. Enveloped strings skip this.
        const float v = 1.0f + velAmount * (velocity - 1.0f);
        juce::FloatVectorOperations::multiply (gainL, v, n);
        juce::FloatVectorOperations::multiply (gainR, v, n);
    }

    // right = string x right gain, left = string x left gain, in one pass.
    juce::FloatVectorOperations::multiply (right, left, gainR, n);
    // Must come after the right channel, since it overwrites the mono string held in left.
    juce::FloatVectorOperations::multiply (left, gainL, n);

    // n may be smaller than the range asked for when a work block is short; the remainder is
    // silenced.
    if (n < (int) dest.getNumSamples())
        dest.getSubBlock ((size_t) n).clear();
}

int ZuPluckOscEngine::renderExciter (float* out, const float* env, int envLength, bool enveloped, int n) noexcept
{
    if (enveloped)
    {
        // Continuous noise; the burst ramp is left alone, so it runs for the whole note.
        for (int i = 0; i < n; ++i)
            out[i] = (2.0f * random.nextFloat() - 1.0f) * sustainNoiseGain;

        if (env != nullptr)
            juce::FloatVectorOperations::multiply (out, env, juce::jmin (n, envLength));
        // An upper bound: the whole block counts as active even where the envelope is 0.
        return n;
    }

    // i carries over from the noise loop to the clearing and the return value. A burst of 441
    // samples in blocks of 256 returns 256, then 185, then 0.
    int i = 0;
    for (; i < n && burst.isSmoothing(); ++i)
        out[i] = (2.0f * random.nextFloat() - 1.0f) * burst.getNextValue();

    // Clearing writes +0, which runDcBlocker takes for granted beyond the returned count.
    if (i < n)
        juce::FloatVectorOperations::clear (out + i, n - i);
    return i;
}

void ZuPluckOscEngine::runDcBlocker (float* data, int active, int n) noexcept
{
    float s = dcState;

    // On +0 input a state of 0 gives +0 out and stays at +0: the silent block is left as it is.
    if (active <= 0 && s == 0.0f)
    {
        dcState = 0.0f;
        return;
    }

    const float G = dcGain;
    // Covers all n samples, not just the active ones, because the state still has to drain after
    // the burst ends.
    for (int i = 0; i < n; ++i)
    {
        const float x = data[i];
        // y is the lowpassed input, and subtracting it leaves the highpass. With G about 0.00142,
        // state 0 and input 1, v and y are 0.00142, the state becomes 0.00284 and the output is
        // 0.99858.
        const float v = G * (x - s);
        const float y = v + s;
        s = y + v;
        data[i] = x - y;
    }

    // Flushed like the other states here: within 1e-8 of zero (or not a number) becomes 0.
    dcState = (s < -tiny || s > tiny) ? s : 0.0f;
}

// Each shelf is judged by its own peak, so the treble shelf can be cleared after the burst while
// the body shelf still carries the ringing string.
void ZuPluckOscEngine::runShelf (ZuHighShelf<float>& shelf, float* data, int n) noexcept
{
    const float peak = shelf.processInPlace (data, n, 0);

    // A shelf whose input and output stayed below -160 dB for the whole block holds nothing
    // audible: clear it before its states decay into denormals.
    if (peak < tiny)
        shelf.reset();
}
