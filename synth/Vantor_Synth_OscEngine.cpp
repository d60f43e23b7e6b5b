/*
 * Turns one oscillator's settings into a stereo block. Each call to process first builds the gain
 * curves, then has the phasor write one phase curve per lane, shapes every running lane from its
 * phases, mixes the lanes with their stereo gains and finally multiplies the sum by the gain
 * curves. Note starts set the lane phases and snap the smoothers that later blocks continue from,
 * and prepare has to run before either because it sizes the gain curves. The waveforms exist in a
 * four-sample SSE form and a scalar form that must agree, since one block uses both. The static
 * functions at the end hold no engine state, so other engines can call them.
 */
#include "synth/Vantor_Synth_OscEngine.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace vantor::oscedges;

// The numeric order matters: process clamps the stored wave setting to 0..3 and renderLane
// switches on it, with sine handled by the default case.
enum Wave { saw = 0, pulse = 1, triangle = 2, sine = 3 };

/** Saw from -1 to 1, read half a cycle on so phase 0 is its zero crossing; the wrap is
    smoothed by a two-point polyBLEP. */
inline float sawSample (float p, float dt, float rdt) noexcept
{
    // Example: p = 0 gives v = 0.5 and y = 0; p = 0.75 wraps to v = 0.25 and y = -0.5. The jump
    // from 1 to -1 therefore falls at p = 0.5.
    const float v = fracSmall (p + 0.5f);
    float y = 2.0f * v - 1.0f;
    // The true variant corrects a downward jump, as it does for the falling edge of the pulse; it
    // is driven by v because v is what wraps at the jump.
    blepEdge<true> (y, v, dt, rdt);
    return y;
}

// Must stay equal to sawSample step for step: renderLane finishes a block's last one to three
// samples with the scalar form, so a difference would be heard as a step.
inline __m128 sawSSE (__m128 p, __m128 dt, __m128 rdt) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f), two = _mm_set1_ps (2.0f);
    const __m128 v = fracSmall (_mm_add_ps (p, half));
    return blepEdgeSSE<true> (_mm_sub_ps (_mm_mul_ps (two, v), one), v, dt, rdt);
}

/** Zero-mean pulse, high (2 - 2w) from phase 0 to the width w, low (-2w) after, both edges
    smoothed by a two-point polyBLEP. */
inline float pulseSample (float p, float w, float dt, float rdt) noexcept
{
    // The width-shifted phase is formed without a wrap, so rounding can only carry it up to
    // exactly 1 ("just before the falling edge", the high part): the naive value and both
    // corrections then always agree about which side of an edge the sample lies on.
    const bool high = p < w;
    // q is the phase measured from the falling edge. With w = 0.3, p = 0.1 gives q = 0.8 (edge
    // still ahead) and p = 0.5 gives q = 0.2 (edge passed).
    const float q = high ? 1.0f + (p - w) : p - w;
    // Subtracting 2w removes the DC offset that varies with the width. For w = 0.25 the levels are
    // 1.5 and -0.5, and 0.25 * 1.5 - 0.75 * 0.5 = 0.
    float y = (high ? 2.0f : 0.0f) - 2.0f * w;
    // The rising edge sits at p = 0 and the falling edge at q = 0. Both jumps have height 2, like
    // the saw's, so the same correction serves without scaling.
    blepEdge<false> (y, p, dt, rdt);
    blepEdge<true> (y, q, dt, rdt);
    return y;
}

inline __m128 pulseSSE (__m128 p, __m128 w, __m128 dt, __m128 rdt) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f), two = _mm_set1_ps (2.0f);
    const __m128 high = _mm_cmplt_ps (p, w);
    const __m128 pw = _mm_sub_ps (p, w);
    const __m128 q = select (high, _mm_add_ps (one, pw), pw);
    // Masking the constant 2 with the comparison result yields 2 on the high part and 0 on the low
    // part, which replaces the scalar branch.
    const __m128 y = _mm_sub_ps (_mm_and_ps (high, two), _mm_mul_ps (two, w));
    return blepEdgeSSE<true> (blepEdgeSSE<false> (y, p, dt, rdt), q, dt, rdt);
}

/** Triangle in sine phase (0 at phase 0, +1 at 0.25, -1 at 0.75); both corners smoothed by
    a two-point polyBLAMP. */
inline float triangleSample (float p, float dt, float rdt) noexcept
{
    // Three straight pieces: 4p up to 0.25, 2 - 4p down to 0.75, then 4p - 4. They meet at the
    // corners: p = 0.25 gives 1, and p = 0.75 gives 3 - 4 = -1.
    float t = 4.0f * p;
    if (p >= 0.75f)
        t -= 4.0f;
    else if (p > 0.25f)
        t = 2.0f - 4.0f * p;

    const float a = fracSmall (p + 0.25f);     // 0 at the trough
    const float b = fracSmall (p + 0.75f);     // 0 at the peak
    float r = 0.0f;

    // Just after the trough x runs from -1 to 0, so r falls from 1/3 to 0. Just before it, in the
    // branch below, x runs from 0 to 1 and r rises to 1/3, so the correction is continuous across
    // the corner.
    if (a < dt)
    {
        const float x = a * rdt - 1.0f;
        r = -x * x * x * (1.0f / 3.0f);
    }
    else if (a > 1.0f - dt)
    {
        const float x = 1.0f + (a - 1.0f) * rdt;
        r = x * x * x * (1.0f / 3.0f);
    }

    // The peak uses the same cubics with opposite signs, pulling the corner down instead of up.
    // The result is accumulated because the two corners are half a cycle apart and their regions
    // can overlap once dt exceeds 0.25.
    if (b < dt)
    {
        const float x = b * rdt - 1.0f;
        r += x * x * x * (1.0f / 3.0f);
    }
    else if (b > 1.0f - dt)
    {
        const float x = (b - 1.0f) * rdt + 1.0f;
        r -= x * x * x * (1.0f / 3.0f);
    }

    // The slope changes by 8 per cycle at a corner, hence the factor that grows with dt. With dt =
    // 0.01 the trough moves from -1 to -1 + 0.04 / 3, about -0.9867.
    return t + 4.0f * dt * r;
}

inline __m128 triangleSSE (__m128 p, __m128 dt, __m128 rdt) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f), two = _mm_set1_ps (2.0f), four = _mm_set1_ps (4.0f);
    const __m128 third = _mm_set1_ps (1.0f / 3.0f);
    const __m128 oneMinusDt = _mm_sub_ps (one, dt);

    const __m128 p4 = _mm_mul_ps (four, p);
    const __m128 high = _mm_cmpge_ps (p, _mm_set1_ps (0.75f));
    // Excluding the high samples reproduces the scalar else-if; without it, samples from 0.75 up
    // would pass both tests and take the falling piece.
    const __m128 middle = _mm_andnot_ps (high, _mm_cmpgt_ps (p, _mm_set1_ps (0.25f)));
    __m128 t = select (high, _mm_sub_ps (p4, four), p4);
    t = select (middle, _mm_sub_ps (two, p4), t);

    const __m128 a = fracSmall (_mm_add_ps (p, _mm_set1_ps (0.25f)));
    const __m128 b = fracSmall (_mm_add_ps (p, _mm_set1_ps (0.75f)));

    auto cube = [] (__m128 x) noexcept { return _mm_mul_ps (_mm_mul_ps (x, x), x); };

    const __m128 aEarly = _mm_cmplt_ps (a, dt);
    // The early mask has priority here too, so a sample that meets both conditions gets one
    // correction per corner, as in triangleSample.
    const __m128 aLate = _mm_andnot_ps (aEarly, _mm_cmpgt_ps (a, oneMinusDt));
    const __m128 aX1 = _mm_sub_ps (_mm_mul_ps (a, rdt), one);
    const __m128 aX2 = _mm_add_ps (one, _mm_mul_ps (_mm_sub_ps (a, one), rdt));
    // The factor 1/3 is left out of these cubes and applied once to the sum in the return
    // statement.
    __m128 r = _mm_sub_ps (_mm_and_ps (aLate, cube (aX2)), _mm_and_ps (aEarly, cube (aX1)));

    const __m128 bEarly = _mm_cmplt_ps (b, dt);
    const __m128 bLate = _mm_andnot_ps (bEarly, _mm_cmpgt_ps (b, oneMinusDt));
    const __m128 bX1 = _mm_sub_ps (_mm_mul_ps (b, rdt), one);
    const __m128 bX2 = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (b, one), rdt), one);
    r = _mm_add_ps (r, _mm_and_ps (bEarly, cube (bX1)));
    r = _mm_sub_ps (r, _mm_and_ps (bLate, cube (bX2)));

    return _mm_add_ps (t, _mm_mul_ps (_mm_mul_ps (four, dt), _mm_mul_ps (r, third)));
}

/** Parabolic sine approximation of sin (2 pi p - pi), refined once. */
inline __m128 sineSSE (__m128 p) noexcept
{
    // Clearing the sign bit of each float gives its absolute value without a branch.
    const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 x = _mm_mul_ps (_mm_sub_ps (p, _mm_set1_ps (0.5f)), _mm_set1_ps (juce::MathConstants<float>::twoPi));
    // The parabola passes through 0 at x = 0 and x = +-pi and reaches +-1 at +-pi/2. At p = 0.25,
    // x = -pi/2 and s = -2 + 1 = -1.
    const __m128 s = _mm_sub_ps (_mm_mul_ps (_mm_set1_ps (1.2732395f), x),
                                 _mm_mul_ps (_mm_set1_ps (0.40528470f), _mm_mul_ps (x, _mm_and_ps (x, absMask))));
    // The refinement leaves 0 and +-1 unchanged and corrects the values between. At x = pi/6, s =
    // 0.5556 becomes 0.5556 + 0.225 * (0.3086 - 0.5556) = 0.5, the exact sine.
    return _mm_add_ps (s, _mm_mul_ps (_mm_set1_ps (0.225f), _mm_sub_ps (_mm_mul_ps (s, _mm_and_ps (s, absMask)), s)));
}

inline float sineSample (float p) noexcept
{
    const float x = (p - 0.5f) * juce::MathConstants<float>::twoPi;
    const float s = 1.2732395f * x - 0.40528470f * x * std::abs (x);
    return s + 0.225f * (s * std::abs (s) - s);
}

/** Unison lane count of a row's unison field (0, 2, 4 or 6 extra lanes). */
int lanesOf (const OscData::OscUnitData& row) noexcept
{
    // The field counts lanes beyond the first, so 2 means three lanes. The clamp keeps the result
    // within the per-lane tables whatever the field holds.
    return juce::jlimit (1, Vantor_Synth_OscEngine::maxLanes, row.synth_oscN_unison + 1);
}
} // namespace

//==============================================================================
Vantor_Synth_OscEngine::Vantor_Synth_OscEngine (OscData& o) : oscData (o) {}

// Replaces unusable spec values first, because the phasor, the ramp lengths and the gain buffers
// are all derived from the stored spec.
void Vantor_Synth_OscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);
    phasor.prepare (spec);

    // Ramp lengths are whole steps, rounded down: at 48 kHz this is 9 (from 9.6) and the pulse
    // width gets 96.
    widthSmoother.reset ((int) std::floor (0.0002 * spec.sampleRate));
    // Jumping to the target drops a ramp still under way, whose step size belonged to the previous
    // sample rate.
    widthSmoother.setCurrentAndTargetValue (widthSmoother.getTargetValue());
    pulseWidthSmoother.reset ((int) std::floor (0.002 * spec.sampleRate));
    pulseWidthSmoother.setCurrentAndTargetValue (pulseWidthSmoother.getTargetValue());

    gainPair.allocate ((size_t) spec.maximumBlockSize);
}

// Call after prepare, since the offered blocks are measured against the prepared maximum block
// size.
void Vantor_Synth_OscEngine::setScratchBlocks (juce::dsp::AudioBlock<float> level, juce::dsp::AudioBlock<float> pan) noexcept
{
    gainPair.adopt (level, pan, (size_t) spec.maximumBlockSize);
}

// Sets up pitch through the phasor, then the lane phases, then the smoothers. The smoothers jump
// to the unmodulated settings, so a new note does not slide from the width or duty of the previous
// one.
void Vantor_Synth_OscEngine::startNote (SynthGlobalData& globalData, int note, int glideOrigin, float velocity,
                                        double ratio, int index) noexcept
{
    const int row = juce::jlimit (0, 2, index);
    auto& r = oscData.oscUnits[(size_t) row];
    tuningRatio = ratio;
    phasor.startNote (oscData, globalData, (float) note, (float) glideOrigin, velocity, ratio, row);

    // Unison lanes start in separate phase bands so they never begin in step.
    const int lanes = lanesOf (r);
    for (int k = 0; k < lanes; ++k)
    {
        const auto& band = laneStartBands[(size_t) k];
        // Example: lane 1 has the band 0.14..0.278, so a random value of 0.5 starts it at 0.209.
        lanePhases[(size_t) k] = band[0] + (band[1] - band[0]) * random.nextFloat();
    }

    // A negative setting keeps the random phase drawn above; zero or more fixes lane 0 only, and
    // the other lanes stay random. The upper limit keeps the phase below a full cycle.
    if (r.synth_oscN_phpos >= 0.0f)
        lanePhases[0] = juce::jlimit (0.0f, 0.999999f, r.synth_oscN_phpos.load());

    laneIncs[0] = 1.0e-4f;
    widthSmoother.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, r.synth_oscN_wid.value.load()));
    // Maps the setting 0..1 to a duty of 0.94..0.06, so 0.5 gives 0.5 and the pulse never closes
    // completely. process uses the same mapping; if they differed, each note would begin with a
    // duty sweep.
    pulseWidthSmoother.setCurrentAndTargetValue ((1.0f - juce::jlimit (0.0f, 1.0f, r.synth_oscN_pw.value.load())) * 0.88f + 0.06f);
}

void Vantor_Synth_OscEngine::startNoteChange (SynthGlobalData&, float note, float glideOrigin, float,
                                              double ratio, int) noexcept
{
    // Stored as well as passed on, because process hands tuningRatio to the phasor on each
    // rendered block and would otherwise bring back the old note's ratio.
    tuningRatio = ratio;
    phasor.startNoteChange (note, glideOrigin, ratio);
}

//==============================================================================
bool Vantor_Synth_OscEngine::mayReadVibratoLfo (const SynthGlobalData& globalData, int index) const noexcept
{
    // One lane runs lane 0's vibrato; unison runs all seven.
    const int row = juce::jlimit (0, 2, index);
    // Counts lanes from the current setting and not from laneCount, which still describes the last
    // block when this is asked ahead of the next one.
    return phasor.mayReadVibratoLfo (globalData, row, lanesOf (oscData.oscUnits[(size_t) row]) > 1 ? maxLanes : 1);
}

void Vantor_Synth_OscEngine::process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                                      juce::dsp::AudioBlock<float>& scratch, juce::dsp::AudioBlock<float>& width,
                                      juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                      juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                                      ZuSsePhasor<float>& vibratoPhasor, SynthGlobalData& globalData,
                                      float glideAmount, int startSample, int numSamples, int index) noexcept
{
    if (outPair.getNumChannels() < 2)
        return;

    const int row = juce::jlimit (0, 2, index);
    auto& r = oscData.oscUnits[(size_t) row];
    // startSample offsets the output only; lane phases, scratch, pulse width and gain curves are
    // all read from sample 0.
    auto out = outPair.getSubBlock ((size_t) juce::jmax (0, startSample));

    // Never write past any block the voice handed over.
    int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) gainPair.level.getNumSamples());
    for (auto* b : { &phase, &scratch, &width, &shared })
        n = juce::jmin (n, (int) b->getNumSamples());

    // Recorded here but tested further down, so that unsuitable blocks still produce a cleared
    // output and a moving vibrato LFO.
    const bool blocksUsable = phase.getNumChannels() >= (size_t) maxLanes && shared.getNumChannels() >= 8
                              && scratch.getNumChannels() >= 1 && width.getNumChannels() >= 1;

    // Has to be set before prepareVolPan, which takes the unison gain from laneCount.
    laneCount = lanesOf (r);
    const bool audible = n > 0 && prepareVolPan (modA, gainPair.level, gainPair.pan, modB, globalData, n, row);

    // Runs ahead of the early return because the other oscillators of the voice share this LFO: it
    // must keep moving while oscillator 1 is off or silent. Testing for index 0 moves the shared
    // phasor once per block, not once per oscillator.
    if (index == 0 && n > 0)
    {
        if (vibratoLfoWanted)
            renderVibratoLfo (*tables, lfo, vibratoPhasor, globalData, n);
        else
            skipVibratoLfo (lfo, vibratoPhasor, globalData, n);
    }

    // An LFO not rendered this block is not handed on (see Vibrator::mayReadLfo).
    juce::dsp::AudioBlock<float> noLfo;
    auto& vibratoLfo = vibratoLfoWanted ? lfo : noLfo;

    // Covers the requested length, not n, so if a smaller work block has shortened n the remaining
    // samples are silent. The lanes below are added onto these zeros.
    auto dest = out.getSubBlock (0, (size_t) juce::jmax (0, juce::jmin (numSamples, (int) out.getNumSamples())));
    dest.clear();

    // Leaving here skips the phasor as well, so the lane phases stand still through a silent block
    // and continue from there when the oscillator is heard again.
    if (! audible || n <= 0 || ! r.synth_oscN_onoff || ! blocksUsable)
        return;

    // The voice may have written a new ratio since the last block, so it is passed on before the
    // phases are computed.
    phasor.setTuningRatio (tuningRatio);
    phasor.processBlock (phase, modA, modB, shared, vibratoLfo, lanePhases, laneIncs, oscData, globalData, glideAmount,
                         laneCount, startSample, n, row, false, false, false);

    calcWidFactor (modA, modB, laneCount, n, row);

    const int wave = juce::jlimit (0, 3, (int) r.synth_oscN_wave);
    // Filled only for the pulse wave; renderLane does not read it for the others.
    float* pw = width.getChannelPointer (0);

    if (wave == pulse)
    {
        // One pulse-width curve per block, shared by every lane, so the 2 ms ramp keeps its
        // length whatever the unison count.
        const float target = (1.0f - modulated (r.synth_oscN_pw, *scurve, modA, modB, n, 1.0e-8f)) * 0.88f + 0.06f;
        // The modulation gives a single target per block, and the ramp supplies the movement
        // between blocks.
        pulseWidthSmoother.setTargetValue (target);

        fillRamp (pulseWidthSmoother, pw, n, target);
    }

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);
    float* lane = scratch.getChannelPointer (0);

    for (int k = 0; k < laneCount; ++k)
    {
        // One increment sets the width of the edge smoothing for the whole block, while the pitch
        // itself follows the per-sample phases.
        const float dt = laneIncs[(size_t) k];
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // increments.
        if (! (dt > 0.0f))
            continue;

        renderLane (lane, phase.getChannelPointer ((size_t) k), pw, dt, wave, n);

        // Lane 0 goes to both sides at full level whatever the stereo width, which is why
        // calcWidFactor computes gains from lane 1 on.
        if (k == 0)
        {
            juce::FloatVectorOperations::add (left, lane, n);
            juce::FloatVectorOperations::add (right, lane, n);
        }
        else
        {
            juce::FloatVectorOperations::addWithMultiply (left, lane, laneLeft[(size_t) k], n);
            juce::FloatVectorOperations::addWithMultiply (right, lane, laneRight[(size_t) k], n);
        }
    }

    // Applied once to the finished mix, so level, pan and unison gain cost the same for one lane
    // as for seven.
    juce::FloatVectorOperations::multiply (left, gainPair.level.getChannelPointer (0), n);
    juce::FloatVectorOperations::multiply (right, gainPair.level.getChannelPointer (1), n);
}

void Vantor_Synth_OscEngine::renderLane (float* dest, const float* phases, const float* pulseWidth, float dt,
                                         int wave, int n) noexcept
{
    // The limits bound the reciprocal and the width of the smoothed region. They do not alter the
    // pitch, which is already contained in the phases.
    const float dtc = juce::jlimit (minEdgeIncrement, maxEdgeIncrement, dt);
    const float rdt = 1.0f / dtc;
    const __m128 dtv = _mm_set1_ps (dtc), rdtv = _mm_set1_ps (rdt);
    // Shared by both loops of a case: with n = 10 the SSE loop writes samples 0 to 7 and the
    // scalar loop continues at 8. Unaligned loads and stores let the buffers start at any address.
    int i = 0;

    switch (wave)
    {
        case saw:
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (dest + i, sawSSE (_mm_loadu_ps (phases + i), dtv, rdtv));
            for (; i < n; ++i)
                dest[i] = sawSample (phases[i], dtc, rdt);
            break;

        case pulse:
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (dest + i, pulseSSE (_mm_loadu_ps (phases + i), _mm_loadu_ps (pulseWidth + i), dtv, rdtv));
            for (; i < n; ++i)
                dest[i] = pulseSample (phases[i], pulseWidth[i], dtc, rdt);
            break;

        case triangle:
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (dest + i, triangleSSE (_mm_loadu_ps (phases + i), dtv, rdtv));
            for (; i < n; ++i)
                dest[i] = triangleSample (phases[i], dtc, rdt);
            break;

        // A sine has no jumps or corners, so it needs no increment.
        default:
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (dest + i, sineSSE (_mm_loadu_ps (phases + i)));
            for (; i < n; ++i)
                dest[i] = sineSample (phases[i]);
            break;
    }
}

// Must run after laneCount is known and before the mix. With a single lane the loop is empty and
// only the smoother's target changes.
void Vantor_Synth_OscEngine::calcWidFactor (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                            int lanes, int numSamples, int index) noexcept
{
    const auto& r = oscData.oscUnits[(size_t) juce::jlimit (0, 2, index)];
    widthSmoother.setTargetValue (modulated (r.synth_oscN_wid, *scurve, modA, modB, numSamples, 1.0e-8f));

    const auto& pan = tables->table[VantorTables::sqrtCurve];

    for (int k = 1; k < juce::jmin (lanes, maxLanes); ++k)
    {
        const float w = widthSmoother.getNextValue();
        // Blends from the centre to the lane's full-width position. Width 0 puts every lane at
        // 0.5; width 0.5 puts lane 1 at 0.25 + 0.3317 = 0.5817.
        const float m = 0.5f * (1.0f - w) + lanePositions[(size_t) k] * w;
        laneLeft[(size_t) k] = pan (1.0f - m);
        laneRight[(size_t) k] = pan (m);
    }
}

//==============================================================================
float Vantor_Synth_OscEngine::unisonGain (int lanes) noexcept
{
    // 1 -> 0.35, 3 -> 0.20207259, 5 -> 0.15652475, 7 -> 0.13228758; more lanes get a little
    // extra so a unison stack keeps its perceived loudness.
    static constexpr std::array<float, maxLanes + 1> gains { 0.35f, 0.35f, 0.24748737f, 0.20207259f, 0.175f,
                                                             0.15652475f, 0.14288690f, 0.13228758f };
    // The lane count is used directly as the table index. Entry 0 only fills that offset, since
    // the clamp starts at 1.
    const int l = juce::jlimit (1, maxLanes, lanes);
    // Example: three lanes get 0.20207 * 1.21 = 0.2445 each, seven get about 0.1601.
    return gains[(size_t) l] * (l > 1 ? 1.21f : 1.0f);
}

bool Vantor_Synth_OscEngine::prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& level,
                                            juce::dsp::AudioBlock<float>& pan, juce::dsp::AudioBlock<float>& modB,
                                            SynthGlobalData& globalData, int numSamples, int index) noexcept
{
    return fillGainCurves (*tables, *scurve, modA, level, pan, modB, globalData, numSamples, index, unisonGain (laneCount));
}

bool Vantor_Synth_OscEngine::fillGainCurves (const VantorTables& tables, const Scurve& scurve,
                                             juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& level,
                                             juce::dsp::AudioBlock<float>& pan, juce::dsp::AudioBlock<float>& modB,
                                             SynthGlobalData& globalData, int numSamples, int index,
                                             float sectionGain) noexcept
{
    // The same limit as in fillGainCurvesOnly, so the peak search covers exactly the samples it
    // wrote.
    const int n = juce::jmin (numSamples, (int) level.getNumSamples(), (int) pan.getNumSamples());
    // Its success also guarantees two level channels and at least one sample, which the pointers
    // and the search below depend on.
    if (! fillGainCurvesOnly (tables, scurve, modA, level, pan, modB, globalData, numSamples, index, sectionGain))
        return false;

    const float* l0 = level.getChannelPointer (0);
    const float* l1 = level.getChannelPointer (1);

    const float peak = juce::jmax (juce::FloatVectorOperations::findMaximum (l0, n),
                                   juce::FloatVectorOperations::findMaximum (l1, n));
    // 1e-6 is -120 dB. process treats a block at or below it as silent and skips the oscillator's
    // rendering.
    return peak > 1.0e-6f;
}

bool Vantor_Synth_OscEngine::fillGainCurvesOnly (const VantorTables& tables, const Scurve& scurve,
                                                 juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& level,
                                                 juce::dsp::AudioBlock<float>& pan, juce::dsp::AudioBlock<float>& modB,
                                                 SynthGlobalData& globalData, int numSamples, int index,
                                                 float sectionGain) noexcept
{
    const int n = juce::jmin (numSamples, (int) level.getNumSamples(), (int) pan.getNumSamples());
    // Tested before anything is written, so a false result leaves both blocks as they were.
    if (n <= 0 || level.getNumChannels() < 2 || pan.getNumChannels() < 2)
        return false;

    const int i = juce::jlimit (0, 2, index);
    const auto& lv = globalData.synth_mixer_osc[i];
    const auto& pn = globalData.synth_mixer_oscpan[i];
    const auto& levelCurve = tables.table[VantorTables::pow165];
    const auto& panCurve = tables.table[VantorTables::sqrtCurve];

    // Passed to fillLevelPan to add the modulation of a level or pan target to one channel. Bits 0
    // and 1 of modState enable the two slots separately: a value of 2 uses only the second.
    auto addSlots = [&] (const SynthGlobalData::ModTarget& t, float* channel)
    {
        // A one-channel view makes addModSig read just the slot's own source channel. It refers to
        // the local pointer, so it must not outlive this call.
        auto view = juce::dsp::AudioBlock<float> (&channel, 1, (size_t) n);
        if ((t.modState & 1) != 0)
            addModSig (view, modB, modA, t.modsrc[0], scurve.calcModDep (t.moddep[0]));
        if ((t.modState & 2) != 0)
            addModSig (view, modB, modA, t.modsrc[1], scurve.calcModDep (t.moddep[1]));
    };
    fillLevelPan (levelCurve, panCurve, lv, pn, level, pan, n, sectionGain, addSlots);
    return true;
}

void Vantor_Synth_OscEngine::addModSig (juce::dsp::AudioBlock<float>& target, juce::dsp::AudioBlock<float>& modB,
                                        juce::dsp::AudioBlock<float>& modA, int source, float depth) noexcept
{
    // The non-finite test matters because a single NaN or infinite depth would spoil every sample
    // of the target.
    if (source <= 0 || source > 23 || depth == 0.0f || ! std::isfinite (depth))
        return;

    const auto channels = target.getNumChannels();
    const int length = (int) target.getNumSamples();

    if (source <= 7)
    {
        if (modB.getNumChannels() < 1 || (int) modB.getNumSamples() < source)
            return;
        // Constant sources are stored along the samples of channel 0, so source 7 is sample 6; the
        // length check above covers exactly this read.
        const float v = depth * modB.getSample (0, source - 1);
        for (size_t j = 0; j < channels; ++j)
            juce::FloatVectorOperations::add (target.getChannelPointer (j), v, length);
        return;
    }

    // If modA is shorter than the target, the remaining samples receive no modulation.
    const int n = juce::jmin (length, (int) modA.getNumSamples());
    for (size_t j = 0; j < channels; ++j)
    {
        // For a stereo target, source 9 reads channels 1 and 2. Source 23 reads channel 15 on the
        // left and, with 16 channels, stops before the right.
        const auto src = (size_t) (source - 8) + j;
        if (src >= modA.getNumChannels())
            break;
        juce::FloatVectorOperations::addWithMultiply (target.getChannelPointer (j), modA.getChannelPointer (src), depth, n);
    }
}

void Vantor_Synth_OscEngine::renderVibratoLfo (const VantorTables& tables, juce::dsp::AudioBlock<float>& lfo,
                                               ZuSsePhasor<float>& vibratoPhasor, const SynthGlobalData& globalData,
                                               int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) lfo.getNumSamples());
    if (n <= 0 || lfo.getNumChannels() < 1)
        return;

    // The absolute value keeps the phasor running forwards for a negative rate.
    vibratoPhasor.setFrequency (std::abs (globalData.vibRateHz));
    vibratoPhasor.process (lfo, n);
    float* data = lfo.getChannelPointer (0);
    // Converts in place: the buffer holds the phases on entry and the waveform afterwards.
    tables.table[VantorTables::sine].process (data, data, (size_t) n);
}

void Vantor_Synth_OscEngine::skipVibratoLfo (const juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                             const SynthGlobalData& globalData, int numSamples) noexcept
{
    // Length limit, guards and frequency must match renderVibratoLfo; otherwise switching between
    // the two would make the vibrato jump in phase.
    const int n = juce::jmin (numSamples, (int) lfo.getNumSamples());
    if (n <= 0 || lfo.getNumChannels() < 1)
        return;

    vibratoPhasor.setFrequency (std::abs (globalData.vibRateHz));
    vibratoPhasor.advance (n);
}
