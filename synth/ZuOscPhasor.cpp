/*
 * Turns note, tuning and modulation into oscillator phases: pitch becomes an increment in cycles
 * per sample, and the running sum of increments, wrapped at 1, becomes the phase. startNote and
 * startNoteChange only store the note and raise a flag; the next calcDelta reads it, decides on a
 * glide and fills `shared` with increments, one channel per lane. The vibrators then work on those
 * channels before the accumulate functions sum them into phases the caller keeps. Smoothers, drift
 * and glide advance inside calcDelta, so it runs once per block, after prepare has set the rate.
 * Variants that stop at the increments leave the summing to the caller.
 */
#include "synth/ZuOscPhasor.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "synth/ZuModSig.h"

#include <immintrin.h>
#include <cmath>

namespace
{
using Block = juce::dsp::AudioBlock<float>;

// The sample index of -1 makes getModSig take a signal source's largest value over the block, so a
// modulated pitch parameter gets one value per block. `a` is passed as the modulation block and
// `b` as the row of constants.
float modSum (const OscData::ModTarget& p, float dep1, float dep2, Block& a, Block& b, int n) noexcept
{
    return getModSig<float> (a, b, p.modsrc1, dep1, p.modsrc2, dep2, n, -1);
}

float modSum (const SynthGlobalData::ModTarget& p, float dep1, float dep2, Block& a, Block& b, int n) noexcept
{
    return getModSig<float> (a, b, p.modsrc[0], dep1, p.modsrc[1], dep2, n, -1);
}

// These overloads hide that one target type keeps its depths in two members and the other in an
// array, so calcDelta can write the same expression for both.
float depth1 (const OscData::ModTarget& p) noexcept             { return p.moddep1; }
float depth2 (const OscData::ModTarget& p) noexcept             { return p.moddep2; }
float depth1 (const SynthGlobalData::ModTarget& p) noexcept     { return p.moddep[0]; }
float depth2 (const SynthGlobalData::ModTarget& p) noexcept     { return p.moddep[1]; }

/** Finite and within lo..hi; anything not a number becomes `fallback`. */
float safeClamp (float v, float lo, float hi, float fallback) noexcept
{
    // Infinity takes the fallback too, not the nearer limit: a tune of +infinity limited to
    // -48..48 with fallback 0 gives 0, not 48.
    return std::isfinite (v) ? juce::jlimit (lo, hi, v) : fallback;
}

/** Keeps an increment within 0..Nyquist; not-a-number becomes 0 (a silent lane). */
float safeIncrement (float v) noexcept
{
    // The comparison is false for not-a-number as well as for negative values, so both end at 0,
    // while +infinity is cut to maxIncrement.
    return v >= 0.0f ? juce::jmin (v, ZuOscPhasor::maxIncrement) : 0.0f;
}

// Works in place on data of any alignment; up to three samples left after the groups of four go
// through safeIncrement.
void clampIncrements (float* data, int n) noexcept
{
    const auto hi = _mm_set1_ps (ZuOscPhasor::maxIncrement);
    const auto lo = _mm_setzero_ps();
    int i = 0;

    // min (x, hi) returns hi for not-a-number, so the result is always finite.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (data + i, _mm_max_ps (_mm_min_ps (_mm_loadu_ps (data + i), hi), lo));

    for (; i < n; ++i)
        data[i] = safeIncrement (data[i]);
}

/** 2^(x / 12) as the lanes use it: a single-precision power of two. */
float semitoneRatio (float semitones) noexcept
{
    // The factor is 1/12 in single precision: 12 semitones give a ratio of 2, -12 give 0.5, and 0
    // gives exactly 1.
    return std::exp2 (semitones * 0.083333328f);
}
} // namespace

//==============================================================================
ZuOscPhasor::ZuOscPhasor()
    : fineTable ([] (float x) { return std::exp2 (0.041666415f * x); }, -1.0f, 1.0f, 256)
{
    // The middle of the detune range, which is also the fallback startNote and calcDelta use for a
    // detune that is not finite.
    detuneSmoother.setCurrentAndTargetValue (0.5f);
}

// Sets the rate and the ramp lengths that depend on it. Glide times, drift segments and increments
// all read these values, so a change of sample rate needs a new call before the next block.
void ZuOscPhasor::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sampleRate = (float) spec.sampleRate;
    // The lower limit of 8000 keeps the division finite for a rate of 0. At 48000 Hz the result is
    // about 0.0000208, the increment of a 1 Hz tone.
    invSampleRate = 1.0f / juce::jmax (sampleRate, 8000.0f);

    for (auto& d : drift)
    {
        d.setCurrentAndTargetValue (0.0f);
        // Each lane draws its own length between 1 and 9 ms, at 48000 Hz from 48 to 431 steps.
        d.reset ((int) ((0.001f + 0.007999999f * random.nextFloat()) * sampleRate));
    }

    // 50 ms in samples, 2400 at 48000 Hz.
    const int depthRamp = (int) (0.05 * spec.sampleRate);

    for (auto& v : vibrators)
    {
        v.prepare (spec);
        v.snapDepth (depthRamp);
    }

    // Ramp lengths count calls to getNextValue. calcDelta makes one call per sample for glide and
    // moving tune, but one per block for detune and fine. At 48000 Hz a tune change is therefore
    // spread over 4 samples and a fine change over 48 blocks.
    const int shortRamp = (int) (0.0001 * spec.sampleRate);
    glideFrequency.reset (shortRamp);
    detuneSmoother.reset (shortRamp);
    tuneSmoother.reset (shortRamp);
    fineSmoother.reset ((int) (0.001 * spec.sampleRate));
}

// Starts a note from a settled state: smoothers jump to the unmodulated parameter values, so the
// last note's tuning does not slide into this one. Modulation joins in the next calcDelta, which
// also turns the stored note and origin into a glide or a fixed pitch.
void ZuOscPhasor::startNote (OscData& oscData, SynthGlobalData& globalData, float note, float origin,
                             float, double ratio, int row) noexcept
{
    tuningRatio = sanitiseRatio (ratio);
    const auto& unit = oscData.oscUnits[(size_t) juce::jlimit (0, OscData::numOscUnits - 1, row)];

    // Mode 1 restarts one vibrator per unison lane, modes 0, 2, 3 and 4 only the first, and other
    // modes none.
    switch (globalData.oscmode)
    {
        case 0: case 2: case 3: case 4:
            vibrators[0].setNewNote();
            break;
        case 1:
        {
            // The loop below includes `u`, so a unison value of 2 restarts vibrators 0, 1 and 2;
            // limiting to maxLanes - 1 keeps the last index inside the array.
            const int u = juce::jlimit (0, maxLanes - 1, unit.synth_oscN_unison.load());
            for (int k = 0; k <= u; ++k)
                vibrators[(size_t) k].setNewNote();
            break;
        }
        default:
            break;
    }

    // Cancels a glide still running from the previous note; calcDelta treats anything not above 0
    // as no glide.
    glideSamplesLeft = -1;
    targetNote = note;
    // A negative origin means there is no note to glide from: the origin becomes the note itself,
    // so note 60 with origin -1 has a distance of 0 to cover.
    glideOrigin = origin < 0.0f ? note : origin;
    glidePosition = glideOrigin;

    detuneSmoother.setCurrentAndTargetValue (safeClamp (unit.synth_oscN_detune.value, 1.0e-8f, 1.0f, 0.5f));
    // Tune is kept as a natural exponent, semitones x ln 2 / 12, so that calcDelta can add it
    // straight to the exponent padeExp takes; 12 semitones are stored as about 0.693.
    tuneSmoother.setCurrentAndTargetValue (safeClamp (unit.synth_oscN_tune.value, -48.0f, 48.0f, 0.0f) * ln2Over12);
    fineSmoother.setCurrentAndTargetValue (safeClamp (unit.synth_oscN_fine.value, -1.0f, 1.0f, 0.0f));

    newNote = true;
}

// Changes the pitch of a sounding note: smoothers, vibrators and glidePosition stay as they are,
// so the movement goes on without a jump in those. Unlike in startNote, a negative origin has no
// special meaning and is used as given.
void ZuOscPhasor::startNoteChange (float note, float origin, double ratio) noexcept
{
    newNote = true;
    tuningRatio = sanitiseRatio (ratio);
    targetNote = note;
    glideOrigin = origin;
}

// Approximates e^y by a ratio of two polynomials, where the lower one is the upper one at -y. It
// gives exactly 1 at y = 0 and 2 to about six digits at y = ln 2, and loses accuracy away from 0.
// Counting the exponent from note 69 therefore keeps common pitches in its best range.
float ZuOscPhasor::padeExp (float y) noexcept
{
    const float num = (((y + 20.0f) * y + 180.0f) * y + 840.0f) * y + 1680.0f;
    const float den = (((y - 20.0f) * y + 180.0f) * y - 840.0f) * y + 1680.0f;
    return num / den;
}

void ZuOscPhasor::exponentiateLane0 (float* data, int n) noexcept
{
    // Both polynomials are positive for every real input (their smallest value is about 96),
    // so the ratio is finite wherever the exponent comes from. The division is the one padeExp
    // makes, lane for lane, so a block whose tune moves ends on the very increment a resting
    // tune gets. A reciprocal estimate instead would gain nothing measurable here and would
    // leave each processor maker's own last bits, biased one way, in the increment, which the
    // phase then carries on for as long as the note sounds.
    int i = 0;

    if (n >= 4)
    {
        const auto c20 = _mm_set1_ps (20.0f), c180 = _mm_set1_ps (180.0f);
        const auto c840 = _mm_set1_ps (840.0f), c1680 = _mm_set1_ps (1680.0f);

        for (; i + 4 <= n; i += 4)
        {
            const auto y = _mm_loadu_ps (data + i);
            // Same order of operations as in padeExp. Regrouping the terms would change the last
            // bits and break the match between moving and resting tune.
            auto num = _mm_add_ps (y, c20);
            num = _mm_add_ps (_mm_mul_ps (num, y), c180);
            num = _mm_add_ps (_mm_mul_ps (num, y), c840);
            num = _mm_add_ps (_mm_mul_ps (num, y), c1680);
            auto den = _mm_sub_ps (y, c20);
            den = _mm_add_ps (_mm_mul_ps (den, y), c180);
            den = _mm_sub_ps (_mm_mul_ps (den, y), c840);
            den = _mm_add_ps (_mm_mul_ps (den, y), c1680);
            _mm_storeu_ps (data + i, _mm_div_ps (num, den));
        }
    }

    for (; i < n; ++i)
        data[i] = padeExp (data[i]);
}

// Fills channels 0 to lanes - 1 of `shared` with increments and puts each lane's first one into
// `laneIncs`. The pitch comes from a row of `oscData`, or from `vec_osc` when `vector` is set. Two
// endings follow: a running glide writes a ramp in Hz and returns early, otherwise the pitch is
// computed from the note. Each call moves the smoothers on by a block's worth, so calling twice
// for one block would run them too fast.
void ZuOscPhasor::calcDelta (Block& a, Block& b, Block& shared, OscData& oscData, SynthGlobalData& g,
                             LaneArray& laneIncs, float glideAmount, int lanes, int numSamples, int index,
                             bool sub, bool compact, bool vector) noexcept
{
    const int S = juce::jmin (numSamples, (int) shared.getNumSamples());
    // Compact and vector use have a single lane, whatever count was asked for; otherwise a lane
    // needs a channel of its own.
    lanes = juce::jlimit (1, compact || vector ? 1 : juce::jmin (maxLanes, (int) shared.getNumChannels()), lanes);

    if (S <= 0 || shared.getNumChannels() < 1)
        return;

    const auto R = invSampleRate;

    // 1. Row, octave offset (whole semitones) and the pitch parameters of the row or unit.
    float O = 0.0f, T = 0.0f, Fparam = 0.0f, Fmod = 0.0f, detune = 0.5f;
    bool fineActive = false;

    if (vector)
    {
        const auto& u = g.vec_osc[juce::jlimit (0, 3, index)];
        // The cast drops the fraction towards 0, leaving whole semitones: an octave setting of 0.3
        // gives 3.6 and then 3, and -0.5 gives -6.
        O = (float) (int) (12.0f * u.oct);
        T = u.tune.value;

        // The sum stays within +-0.999999, so modulation moves the tune by just under an octave at
        // most. Tune depths go through calcModDep2, fine and detune depths through calcModDep.
        if (u.tune.modActive)
            T += 12.0f * modSum (u.tune, scurve->calcModDep2 (depth1 (u.tune)), scurve->calcModDep2 (depth2 (u.tune)), a, b, S);

        Fparam = u.fine.value;
        fineActive = u.fine.modActive;
        if (fineActive)
            Fmod = modSum (u.fine, scurve->calcModDep (depth1 (u.fine)), scurve->calcModDep (depth2 (u.fine)), a, b, S);
    }
    else
    {
        // The sub oscillator has no pitch settings of its own: it borrows octave, tune, fine and
        // detune from the row that `synth_sub_master` selects.
        const int row = sub ? subSourceRows[(size_t) juce::jlimit (0, 2, g.synth_sub_master.load())]
                            : juce::jlimit (0, OscData::numOscUnits - 1, index);
        const auto& u = oscData.oscUnits[(size_t) row];

        // The sub's own octave value is subtracted, so a row at +1 octave with a sub value of 2
        // ends 12 semitones below the note.
        O = sub ? (float) (int) (12.0f * u.synth_oscN_oct - 12.0f * (float) g.synth_sub_oct)
                : (float) (int) (12.0f * u.synth_oscN_oct);

        T = u.synth_oscN_tune.value;

        if (u.synth_oscN_tune.modActive)
        {
            // The range setting 0..3 stands for one to four octaves: a setting of 2 makes full
            // modulation worth 36 semitones.
            const float range = 12.0f * (float) ((int) juce::jlimit (0.0f, 3.0f, u.synth_oscN_tunerng.load()) + 1);
            T += range * modSum (u.synth_oscN_tune, scurve->calcModDep2 (depth1 (u.synth_oscN_tune)),
                                 scurve->calcModDep2 (depth2 (u.synth_oscN_tune)), a, b, S);
        }

        Fparam = u.synth_oscN_fine.value;
        fineActive = u.synth_oscN_fine.modActive;
        if (fineActive)
            Fmod = modSum (u.synth_oscN_fine, scurve->calcModDep (depth1 (u.synth_oscN_fine)),
                           scurve->calcModDep (depth2 (u.synth_oscN_fine)), a, b, S);

        detune = u.synth_oscN_detune.value;
        if (u.synth_oscN_detune.modActive)
            detune += modSum (u.synth_oscN_detune, scurve->calcModDep (depth1 (u.synth_oscN_detune)),
                              scurve->calcModDep (depth2 (u.synth_oscN_detune)), a, b, S);
    }

    // 2. Tune, limited to four octaves either way.
    T = safeClamp (T, -48.0f, 48.0f, 0.0f);

    // 3. Pitch bend, semitones.
    const float bendRaw = g.pitchBend;
    // Upward and downward bend have separate ranges in semitones; a bend of -0.5 with a lower
    // range of 2 gives -1 semitone. A bend that is not finite counts as none.
    const float bend = std::isfinite (bendRaw) ? bendRaw : 0.0f;
    const float P = bend > 0.0f ? bend * g.pbrange_hi : (bend < 0.0f ? bend * g.pbrange_lo : 0.0f);
    const float transpRaw = g.synth_transp;
    const float transp = std::isfinite (transpRaw) ? transpRaw : 0.0f;

    // 4.-6. Smoothed tune, fine and detune.
    tuneSmoother.setTargetValue (T * ln2Over12);

    fineSmoother.setTargetValue (safeClamp (Fparam + (fineActive ? Fmod : 0.0f), -1.0f, 1.0f, 0.0f));
    const float masterFine = g.synth_fine;
    // The master fine value joins behind the smoother at a hundredth of its size, so 50 adds 0.5
    // at once. The sum can leave -1..1 and is limited again where drift is added.
    const float fTotal = fineSmoother.getNextValue() + 0.01f * (std::isfinite (masterFine) ? masterFine : 0.0f);

    detuneSmoother.setTargetValue (safeClamp (detune, 1.0e-8f, 1.0f, 0.5f));
    // The detune spread reaches only lanes 1..6: lane 0's factor is 1 + 0 x D, exactly 1 for
    // any finite D, so a single lane skips the power (the smoother still moves on).
    const float detuneNow = detuneSmoother.getNextValue();
    // The spread does not shrink to nothing: detune near 0 leaves 0.05, 0.5 gives about 0.129 and
    // 1 gives 0.39. The lower limit of 1e-8 on the target keeps the base of the power positive.
    const float D = lanes > 1 ? 0.05f + 0.33999997f * std::pow (detuneNow, 2.1f) : 0.0f;

    // 7. A new note decides whether a glide runs.
    if (newNote)
    {
        // Cleared at once, so glide length and end points are settled in the note's first block
        // and later changes of the glide amount do not alter them.
        newNote = false;

        if (glideAmount > 0.0f)
        {
            const float gAmount = juce::jmin (glideAmount, 1.0f);
            // Time of the glide in seconds, before the oversampling factor. With portmode on it
            // depends on the amount alone, through a table. Otherwise it grows with the distance:
            // 12 semitones at amount 0.5 take 12 x 0.5 x 0.1575, about 0.94 s. The distance is
            // measured from glidePosition, where an interrupted glide had got to.
            const float t = g.synth_portmode != 0
                              ? tables->table[VantorTables::exp64Times3p5] (gAmount) * overSampFactor
                              : std::abs (targetNote - glidePosition) * overSampFactor * gAmount * 0.15748031f;

            const float samples = sampleRate * t;
            // The limit of 2e9 keeps the conversion within int. A length of 0 starts no glide, and
            // the same call goes on to the fixed pitch below.
            glideSamplesLeft = std::isfinite (samples) ? (int) juce::jlimit (0.0f, 2.0e9f, samples) : 0;
            glideStep = glideSamplesLeft > 0 ? (targetNote - glideOrigin) / (float) glideSamplesLeft : 0.0f;

            // Octave, tune and transposition go into both ends of the ramp here and stay fixed
            // while it runs.
            const float K = O + T + transp;
            // The length has to be set first, because setting the target derives the step from it.
            // From note 69 to 81 the ramp runs from 440 to 880 Hz and passes 660 Hz halfway, as it
            // is straight in Hz and not in semitones.
            glideFrequency.reset (glideSamplesLeft);
            glideFrequency.setCurrentAndTargetValue (440.0f * semitoneRatio (glideOrigin - 69.0f + K));
            glideFrequency.setTargetValue (440.0f * semitoneRatio (targetNote - 69.0f + K));
        }
        else
        {
            glideSamplesLeft = -1;
            // Without a glide the position is already at the note, so a later glide by distance
            // measures from here.
            glidePosition = targetNote;
        }
    }

    // 8. Drift: a random walk of straight segments within +-0.005 of the fine-table input.
    if (! vector)
    {
        for (int k = 0; k < lanes; ++k)
        {
            auto& d = drift[(size_t) k];

            // A lane whose segment has ended draws a new length and a new end point. Each block
            // takes one step per lane, so at 48000 Hz a segment lasts 14 to 143 blocks; lanes not
            // in use stand still.
            if (! d.isSmoothing())
            {
                d.reset ((int) ((0.0003f + 0.0027f * random.nextFloat()) * sampleRate));
                d.setTargetValue (0.01f * random.nextFloat() - 0.005f);
            }
        }
    }

    const auto laneFactor = [&] (int k) noexcept
    {
        // Moves the lane's ratio towards 1 by the spread: a ratio of 1.01 with D = 0.39 becomes
        // 1.0039.
        return 1.0f + (laneRatios[(size_t) k] - 1.0f) * D;
    };

    // 9. A running glide: linear in Hz, scaled only by fine, drift and detune.
    if (glideSamplesLeft > 0)
    {
        // Only the samples left are added to the position, so it ends on the target and not past
        // it. With 100 left in a block of 256 it moves by 100 steps, and the count goes to -156,
        // which reads as finished.
        const int advanced = juce::jmin (S, glideSamplesLeft);
        glideSamplesLeft -= S;
        glidePosition += (float) advanced * glideStep;

        // The ramp in Hz needs a channel that no lane overwrites before the others have read it.
        // Channel 7 lies above the lanes; with fewer channels the last one serves, and since lanes
        // are filled upwards it is overwritten last. A single compact or vector lane builds the
        // ramp in its own channel.
        auto* ramp = shared.getChannelPointer (compact || vector ? 0 : juce::jmin ((size_t) 7, shared.getNumChannels() - 1));

        for (int i = 0; i < S; ++i)
            ramp[i] = glideFrequency.getNextValue();

        if (vector)
        {
            juce::FloatVectorOperations::multiply (ramp, fine (fTotal) * R, S);
        }
        else
        {
            for (int k = 0; k < lanes; ++k)
            {
                auto* ch = shared.getChannelPointer ((size_t) k);
                // One drift value per block and lane, added to the fine value and limited to the
                // range the fine table covers.
                const float x = juce::jlimit (-1.0f, 1.0f, drift[(size_t) k].getNextValue() + fTotal);

                if (ch != ramp)
                    juce::FloatVectorOperations::multiply (ch, ramp, fine (x) * laneFactor (k) * R, S);
                else
                    juce::FloatVectorOperations::multiply (ch, fine (x) * laneFactor (k) * R, S);
            }
        }

        // Limited only after all factors are in, so the value reported in `laneIncs` is the one in
        // the channel.
        for (int k = 0; k < lanes; ++k)
        {
            auto* ch = shared.getChannelPointer ((size_t) k);
            clampIncrements (ch, S);
            laneIncs[(size_t) k] = ch[0];
        }

        return;
    }

    // 10. No glide: lanes 1..6 one exact increment per block, lane 0 per sample via Pade.
    const float basePitch = targetNote - 69.0f + O + transp + P;

    // These lanes use the new tune from the start of the block, while lane 0 follows the tune
    // smoother sample by sample.
    for (int k = 1; k < lanes; ++k)
    {
        const float x = juce::jlimit (-1.0f, 1.0f, drift[(size_t) k].getNextValue() + fTotal);
        const float f = 440.0f * semitoneRatio (basePitch + T);
        // The tuning ratio is multiplied in double precision and rounded once at the end, because
        // an error in the increment adds up in the phase for as long as the note lasts.
        const double hz = (double) (f * fine (x)) * tuningRatio;
        const float inc = safeIncrement ((float) ((double) (laneFactor (k) * R) * hz));

        laneIncs[(size_t) k] = inc;
        juce::FloatVectorOperations::fill (shared.getChannelPointer ((size_t) k), inc, S);
    }

    const float x0 = vector ? juce::jlimit (-1.0f, 1.0f, fTotal)
                            : juce::jlimit (-1.0f, 1.0f, drift[0].getNextValue() + fTotal);
    // Natural exponent of the pitch relative to note 69, without the tune, which the smoother
    // supplies. Note 81 gives ln 2, hence a factor of 2 and 880 Hz.
    const float L = (targetNote + O + transp - 69.0f + P) * ln2Over12;
    // Everything that stays constant over the block in one factor: with fine at 0 and a ratio of 1
    // at 48000 Hz it is 440 / 48000, about 0.00917 cycles per sample.
    const float scale = (float) ((double) (440.0f * R * fine (x0)) * tuningRatio);
    auto* ch0 = shared.getChannelPointer (0);

    // A moving tune needs an exponent for each sample; the steps are taken from the smoother
    // first, then turned into increments in place.
    if (tuneSmoother.isSmoothing())
    {
        for (int i = 0; i < S; ++i)
            ch0[i] = tuneSmoother.getNextValue() + L;

        exponentiateLane0 (ch0, S);
        juce::FloatVectorOperations::multiply (ch0, scale, S);
        clampIncrements (ch0, S);
    }
    else
    {
        // A steady exponent gives the same value for every sample: evaluate it once.
        juce::FloatVectorOperations::fill (ch0, safeIncrement (padeExp (tuneSmoother.getTargetValue() + L) * scale), S);
    }

    // Taken before the callers run vibrato or apply their scale, so it can differ from the first
    // increment that is finally summed.
    laneIncs[0] = ch0[0];
}

//==============================================================================
void ZuOscPhasor::runLaneVibrato (int lane, Block& shared, int ratioChannel, Block& lfo, Block& a, Block& b,
                                  SynthGlobalData& g, int slot, int numSamples) noexcept
{
    // Without a channel for the lane or for the ratio, the vibrato is left out and the increments
    // stay as they are.
    if ((size_t) juce::jmax (lane, ratioChannel) >= shared.getNumChannels())
        return;

    // Both sub-blocks refer to the memory of `shared`, cut to the samples in use. The ratio
    // channel is working space that the lanes use in turn, so it must not be one that still holds
    // a lane's increments.
    auto inc = shared.getSingleChannelBlock ((size_t) lane).getSubBlock (0, (size_t) numSamples);
    auto ratio = shared.getSingleChannelBlock ((size_t) ratioChannel).getSubBlock (0, (size_t) numSamples);
    vibrators[(size_t) lane].processBlock (inc, ratio, lfo, a, b, g, slot, 1.0f, 1.0f);
}

namespace
{
/** Whether every increment lies in [0, 1) (a NaN does not). */
bool incrementsBelowOne (const float* incs, int n) noexcept
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    // Starts with all bits set; a single failing comparison clears its bits for good. Comparisons
    // with not-a-number fail, and n = 0 counts as passed.
    __m128 inside = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_loadu_ps (incs + i);
        inside = _mm_and_ps (inside, _mm_and_ps (_mm_cmpge_ps (x, zero), _mm_cmplt_ps (x, one)));
    }

    bool all = _mm_movemask_ps (inside) == 0xf;
    for (; i < n; ++i)
        all = all && incs[i] >= 0.0f && incs[i] < 1.0f;
    return all;
}

/** `count` lanes (2..4) side by side, each as accumulateSingle runs it when its increments
    lie in [0, 1): the start phase brought into [0, 1) first, then sums below 2 that lose 1
    once they reach it. Missing lanes add nothing. The lanes go in and out through register
    shuffles, so nothing waits on a store to reach a load. */
template <int count>
void accumulateSideBySide (const ZuOscPhasor::PhaseLane* const* lanes, int n) noexcept
{
    // One register carries all lanes, so the wrap takes out at most 1 per sample. Callers must
    // check the increments with incrementsBelowOne first, as accumulateLanes does.
    static_assert (count >= 2 && count <= 4);

    alignas (16) float start[4] {};
    const float* in[4] {};
    float* out[4] {};
    for (int k = 0; k < count; ++k)
    {
        const float p = *lanes[k]->phase;
        // Subtracting the floor also repairs negative phases: -0.25 becomes 0.75. A phase that is
        // not finite restarts at 0.
        start[k] = std::isfinite (p) ? p - std::floor (p) : 0.0f;
        in[k] = lanes[k]->incs;
        out[k] = lanes[k]->phaseOut;
    }

    const __m128 one = _mm_set1_ps (1.0f);
    __m128 v = _mm_load_ps (start);

    for (int i = 0; i < n; ++i)
    {
        const __m128 step = _mm_setr_ps (in[0][i], in[1][i], count > 2 ? in[2][i] : 0.0f, count > 3 ? in[3][i] : 0.0f);
        v = _mm_add_ps (v, step);
        const __m128 below = _mm_cmplt_ps (v, one);
        // Picks per lane without a branch: where the sum is below 1 it stays, elsewhere 1 is taken
        // off, so 0.9 + 0.2 ends at 0.1. The phase moves before it is written, hence the first
        // output already includes the first increment.
        v = _mm_or_ps (_mm_and_ps (below, v), _mm_andnot_ps (below, _mm_sub_ps (v, one)));

        _mm_store_ss (out[0] + i, v);
        _mm_store_ss (out[1] + i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
        if constexpr (count > 2)
            _mm_store_ss (out[2] + i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 2, 2, 2)));
        if constexpr (count > 3)
            _mm_store_ss (out[3] + i, _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3)));
    }

    // The callers' phases are written once at the end, so each lane needs a phase of its own; with
    // two lanes on one phase, the later would overwrite the earlier.
    _mm_store_ps (start, v);
    for (int k = 0; k < count; ++k)
        *lanes[k]->phase = start[k];
}

/** `regs` full registers of four lanes each (lanes[4 r] .. lanes[4 r + 3]), all of n samples,
    with the arithmetic of accumulateSideBySide. Four samples of every lane are loaded at once
    and turned so that one register holds one sample of four lanes, and turned back for the
    stores; the registers' chains are independent, so they overlap one another's latency. */
template <int regs>
void accumulateFullRegisters (const ZuOscPhasor::PhaseLane* const* lanes, int n) noexcept
{
    // Registers are worked one after another within each group of four samples. A lane's output
    // must therefore not overlap the increments of a lane in a later register, which would read
    // them already changed.
    static_assert (regs >= 1 && regs <= 3);
    constexpr auto numLanes = (size_t) (4 * regs);

    alignas (16) float start[numLanes] {};
    for (int k = 0; k < 4 * regs; ++k)
    {
        const float p = *lanes[k]->phase;
        start[k] = std::isfinite (p) ? p - std::floor (p) : 0.0f;
    }

    const __m128 one = _mm_set1_ps (1.0f);
    // Moves the register on by one sample and also returns it. Every call continues from the last,
    // so the four calls per group must stay in sample order.
    const auto advance = [one] (__m128& v, __m128 step) noexcept
    {
        v = _mm_add_ps (v, step);
        const __m128 below = _mm_cmplt_ps (v, one);
        v = _mm_or_ps (_mm_and_ps (below, v), _mm_andnot_ps (below, _mm_sub_ps (v, one)));
        return v;
    };

    __m128 v[numLanes / 4];
    for (int r = 0; r < regs; ++r)
        v[r] = _mm_load_ps (start + 4 * r);

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        for (int r = 0; r < regs; ++r)
        {
            const auto* const* four = lanes + 4 * r;
            __m128 s0 = _mm_loadu_ps (four[0]->incs + i), s1 = _mm_loadu_ps (four[1]->incs + i);
            __m128 s2 = _mm_loadu_ps (four[2]->incs + i), s3 = _mm_loadu_ps (four[3]->incs + i);
            // Turns four samples of each lane into four lanes of each sample: s0 then holds sample
            // i of all four lanes, s1 sample i + 1.
            _MM_TRANSPOSE4_PS (s0, s1, s2, s3);

            __m128 p0 = advance (v[r], s0);
            __m128 p1 = advance (v[r], s1);
            __m128 p2 = advance (v[r], s2);
            __m128 p3 = advance (v[r], s3);
            _MM_TRANSPOSE4_PS (p0, p1, p2, p3);

            _mm_storeu_ps (four[0]->phaseOut + i, p0);
            _mm_storeu_ps (four[1]->phaseOut + i, p1);
            _mm_storeu_ps (four[2]->phaseOut + i, p2);
            _mm_storeu_ps (four[3]->phaseOut + i, p3);
        }
    }

    // Samples left over when n is not a multiple of four; for n = 10 these are samples 8 and 9.
    for (; i < n; ++i)
    {
        for (int r = 0; r < regs; ++r)
        {
            const auto* const* four = lanes + 4 * r;
            const __m128 p = advance (v[r], _mm_setr_ps (four[0]->incs[i], four[1]->incs[i], four[2]->incs[i], four[3]->incs[i]));
            _mm_store_ss (four[0]->phaseOut + i, p);
            _mm_store_ss (four[1]->phaseOut + i, _mm_shuffle_ps (p, p, _MM_SHUFFLE (1, 1, 1, 1)));
            _mm_store_ss (four[2]->phaseOut + i, _mm_shuffle_ps (p, p, _MM_SHUFFLE (2, 2, 2, 2)));
            _mm_store_ss (four[3]->phaseOut + i, _mm_shuffle_ps (p, p, _MM_SHUFFLE (3, 3, 3, 3)));
        }
    }

    for (int r = 0; r < regs; ++r)
        _mm_store_ps (start + 4 * r, v[r]);
    for (int k = 0; k < 4 * regs; ++k)
        *lanes[k]->phase = start[k];
}
} // namespace

// Sums one lane and leaves the end phase in `phase`, ready for the next block. A single increment
// outside [0, 1) sends the whole block down the truncating path. With n = 0 nothing is written to
// `out`, but the phase is still brought into range.
void ZuOscPhasor::accumulateSingle (float* out, const float* incs, float& phase, int n) noexcept
{
    // A phase handed in from outside [0, 1) (or not a number) is brought back first.
    float p = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;
    // The upper three elements are 0 and stay 0, so the packed operations below cannot disturb the
    // one element in use.
    __m128 v = _mm_set_ss (p);
    int i = 0;

    if (incrementsBelowOne (incs, n))
    {
        // Every sum then lies in [0, 2), where taking 1 away when it is reached gives the
        // bits truncation gives (p - 1 is exact there); the subtraction runs beside the
        // comparison, so the serial chain is shorter than through the conversions.
        const __m128 one = _mm_set_ss (1.0f);
        const auto advance = [&v, one, incs, out] (int k) noexcept
        {
            v = _mm_add_ss (v, _mm_load_ss (incs + k));
            const __m128 below = _mm_cmplt_ss (v, one);
            v = _mm_or_ps (_mm_and_ps (below, v), _mm_andnot_ps (below, _mm_sub_ss (v, one)));
            _mm_store_ss (out + k, v);
        };

        for (; i + 4 <= n; i += 4)
        {
            advance (i);
            advance (i + 1);
            advance (i + 2);
            advance (i + 3);
        }

        for (; i < n; ++i)
            advance (i);
    }
    else
    {
        // Increments are never negative, so truncation is the floor here (and far cheaper). The
        // packed conversions truncate and convert back exactly as (float) (int) p does, without
        // the scalar conversion's dependency on a cleared register; four samples a turn.
        const auto advance = [&v, incs, out] (int k) noexcept
        {
            v = _mm_add_ss (v, _mm_load_ss (incs + k));
            // Takes off the whole part however large the step was: 2.75 becomes 0.75, where a
            // single subtraction of 1 would leave 1.75.
            v = _mm_sub_ss (v, _mm_cvtepi32_ps (_mm_cvttps_epi32 (v)));
            _mm_store_ss (out + k, v);
        };

        for (; i + 4 <= n; i += 4)
        {
            advance (i);
            advance (i + 1);
            advance (i + 2);
            advance (i + 3);
        }

        for (; i < n; ++i)
            advance (i);
    }

    phase = _mm_cvtss_f32 (v);
}

namespace
{
/** Four lanes at once with the subtractive wrap; `incs` are four channel pointers (null: 0). */
void accumulateFour (const std::array<const float*, 4>& incs, const std::array<float*, 4>& outs,
                     float* phases, int n) noexcept
{
    // Unlike the functions above, this one takes the start phases as they are and subtracts 1 at
    // most once per sample, so it relies on phase plus increment staying below 2.
    const auto one = _mm_set1_ps (1.0f);
    auto p = _mm_loadu_ps (phases);
    alignas (16) float step[4];
    alignas (16) float value[4];

    for (int i = 0; i < n; ++i)
    {
        for (int k = 0; k < 4; ++k)
            step[k] = incs[(size_t) k] != nullptr ? incs[(size_t) k][i] : 0.0f;

        p = _mm_add_ps (p, _mm_load_ps (step));
        // The comparison mask combined with the bits of 1 is either 1 or 0, which is exactly the
        // amount to subtract.
        p = _mm_sub_ps (p, _mm_and_ps (_mm_cmpge_ps (p, one), one));
        _mm_store_ps (value, p);

        // A lane without an output still advances, so its phase is current when an output appears.
        for (int k = 0; k < 4; ++k)
            if (outs[(size_t) k] != nullptr)
                outs[(size_t) k][i] = value[k];
    }

    _mm_storeu_ps (phases, p);
}
} // namespace

// Produces the phases of up to seven lanes. One lane runs through processIncrements and the scalar
// sum; more lanes are summed in registers of four. `shared` needs eight channels: seven for lanes
// and channel 7 as working space.
void ZuOscPhasor::processBlock (Block& phaseBlock, Block& a, Block& b, Block& shared, Block& lfo,
                                LaneArray& lanePhases, LaneArray& laneIncs, OscData& oscData, SynthGlobalData& g,
                                float glideAmount, int lanes, int, int numSamples, int index, bool sub,
                                bool syncSource, bool) noexcept
{
    const int S = juce::jmin (numSamples, (int) shared.getNumSamples(), (int) phaseBlock.getNumSamples());
    if (S <= 0 || shared.getNumChannels() < 8 || phaseBlock.getNumChannels() < 1)
        return;

    lanes = juce::jlimit (1, maxLanes, lanes);

    if (lanes == 1)
    {
        processIncrements (a, b, shared, lfo, laneIncs, oscData, g, glideAmount, S, index, sub);
        accumulateSingle (phaseBlock.getChannelPointer (0), shared.getChannelPointer (0), lanePhases[0], S);

        // With one lane, channels 1 and 2 are free and hand over the finished phase and the
        // increments that made it. The copy has to follow the summing, which writes the phase.
        if (syncSource)
        {
            juce::FloatVectorOperations::copy (shared.getChannelPointer (1), phaseBlock.getChannelPointer (0), S);
            juce::FloatVectorOperations::copy (shared.getChannelPointer (2), shared.getChannelPointer (0), S);
        }

        return;
    }

    calcDelta (a, b, shared, oscData, g, laneIncs, glideAmount, lanes, S, index, sub, false, false);

    // Unused lanes get no increments, so their phases hold still until the unison grows.
    for (int k = lanes; k < maxLanes; ++k)
        juce::FloatVectorOperations::clear (shared.getChannelPointer ((size_t) k), S);

    // Runs after calcDelta, because channel 7 may have held the glide ramp until then. Unused
    // lanes pass through with increments of 0.
    for (int k = 0; k < maxLanes; ++k)
        runLaneVibrato (k, shared, 7, lfo, a, b, g, index, S);

    const auto phaseOut = [&] (int k) -> float*
    {
        return k < lanes && (size_t) k < phaseBlock.getNumChannels() ? phaseBlock.getChannelPointer ((size_t) k) : nullptr;
    };

    accumulateFour ({ shared.getChannelPointer (0), shared.getChannelPointer (1), shared.getChannelPointer (2), shared.getChannelPointer (3) },
                    { phaseOut (0), phaseOut (1), phaseOut (2), phaseOut (3) }, lanePhases.data(), S);

    // Up to four lanes are finished by the first register, and the phases of lanes 4 to 6 are then
    // left untouched. A fifth lane alone is summed singly.
    if (lanes == 5)
    {
        if (auto* out = phaseOut (4))
            accumulateSingle (out, shared.getChannelPointer (4), lanePhases[4], S);
    }
    else if (lanes > 5)
    {
        // Lane 7 does not exist: its register slot carries no increment.
        lanePhases[7] = 0.0f;
        // The second register covers entries 4 to 7 of `lanePhases`, so the array needs eight
        // entries although only seven lanes exist.
        accumulateFour ({ shared.getChannelPointer (4), shared.getChannelPointer (5), shared.getChannelPointer (6), nullptr },
                        { phaseOut (4), phaseOut (5), phaseOut (6), nullptr }, lanePhases.data() + 4, S);
    }
}

// The first half of the one-lane case: it leaves finished increments in channel 0 and touches no
// phase, so the caller may sum them later, alone or through accumulateLanes.
void ZuOscPhasor::processIncrements (Block& a, Block& b, Block& shared, Block& lfo, LaneArray& laneIncs,
                                     OscData& oscData, SynthGlobalData& g, float glideAmount, int numSamples,
                                     int index, bool sub) noexcept
{
    calcDelta (a, b, shared, oscData, g, laneIncs, glideAmount, 1, numSamples, index, sub, false, false);

    // The sub oscillator gets no vibrato of its own.
    if (! sub)
        runLaneVibrato (0, shared, 7, lfo, a, b, g, index, numSamples);
}

// Gives each lane the phases accumulateSingle would give it, but not in the order of the list:
// unusual lanes run during sorting and the rest by length. No lane may therefore read what another
// one writes.
void ZuOscPhasor::accumulateLanes (const PhaseLane* lanes, int count) noexcept
{
    // Lanes whose increments all lie in [0, 1) go side by side with the other lanes of their
    // length, as many full registers at a time as run well together; what is left over takes
    // a register of two or three, or runs alone, as does a lane with any other increment.
    constexpr int batch = 64;
    // Bounds the two pointer arrays on the stack, so nothing is allocated. 100 lanes are handled
    // as 64 and then 36, and lanes are not grouped across that border.
    for (int first = 0; first < count; first += batch)
    {
        std::array<const PhaseLane*, batch> waiting, sameLength;
        int numWaiting = 0;

        for (int k = first; k < juce::jmin (count, first + batch); ++k)
        {
            const auto& lane = lanes[k];
            if (incrementsBelowOne (lane.incs, lane.numSamples))
                waiting[(size_t) numWaiting++] = &lane;
            else
                accumulateSingle (lane.phaseOut, lane.incs, *lane.phase, lane.numSamples);
        }

        while (numWaiting > 0)
        {
            const int n = waiting[0]->numSamples;
            int numSame = 0, numOther = 0;
            // Splits the list in place: lanes of another length move to the front, and numOther
            // cannot pass k, so no unread entry is lost. The first entry always matches its own
            // length, so each round removes at least one lane and the loop ends.
            for (int k = 0; k < numWaiting; ++k)
            {
                if (waiting[(size_t) k]->numSamples == n)
                    sameLength[(size_t) numSame++] = waiting[(size_t) k];
                else
                    waiting[(size_t) numOther++] = waiting[(size_t) k];
            }
            numWaiting = numOther;

            const auto* group = sameLength.data();
            // Two registers at a time while eight lanes remain; 15 lanes run as 8, then 4, then 3.
            for (; numSame >= 8; numSame -= 8, group += 8)
                accumulateFullRegisters<2> (group, n);

            switch (numSame)
            {
                case 0:  break;
                case 1:  accumulateSingle (group[0]->phaseOut, group[0]->incs, *group[0]->phase, n); break;
                case 2:  accumulateSideBySide<2> (group, n); break;
                case 3:  accumulateSideBySide<3> (group, n); break;
                case 4:  accumulateFullRegisters<1> (group, n); break;
                case 5:  accumulateFullRegisters<1> (group, n); accumulateSingle (group[4]->phaseOut, group[4]->incs, *group[4]->phase, n); break;
                case 6:  accumulateFullRegisters<1> (group, n); accumulateSideBySide<2> (group + 4, n); break;
                // Only 7 arrives here, as the loop above leaves fewer than eight.
                default: accumulateFullRegisters<1> (group, n); accumulateSideBySide<3> (group + 4, n); break;
            }
        }
    }
}

// Increments only, for up to six lanes; the phase arguments are not used. Channel 6 lies above
// those lanes and serves as working space, for the glide ramp too when there are just seven
// channels. Vibrato reaches lane 0 alone.
void ZuOscPhasor::processBlock2 (Block&, Block& a, Block& b, Block& shared, Block& lfo, LaneArray&,
                                 LaneArray& laneIncs, OscData& oscData, SynthGlobalData& g, float glideAmount,
                                 int lanes, int, int numSamples, int index, bool sub) noexcept
{
    const int S = juce::jmin (numSamples, (int) shared.getNumSamples());
    if (S <= 0 || shared.getNumChannels() < 7)
        return;

    calcDelta (a, b, shared, oscData, g, laneIncs, glideAmount, juce::jlimit (1, 6, lanes), S, index, sub, false, false);
    runLaneVibrato (0, shared, 6, lfo, a, b, g, index, S);
}

void ZuOscPhasor::processBlock3 (Block& phaseBlock, Block& a, Block& b, Block& shared, Block& lfo,
                                 LaneArray& lanePhases, LaneArray& laneIncs, OscData& oscData, SynthGlobalData& g,
                                 float glideAmount, float scale, int, int numSamples, int index, bool sub,
                                 bool compact) noexcept
{
    if (phaseBlock.getNumChannels() < 1)
        return;

    // increments3 does not know the phase block, so the length is cut to it beforehand. The
    // returned count fits both blocks, and 0 leaves the phase as it was.
    const int S = increments3 (a, b, shared, lfo, laneIncs, oscData, g, glideAmount, scale,
                               juce::jmin (numSamples, (int) phaseBlock.getNumSamples()), index, sub, compact);
    if (S > 0)
        accumulateSingle (phaseBlock.getChannelPointer (0), shared.getChannelPointer (0), lanePhases[0], S);
}

int ZuOscPhasor::increments3 (Block& a, Block& b, Block& shared, Block& lfo, LaneArray& laneIncs, OscData& oscData,
                              SynthGlobalData& g, float glideAmount, float scale, int numSamples, int index,
                              bool sub, bool compact) noexcept
{
    const int S = juce::jmin (numSamples, (int) shared.getNumSamples());
    if (S <= 0 || shared.getNumChannels() < 2)
        return 0;

    // With fewer than eight channels the compact layout is used even if not asked for, so a glide
    // ramp is built in channel 0.
    calcDelta (a, b, shared, oscData, g, laneIncs, glideAmount, 1, S, index, sub, compact || shared.getNumChannels() < 8, false);

    if (! sub)
        runLaneVibrato (0, shared, 1, lfo, a, b, g, index, S);

    // Applied last, so it slows the vibrato's result as well: 0.5 lowers the pitch by an octave, 0
    // holds the phase still, and a scale that is not finite counts as 1.
    juce::FloatVectorOperations::multiply (shared.getChannelPointer (0), safeClamp (scale, 0.0f, 1.0f, 1.0f), S);
    return S;
}

// The vector counterpart of processBlock3: increments4 prepares channel 0, then one scalar sum
// turns it into the phase.
void ZuOscPhasor::processBlock4 (Block& phaseBlock, Block& a, Block& b, Block& shared, Block& lfo,
                                 LaneArray& lanePhases, LaneArray& laneIncs, OscData& oscData, SynthGlobalData& g,
                                 float glideAmount, float scale, int, int numSamples, int index) noexcept
{
    if (phaseBlock.getNumChannels() < 1)
        return;

    const int S = increments4 (a, b, shared, lfo, laneIncs, oscData, g, glideAmount, scale,
                               juce::jmin (numSamples, (int) phaseBlock.getNumSamples()), index);
    if (S > 0)
        accumulateSingle (phaseBlock.getChannelPointer (0), shared.getChannelPointer (0), lanePhases[0], S);
}

int ZuOscPhasor::increments4 (Block& a, Block& b, Block& shared, Block& lfo, LaneArray& laneIncs, OscData& oscData,
                              SynthGlobalData& g, float glideAmount, float scale, int numSamples, int index) noexcept
{
    const int S = juce::jmin (numSamples, (int) shared.getNumSamples());
    if (S <= 0 || shared.getNumChannels() < 2)
        return 0;

    // The vector flag makes `index` select one of the four vector oscillators and leaves out drift
    // and detune. The vibrato that follows applies without exception, as there is no sub
    // oscillator here.
    calcDelta (a, b, shared, oscData, g, laneIncs, glideAmount, 1, S, index, false, false, true);
    runLaneVibrato (0, shared, 1, lfo, a, b, g, index, S);

    juce::FloatVectorOperations::multiply (shared.getChannelPointer (0), safeClamp (scale, 0.0f, 1.0f, 1.0f), S);
    return S;
}
