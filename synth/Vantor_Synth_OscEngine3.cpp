/*
 * Renders one voice's oscillators for a section whose second oscillator can be synced,
 * ring-modulated or phase-modulated by the first or by itself. In each block, process works out
 * the gain curves, lets the phasor write phases and increments into shared buffers, has the edge
 * oscillator draw a mono wave into the left channel, then copies it to the right and applies gains
 * and any fade. OSC1 must be processed before OSC2 and the sub, because it renders the vibrato
 * LFO, and OSC2 reads its phases, increments and a mono copy of its output. prepare must run
 * before the first note, since ramp lengths, the ring pitch table and the control filter depend on
 * the sample rate. Phase, edge state and control filter states carry over from block to block, and
 * startNote sets them to match the start phase.
 */
#include "synth/Vantor_Synth_OscEngine3.h"

#include "model/OscData.h"
#include "synth/Vantor_Synth_OscEngine.h"
#include "synth/ZuModSig.h"

#include <immintrin.h>
#include <algorithm>
#include <cmath>

namespace
{
constexpr std::array<int, 3> subSourceRows { 3, 0, 1 };   // row the sub follows, by synth_sub_master
// Lower limit for modulated controls: a source pushing a control to zero or below leaves this tiny
// positive value instead.
constexpr float minCtrl = 1.0e-8f;

using vantor::oscedges::blepEdge;
using vantor::oscedges::fillRamp;
using vantor::oscedges::modulated;

// Maps the 0..1 parameter to a duty of 0.1..0.9, so the pulse never narrows to nothing: 0 gives
// 0.1, 0.5 gives 0.5 and 1 gives 0.9.
inline float widthOf (float pw) noexcept { return 0.1f + 0.8f * pw; }

// Wraps into one cycle, negatives included: -0.25 gives 0.75. From 2^23 upwards a float has no
// fractional bits left, so the result is 0; NaN and infinity fail the comparison too and also give
// 0.
inline float frac (float x) noexcept { return std::abs (x) < 8388608.0f ? x - std::floor (x) : 0.0f; }

/** Band-limited square: +1 in the first half of the cycle, -1 in the second; the rise at 0 and
    the fall at one half take the same two-point polyBLEP as every other edge. */
inline float squareSample (float p, float dt, float rdt) noexcept
{
    // The naive level comes first, then each edge is corrected by its own distance from phase 0.
    // The falling edge sits at one half, so its phase is shifted by half a cycle: p = 0.75 is low
    // and lies 0.25 past the fall.
    float y = p < 0.5f ? 1.0f : -1.0f;
    blepEdge<false> (y, p, dt, rdt);
    blepEdge<true> (y, frac (p + 0.5f), dt, rdt);
    return y;
}

// Turns a 0..1 control into a sync ratio of 0.125..8 along a stretched logit curve, flat around
// the middle and steeper towards both ends. It is only evaluated while the table is built, not per
// sample.
float syncRatioAt (float x) noexcept
{
    // Squeezing x into 0.05..0.95 keeps the logarithm finite at both ends. For x = 0.5 the log is
    // 0, so y = 3.9375 and the ratio is 4.0625; x = 0 gives a negative y and returns 0.125, and x
    // = 1 overshoots to about 9.7 and is capped at 8.
    const double b = 0.9 * x + 0.05;
    const double y = (std::log (b / (1.0 - b)) * 0.25 + 0.5) * 7.875;
    return y < 0.0 ? 0.125f : (float) std::min (y + 0.125, 8.0);
}
} // namespace

//==============================================================================
Vantor_Synth_OscEngine3::Vantor_Synth_OscEngine3 (OscData& o, int voice) : oscData (o), voiceNumber (voice)
{
    syncRatioCurve.initialise ([] (float x) { return syncRatioAt (x); }, 0.0f, 1.0f, 128);
    // The ring pitches are stored in cycles per sample and need the sample rate, so the table
    // holds zeros until prepare fills it.
    ringPitchCurve.initialise ([] (float) { return 0.0f; }, 0.0f, 1.0f, 128);
}

// Must run before playing and again when the sample rate changes: it rebuilds everything derived
// from the rate. A rate below 1000 Hz is replaced by 44100, which keeps the divisions and ramp
// lengths below meaningful.
void Vantor_Synth_OscEngine3::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = newSpec.sampleRate >= 1000.0 ? newSpec.sampleRate : 44100.0;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    const double rate = spec.sampleRate;
    ringPitchCurve.initialise ([rate] (float x)
                               {
                                   // The cast makes each table point a whole MIDI note, from 16 at
                                   // x = 0 to 130 at x = 1. For x = 0.5 the note is 73, about
                                   // 554.4 Hz, which at 48 kHz is stored as roughly 0.01155 cycles
                                   // per sample.
                                   const int note = (int) (16.0f + 114.0f * x);
                                   return (float) (440.0 * std::pow (2.0, (note - 69) / 12.0) / rate);
                               }, 0.0f, 1.0f, 128);

    edge.prepare (spec);
    phasor.prepare (spec);

    // Coefficient of the 15 Hz one-pole low-pass in handleCtrlParamMod. The tangent prewarps the
    // cutoff and g / (1 + g) solves the filter's feedback in advance, so no iteration is needed
    // per sample; at 48 kHz ctrlG is about 0.00098.
    const double g = std::tan (juce::MathConstants<double>::pi * 15.0 / rate);
    ctrlG = (float) (g / (1.0 + g));

    const auto ramp = [rate] (double seconds) { return (int) std::floor (seconds * rate); };
    // Ramp lengths are whole samples, rounded down: at 44.1 kHz the width takes 88 samples and
    // each fade 264. The loop below then settles every smoother on its target, so no old ramp
    // continues at the new rate.
    widthSmoother.reset (ramp (0.002));
    edgeSmoother.reset (ramp (0.010));
    fadeLeft.reset (ramp (0.006));
    fadeRight.reset (ramp (0.006));
    for (auto* s : { &widthSmoother, &edgeSmoother, &fadeLeft, &fadeRight })
        s->setCurrentAndTargetValue (s->getTargetValue());

    gainPair.allocate ((size_t) spec.maximumBlockSize);
}

// The length asked for is the block size stored by prepare, so prepare has to come first.
void Vantor_Synth_OscEngine3::setScratchBlocks (Block level, Block pan) noexcept
{
    gainPair.adopt (level, pan, (size_t) spec.maximumBlockSize);
}

// Only the control filters are cleared; phase, edge state and smoothers keep their values until
// the next startNote.
void Vantor_Synth_OscEngine3::reset() noexcept
{
    storedCtrl.fill (0.0f);
}

// Sets all per-note state in one go, so the first block begins without leftovers from the previous
// note. Wave parameters come from the oscillator's own row, while the sub may take its pitch from
// another row.
void Vantor_Synth_OscEngine3::startNote (SynthGlobalData& globalData, float note, float lastNote, float velocity,
                                         double ratio, int index) noexcept
{
    const int row = juce::jlimit (0, 2, index);
    const auto& r = oscData.oscUnits[(size_t) row];
    // Only the sub looks up its pitch row: master 0 gives row 3, 1 gives OSC1's row and 2 gives
    // OSC2's. The clamp keeps a stray parameter value inside the table.
    const int pitchRow = index >= 2 ? subSourceRows[(size_t) juce::jlimit (0, 2, globalData.synth_sub_master.load())] : row;

    storedCtrl.fill (0.0f);
    displayCountdown = 0;

    tuningRatio = ratio;
    // A negative lastNote means there is no glide, so the glide origin becomes the note itself.
    phasor.startNote (oscData, globalData, note, lastNote < 0.0f ? note : lastNote, velocity, ratio, pitchRow);

    // A phpos of zero or more fixes the start phase, capped just below 1 so that it stays inside
    // the cycle; a negative one asks for a random phase at each note.
    const float phpos = r.synth_oscN_phpos;
    const float start = phpos >= 0.0f ? juce::jlimit (0.0f, 0.999999f, phpos) : random.nextFloat();
    phaseState[0] = start;
    incState[0] = 1.0e-4f;

    // The edge state starts consistent with the start phase and shape, so the first emitted
    // sample is the wave's own value there and not a click.
    const float w = widthOf (juce::jlimit (0.0f, 1.0f, r.synth_oscN_pw.value.load()));
    // The three branches seed the edge state with the wave's value at the start phase and with the
    // half or pulse level it is in. With shape 2 and start 0.75 the value is 2 x 0.25 = 0.5 and
    // the state 1; with shape 1, width 0.5 and start 0.75 both are 1. Storing the shape here also
    // keeps process from treating the first block as a shape change.
    lastShape = (int) r.synth_oscN_wave2;
    if (lastShape == 1)
        edge.resetState (start >= w ? 1.0f : 0.0f, w, start >= w ? 1 : 0);
    else if (lastShape == 2)
        edge.resetState (start < 0.5f ? 2.0f * start : 2.0f * (1.0f - start), w, start >= 0.5f ? 1 : 0);
    else
        edge.resetState (start, w, start >= 0.5f ? 1 : 0);

    fadeLeft.setCurrentAndTargetValue (1.0f);
    fadeRight.setCurrentAndTargetValue (1.0f);
    edgeSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, r.synth_oscN_edge.value.load()));
    widthSmoother.setCurrentAndTargetValue (w);
    // Tells renderModes to seed the control filters from the parameters. process clears it on each
    // way out, so it only covers the first block after the note start.
    noteStarted = true;
}

// Legato change: only tuning and pitch target move. Phase, edge state, smoothers and control
// filters run on, so the wave continues without a jump.
void Vantor_Synth_OscEngine3::startNoteChange (SynthGlobalData&, float note, float lastNote, float, double ratio, int) noexcept
{
    tuningRatio = ratio;
    phasor.startNoteChange (note, lastNote < 0.0f ? note : lastNote, ratio);
}

bool Vantor_Synth_OscEngine3::prepareVolPan (Block& modA, Block& level, Block& pan, Block& modB,
                                             SynthGlobalData& globalData, int numSamples, int index) noexcept
{
    return Vantor_Synth_OscEngine::fillGainCurves (*tables, *scurve, modA, level, pan, modB, globalData,
                                                   numSamples, index, 1.0f);
}

//==============================================================================
void Vantor_Synth_OscEngine3::handleCtrlParamMod (Block& target, Block& modA, Block& modB, SynthGlobalData& g,
                                                  int n, float& stored, int which, float scale, int curveType,
                                                  int squarings, bool smooth) noexcept
{
    // Builds one control curve in three steps: the parameter filled in as a constant, modulation
    // added on top, then optional smoothing. Non-finite values are caught at each step, because
    // one NaN in the filter state would otherwise persist into every later block.
    const auto& c = which == 0 ? g.synth_modosc_ctrl : g.synth_modosc_ctrl2;
    const float value = c.value;
    float v = std::isfinite (value) ? value : 0.0f;
    for (int k = 0; k < squarings; ++k)
        v *= v;
    v *= scale;

    float* x = target.getChannelPointer (0);
    juce::FloatVectorOperations::fill (x, v, n);

    if (c.modActive)
    {
        // The view is cut to n samples because the target may be longer than the part being
        // rendered. Bit 0 of modState enables the first source and bit 1 the second, so a value of
        // 3 adds both, each with its own depth.
        auto view = target.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);
        const float d1 = scurve->calcModDepSwitch (c.moddep[0], curveType);
        const float d2 = scurve->calcModDepSwitch (c.moddep[1], curveType);
        if ((c.modState & 1) != 0)
            addModSig (view, modB, modA, c.modsrc[0], d1);
        if ((c.modState & 2) != 0)
            addModSig (view, modB, modA, c.modsrc[1], d2);
        // Summed sources can leave the control's range, so the result is held between minCtrl and
        // scale before it reaches the lookup tables and depth formulas.
        for (int i = 0; i < n; ++i)
            x[i] = std::isfinite (x[i]) ? juce::jlimit (minCtrl, scale, x[i]) : minCtrl;
    }

    if (smooth)
    {
        // Trapezoidal one-pole filter: u is half the state's change, y the output and s the state
        // for the next sample. With s = 0, x = 1 and ctrlG = 0.001, the output is 0.001 and the
        // new state 0.002. The state is kept in stored, so the curve continues smoothly across
        // blocks.
        float s = std::isfinite (stored) ? stored : 0.0f;
        for (int i = 0; i < n; ++i)
        {
            const float u = (x[i] - s) * ctrlG;
            const float y = s + u;
            s = y + u;
            x[i] = y;
        }
        // A state that has decayed to almost nothing is set to zero, so it does not linger at ever
        // smaller values.
        stored = std::abs (s) <= 1.0e-8f ? 0.0f : s;
    }
}

//==============================================================================
void Vantor_Synth_OscEngine3::process (Block& outPair, Block& phase, Block&, Block& width, Block& modA, Block& modB,
                                       Block& shared, Block& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                       Block& osc1Pair, Block& osc1Mono, SynthGlobalData& g, float glideAmount,
                                       int startSample, int numSamples, int index, bool synced, bool sub) noexcept
{
    juce::ignoreUnused (osc1Pair);

    if (outPair.getNumChannels() < 2)
    {
        noteStarted = false;
        return;
    }

    // Parameters are always read from rows 0..2, whatever index is passed. The start offset
    // applies to the output block, while width and gain curves are read from their first sample,
    // so left[0] pairs with widths[0].
    const int row = juce::jlimit (0, 2, index);
    auto& r = oscData.oscUnits[(size_t) row];
    auto out = outPair.getSubBlock ((size_t) juce::jmax (0, startSample));
    auto dest = out.getSubBlock (0, (size_t) juce::jmax (0, juce::jmin (numSamples, (int) out.getNumSamples())));

    // Never write past any block the voice handed over.
    int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) gainPair.level.getNumSamples());
    // The shortest block decides how much is rendered. If 512 samples are requested and the gain
    // pair holds 256, n is 256 and the rest of dest is cleared at the end.
    for (auto* b : { &phase, &width, &shared })
        n = juce::jmin (n, (int) b->getNumSamples());

    const bool blocksUsable = phase.getNumChannels() >= 1 && shared.getNumChannels() >= 8 && width.getNumChannels() >= 1;
    const bool isOsc1 = index == 0 && ! sub;
    const bool haveCopy = osc1Mono.getNumChannels() >= 1 && (int) osc1Mono.getNumSamples() >= n;

    if (n > 0)
        prepareVolPan (modA, gainPair.level, gainPair.pan, modB, g, n, row);

    // Runs before the on/off test, so OSC2 and the sub still get their vibrato LFO while OSC1 is
    // switched off.
    if (index == 0 && n > 0)
    {
        if (vibratoLfoWanted)
            Vantor_Synth_OscEngine::renderVibratoLfo (*tables, lfo, vibratoPhasor, g, n);
        else
            Vantor_Synth_OscEngine::skipVibratoLfo (lfo, vibratoPhasor, g, n);
    }

    // An LFO not rendered this block is not handed on (see Vibrator::mayReadLfo).
    juce::dsp::AudioBlock<float> noLfo;
    auto& vibratoLfo = vibratoLfoWanted ? lfo : noLfo;

    // OSC1's copy is cleared whenever OSC1 does not render into it.
    if (isOsc1 && haveCopy && n > 0)
        juce::FloatVectorOperations::clear (osc1Mono.getChannelPointer (0), n);

    // The sub has no switch of its own here; its mixer level alone decides whether it is heard.
    const bool on = sub || index >= 2 || r.synth_oscN_onoff;

    if (n <= 0 || ! blocksUsable || ! on)
    {
        // OSC1 keeps its phasor running while switched off: sync, FM and feedback FM of OSC2
        // read its phase and increment.
        if (isOsc1 && n > 0 && blocksUsable)
        {
            phasor.setTuningRatio (tuningRatio);
            // The last three flags equal those OSC1 gets in the normal call below (sub false,
            // isOsc1 true), so its phase follows the same path whether it is heard or not.
            phasor.processBlock (phase, modA, modB, shared, vibratoLfo, phaseState, incState, oscData, g,
                                 glideAmount, 1, startSample, n, row, false, true, false);
        }
        dest.clear();
        noteStarted = false;
        return;
    }

    phasor.setTuningRatio (tuningRatio);

    // Hard sync needs the caller's flag, OSC2, and mode 1 with syncmode 0. These mode tests must
    // agree with the ones in renderModes, because processBlock2 prepares the block for
    // renderOscSync, which works on phaseState itself.
    const bool hardSync = synced && index == 1 && ! sub && g.synth_modosc_mode == 1 && g.synth_modosc_syncmode == 0;
    if (hardSync)
        phasor.processBlock2 (phase, modA, modB, shared, vibratoLfo, phaseState, incState, oscData, g,
                              glideAmount, 1, 0, n, row, sub);
    else
        phasor.processBlock (phase, modA, modB, shared, vibratoLfo, phaseState, incState, oscData, g,
                             glideAmount, 1, startSample, n, row, sub, isOsc1, false);

    const float e = modulated (r.synth_oscN_edge, *scurve, modA, modB, n, minCtrl);
    // One edge target per block; the render loops take one smoothed step per sample towards it.
    if (e != edgeSmoother.getTargetValue())
        edgeSmoother.setTargetValue (e);

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);

    // With an increment of exactly zero the phase stands still, so the block is silent instead of
    // holding a constant level.
    if (incState[0] == 0.0f)
    {
        dest.clear();
        noteStarted = false;
        return;
    }

    if (sub)
    {
        renderSub (left, phase.getChannelPointer (0), g.synth_sub_wave, n);
    }
    else
    {
        const int shape = (int) r.synth_oscN_wave2;
        if (shape != lastShape)
        {
            // A new shape restarts the edge oscillator and fades in, so the jump is not heard.
            lastShape = shape;
            // Jumping both fades to zero and then, just below, giving them a target of 1 starts a
            // 6 ms fade-in within this same block. The old edge state belongs to another wave, so
            // it is reset while the output is still at zero.
            fadeLeft.setCurrentAndTargetValue (0.0f);
            fadeRight.setCurrentAndTargetValue (0.0f);
            edge.resetState (0.0f, 0.5f, 0);
            storedCtrl.fill (0.0f);
        }
        // Holds only when the fades rest at zero, so a fade already under way is not restarted.
        if (! fadeLeft.isSmoothing() && fadeLeft.getTargetValue() == 0.0f)
        {
            fadeLeft.setTargetValue (1.0f);
            fadeRight.setTargetValue (1.0f);
        }

        float* widths = width.getChannelPointer (0);
        // Only the pulse reads the width parameter. The curve is still filled for the other
        // shapes, because the render functions take the pointer in every case.
        if (shape == 1)
        {
            const float w = widthOf (modulated (r.synth_oscN_pw, *scurve, modA, modB, n, minCtrl));
            if (w != widthSmoother.getTargetValue())
                widthSmoother.setTargetValue (w);
        }
        fillRamp (widthSmoother, widths, n, widthSmoother.getCurrentValue());

        // Anything a mode does not render is silence, never an earlier block's samples.
        juce::FloatVectorOperations::clear (left, n);

        // Stays true for OSC1; renderModes returns false for a mode or option it does not handle,
        // which leaves the cleared output silent and skips the display update.
        bool rendered = true;
        if (index == 0)
        {
            // OSC1 is always rendered plainly; the modulation modes concern the other oscillator.
            // The copy is taken before gains and fade, so OSC1's mixer level and pan do not change
            // how strongly it modulates OSC2.
            renderOscNorm (left, phase.getChannelPointer (0), shared.getChannelPointer (0), widths, shape, n);
            if (haveCopy)
                juce::FloatVectorOperations::copy (osc1Mono.getChannelPointer (0), left, n);
        }
        else
        {
            const float* osc1Out = haveCopy ? osc1Mono.getChannelPointer (0) : nullptr;
            rendered = renderModes (left, phase, shared, width, modA, modB, osc1Out, g, shape, n);
        }

        edge.flushDenormals();
        if (rendered)
            updateDisplay (row, shape, g);
    }

    // The wave is mono up to here. Left and right differ only through channels 0 and 1 of the
    // level block, which already contain the pan; the copy has to be made before left is
    // multiplied.
    juce::FloatVectorOperations::copy (right, left, n);

    juce::FloatVectorOperations::multiply (left, gainPair.level.getChannelPointer (0), n);
    juce::FloatVectorOperations::multiply (right, gainPair.level.getChannelPointer (1), n);
    juce::FloatVectorOperations::multiply (left, outputGain, n);
    juce::FloatVectorOperations::multiply (right, outputGain, n);

    // Both fades are set and stepped together, so the two sides stay equal. If the ramp ends
    // inside the block, the remaining samples are multiplied by 1.
    if (fadeLeft.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            left[i] *= fadeLeft.getNextValue();
            right[i] *= fadeRight.isSmoothing() ? fadeRight.getNextValue() : fadeRight.getTargetValue();
        }
    }

    if (n < (int) dest.getNumSamples())
        dest.getSubBlock ((size_t) n).clear();

    noteStarted = false;
}

// Picks the modulation for OSC2 and returns whether it rendered anything. Channel 0 of shared
// holds its own increments and channels 1 and 2 OSC1's phases and increments; channels 3 and 4 are
// scratch space for the control curves, overwritten by the modes that need them.
bool Vantor_Synth_OscEngine3::renderModes (float* out, Block& phase, Block& shared, Block& width, Block& modA,
                                           Block& modB, const float* osc1Out, SynthGlobalData& g, int shape, int n) noexcept
{
    const float* phases = phase.getChannelPointer (0);
    const float* incs = shared.getChannelPointer (0);
    const float* masterPhases = shared.getChannelPointer (1);
    const float* masterIncs = shared.getChannelPointer (2);
    float* widths = width.getChannelPointer (0);
    auto fbBlock = shared.getSingleChannelBlock (3).getSubBlock (0, (size_t) n);
    auto ctrlBlock = shared.getSingleChannelBlock (4).getSubBlock (0, (size_t) n);
    float* fb = fbBlock.getChannelPointer (0);
    float* ctrl = ctrlBlock.getChannelPointer (0);

    // Each use has a filter state in storedCtrl, and slot 0 serves both the self-sync ratio and
    // the feedback of mode 4. On a note's first block the state is seeded with the parameter, so
    // the control starts at its value instead of gliding up from zero.
    const auto control = [&] (Block& target, int use, int which, int curveType, bool smooth)
    {
        auto& stored = storedCtrl[(size_t) use];
        if (noteStarted)
            stored = which == 0 ? g.synth_modosc_ctrl.value : g.synth_modosc_ctrl2.value;
        handleCtrlParamMod (target, modA, modB, g, n, stored, which, 1.0f, curveType, 0, smooth);
    };

    switch (g.synth_modosc_mode)
    {
        case 0:
            renderOscNorm (out, phases, incs, widths, shape, n);
            return true;

        case 1:
            if (g.synth_modosc_syncmode == 0)
            {
                renderOscSync (out, incs, masterPhases, masterIncs, widths, shape, n);
                return true;
            }
            if (g.synth_modosc_syncmode == 1)
            {
                // Smoothing happens on the 0..1 control before the table lookup, so the ratio
                // glides along the curve; a control of 0.5 ends up at about 4.06.
                control (ctrlBlock, 0, 0, 0, true);
                for (int i = 0; i < n; ++i)
                    ctrl[i] = syncRatioCurve.processSample (ctrl[i]);
                renderOscSelfSync (out, phases, incs, ctrl, widths, shape, n);
                return true;
            }
            return false;

        case 2:
            if (g.synth_modosc_syncmode == 0)
            {
                control (ctrlBlock, 1, 0, 0, true);
                renderOscNorm (out, phases, incs, widths, shape, n);
                // Without a usable copy of OSC1 the plain wave is kept. An OSC1 that is merely
                // switched off has a cleared copy instead, so y is 0 and the output fades towards
                // silence as the control rises.
                if (osc1Out == nullptr)
                    return true;
                for (int i = 0; i < n; ++i)
                {
                    // The control blends the plain wave with the product, and y / (1 + |y|) keeps
                    // the product within -1..1. With OSC1 at 0.5 and OSC2 at 1, y = 2 becomes
                    // 0.667; at d = 0.5 the result is 0.333 + 0.5 = 0.833.
                    const float d = ctrl[i];
                    const float y = 4.0f * osc1Out[i] * out[i];
                    out[i] = d * y / (1.0f + std::abs (y)) + (1.0f - d) * out[i];
                }
                return true;
            }
            if (g.synth_modosc_syncmode == 1)
            {
                control (ctrlBlock, 2, 0, 0, true);
                // The table already returns cycles per sample, so the curve can be used directly
                // as the ring oscillator's increment.
                for (int i = 0; i < n; ++i)
                    ctrl[i] = ringPitchCurve.processSample (ctrl[i]);
                renderOscSelfRing (out, phases, incs, ctrl, widths, shape, n);
                return true;
            }
            return false;

        case 3:
        {
            if (g.synth_modosc_fmopt != 0 && g.synth_modosc_fmopt != 1)
                return false;
            // Punch switches the smoothing off, so the depth follows its modulation without the 15
            // Hz lag. The square below gives finer control at small depths: 0.5 gives 5 and 1
            // gives 20.
            control (ctrlBlock, 3, 0, 0, ! g.synth_modosc_fmpunch);
            for (int i = 0; i < n; ++i)
                ctrl[i] = 20.0f * ctrl[i] * ctrl[i];
            if (g.synth_modosc_fmopt == 0)
            {
                renderOscPm (out, incs, masterPhases, masterIncs, widths, ctrl, shape, n);
            }
            else
            {
                // Overwrites OSC1's phases in shared channel 1 with its audio. masterPhases points
                // to the same memory, so nothing later in the block may use that channel as
                // phases.
                float* modulator = shared.getChannelPointer (1);
                if (osc1Out != nullptr)
                    juce::FloatVectorOperations::copy (modulator, osc1Out, n);
                else
                    juce::FloatVectorOperations::clear (modulator, n);
                renderOscPm2 (out, incs, modulator, masterIncs, widths, ctrl, shape, n);
            }
            return true;
        }

        case 4:
            // Feedback comes from the second control and is at most 0.85: 0.5 gives 0.2125. The
            // depth rises with the fourth power, so 0.5 gives only about 0.94 out of 15.
            control (fbBlock, 0, 1, 1, true);
            for (int i = 0; i < n; ++i)
                fb[i] = 0.85f * fb[i] * fb[i];
            control (ctrlBlock, 3, 0, 1, ! g.synth_modosc_fmpunch);
            for (int i = 0; i < n; ++i)
                ctrl[i] = 15.0f * juce::square (ctrl[i] * ctrl[i]);
            renderOscSyncPm (out, incs, masterIncs, fb, widths, ctrl, shape, n);
            return true;

        default:
            return false;
    }
}

//==============================================================================
// One edge member per sample; the switch on the shape is hoisted out of the loops.

void Vantor_Synth_OscEngine3::renderOscNorm (float* out, const float* t, const float* inc, const float* w, int shape, int n) noexcept
{
    // Phases come ready-made from the phasor, and each sample takes one step of the edge smoother.
    // An unknown shape writes nothing, so the caller has to clear the output first, as process
    // does.
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSaw (t[i], inc[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulse (t[i], inc[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTri (t[i], inc[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderOscSync (float* out, const float* inc, const float* tM, const float* incM,
                                             const float* w, int shape, int n) noexcept
{
    // A reference into phaseState, so the phase reached at the end of this block is where the next
    // one starts.
    float& ph = phaseState[0];
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSawSync (ph, inc[i], tM[i], incM[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulseSync (ph, inc[i], tM[i], incM[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTriSync (ph, inc[i], tM[i], incM[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderOscSelfSync (float* out, const float* t, const float* inc, const float* rho,
                                                 const float* w, int shape, int n) noexcept
{
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSawSelfSync (t[i], inc[i], rho[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulseSelfSync (t[i], inc[i], rho[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTriSelfSync (t[i], inc[i], rho[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderOscSelfRing (float* out, const float* t, const float* inc, const float* incR,
                                                 const float* w, int shape, int n) noexcept
{
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSawSelfRing (t[i], inc[i], incR[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulseSelfRing (t[i], inc[i], incR[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTriSelfRing (t[i], inc[i], incR[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderOscPm (float* out, const float* inc, const float* tM, const float* incM,
                                           const float* w, const float* k, int shape, int n) noexcept
{
    // Works on the running phase in phaseState, like the hard-sync loop, with OSC1's phase as
    // modulator and k as the per-sample depth.
    float& ph = phaseState[0];
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSawPm (ph, inc[i], tM[i], incM[i], k[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulsePm (ph, inc[i], tM[i], incM[i], k[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTriPm (ph, inc[i], tM[i], incM[i], k[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderOscPm2 (float* out, const float* inc, const float* s, const float* incM,
                                            const float* w, const float* k, int shape, int n) noexcept
{
    // Same scheme as renderOscPm, but s is OSC1's rendered output rather than its phase, so OSC1's
    // waveform shapes the modulation.
    float& ph = phaseState[0];
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSawPm2 (ph, inc[i], s[i], incM[i], k[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulsePm2 (ph, inc[i], s[i], incM[i], k[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTriPm2 (ph, inc[i], s[i], incM[i], k[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderOscSyncPm (float* out, const float* inc, const float* incM, const float* b,
                                               const float* w, const float* k, int shape, int n) noexcept
{
    // Both phase arguments are fixed at zero: only the increments, feedback b and depth k vary,
    // and phaseState is not touched here.
    switch (shape)
    {
        case 0: for (int i = 0; i < n; ++i) edge.processSinSawFbPm (0.0f, inc[i], 0.0f, incM[i], b[i], k[i], edgeSmoother.getNextValue(), out + i); break;
        case 1: for (int i = 0; i < n; ++i) edge.processSinPulseFbPm (0.0f, inc[i], 0.0f, incM[i], b[i], k[i], edgeSmoother.getNextValue(), w[i], out + i); break;
        case 2: for (int i = 0; i < n; ++i) edge.processSinTriFbPm (0.0f, inc[i], 0.0f, incM[i], b[i], k[i], edgeSmoother.getNextValue(), out + i); break;
        default: break;
    }
}

void Vantor_Synth_OscEngine3::renderSub (float* out, const float* phases, int wave, int n) noexcept
{
    // A single increment sets the edge width for the whole block, while the phases still move per
    // sample. The lower limit keeps the reciprocal finite, at most about 1e7.
    const float dt = juce::jlimit (1.0e-7f, 0.5f, incState[0]);
    const float rdt = 1.0f / dt;

    if (wave == 0)
    {
        const __m128 dtv = _mm_set1_ps (dt), rdtv = _mm_set1_ps (rdt);
        int i = 0;
        // Groups of four first, then the remainder singly: n = 10 makes two groups and two single
        // samples.
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (out + i, subTriangle.triSSE (_mm_loadu_ps (phases + i), dtv, rdtv));
        for (; i < n; ++i)
            subTriangle.tri (phases[i], dt, out + i);
    }
    else if (wave == 1)
    {
        for (int i = 0; i < n; ++i)
            out[i] = squareSample (phases[i], dt, rdt);
    }
    else
    {
        juce::FloatVectorOperations::clear (out, n);
    }
}

void Vantor_Synth_OscEngine3::updateDisplay (int row, int shape, const SynthGlobalData& g) noexcept
{
    // startNote sets the countdown to 0, so the first call of a note passes at once and after that
    // every fourth one.
    if (--displayCountdown > 0)
        return;
    displayCountdown = 4;

    // Several voices share the row, so only the current one may write the display values.
    if (voiceNumber != g.currentVoiceIndex)
        return;

    auto& r = oscData.oscUnits[(size_t) row];
    const float w = widthSmoother.getTargetValue();
    const float e = edgeSmoother.getTargetValue();
    if (r.modOscDispPw != w || r.modOscDispEdge != e || r.modOscDispWave2 != shape)
    {
        r.modOscDispPw = w;
        r.modOscDispEdge = e;
        r.modOscDispWave2 = shape;
        // Set last and with release order, so a reader that acquires the flag also sees the three
        // values written before it.
        r.modOscDispChanged.store (true, std::memory_order_release);
    }
}
