#include "synth/Vantor_Synth_VecOscEngine.h"

#include "model/OscData.h"
#include "synth/ZuModSig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace
{
using Block = juce::dsp::AudioBlock<float>;

juce::dsp::AudioBlock<float> allocateBlock (juce::HeapBlock<char>& memory, size_t channels, size_t samples)
{
    juce::dsp::AudioBlock<float> block (memory, channels, samples, 16);
    block.clear();
    return block;
}

/** NaN-safe clamp: a value that is not finite becomes `fallback`. */
float safeClamp (float x, float lo, float hi, float fallback) noexcept
{
    return std::isfinite (x) ? juce::jlimit (lo, hi, x) : fallback;
}

float flushTiny (float x) noexcept
{
    return std::abs (x) < Vantor_Synth_VecOscEngine::tinyState ? 0.0f : x;
}

/** True when all n samples of x equal x[0] bit for bit (0.0 and -0.0 count as different, and a
    not-a-number is never constant). */
bool isConstant (const float* x, int n) noexcept
{
    const __m128i first = _mm_castps_si128 (_mm_set1_ps (x[0]));
    __m128i differ = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4)
        differ = _mm_or_si128 (differ, _mm_xor_si128 (_mm_castps_si128 (_mm_loadu_ps (x + i)), first));
    bool same = _mm_movemask_epi8 (_mm_cmpeq_epi32 (differ, _mm_setzero_si128())) == 0xFFFF;
    for (; i < n && same; ++i)
        same = std::memcmp (x + i, x, sizeof (float)) == 0;
    return same && x[0] == x[0];
}

/** One unit's stereo pair from its decimated wave: left = wave x mix x left gain x output gain,
    right the same with the right gain, multiplied in that order (as separate passes over the
    block would), four samples at a time. `left` may be `wave`. */
void applyUnitGains (const float* wave, float mix, const float* gainL, const float* gainR,
                     float* left, float* right, int n) noexcept
{
    const float outGain = Vantor_Synth_VecOscEngine::outputGain;
    const __m128 m = _mm_set1_ps (mix), o = _mm_set1_ps (outGain);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_mul_ps (_mm_loadu_ps (wave + i), m);
        const __m128 r = _mm_mul_ps (_mm_mul_ps (x, _mm_loadu_ps (gainR + i)), o);
        const __m128 l = _mm_mul_ps (_mm_mul_ps (x, _mm_loadu_ps (gainL + i)), o);
        _mm_storeu_ps (right + i, r);
        _mm_storeu_ps (left + i, l);
    }
    for (; i < n; ++i)
    {
        const float x = wave[i] * mix;
        right[i] = (x * gainR[i]) * outGain;
        left[i] = (x * gainL[i]) * outGain;
    }
}

constexpr int lastPoint = Vantor_Synth_VecOscEngine::numPathPoints - 1;
} // namespace

Vantor_Synth_VecOscEngine::Vantor_Synth_VecOscEngine (OscData& o) : oscData (o)
{
    for (auto& s : mixSmoothers)
        s.setCurrentAndTargetValue (0.25f);
}

Vantor_Synth_VecOscEngine::~Vantor_Synth_VecOscEngine() = default;

void Vantor_Synth_VecOscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = { newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0,
             juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize), 2 };
    sampleRate = (float) spec.sampleRate;
    const auto maxBlock = (size_t) spec.maximumBlockSize;

    rotationPhasor.prepare (spec);
    rotationPhasor.setFrequency (0.5f);

    oversampler.prepare (numUnits, (int) maxBlock);
    oversamplersReady = true;

    const int mixSteps = (int) std::floor (mixRampSeconds * sampleRate);
    for (auto& s : mixSmoothers)
    {
        s.reset (mixSteps);
        s.setCurrentAndTargetValue (s.getTargetValue());
    }
    // A segment in flight ends where it was heading.
    if (progress.samplesLeft > 0)
        progress.current = 1.0f;
    progress.samplesLeft = 0;

    const float rate = juce::jmax (1000.0f, sampleRate);
    const float g = std::tan (juce::MathConstants<float>::pi * juce::jmin (gainCutoffHz, 0.45f * rate) / rate);
    for (auto& gs : gainSmoothers)
    {
        gs.coefficient = g / (1.0f + g);
        gs.state.fill (0.0f);
    }
    overSampRatio = 0.5f;

    work = allocateBlock (workMemory, 2 * numUnits, maxBlock);
    gainStash = allocateBlock (gainStashMemory, 2 * numUnits, maxBlock);
    rotationBlock = allocateBlock (rotationMemory, 1, 2 * maxBlock);

    // One allocation for the oversampled LFO (1 channel) and the phasors' scratch (2 channels
    // a unit: every unit's increments wait there until the phases advance together).
    auto osAll = allocateBlock (osMemory, 1 + 2 * numUnits, 2 * maxBlock);
    osLfo = osAll.getSingleChannelBlock (0);
    osShared = osAll.getSubsetChannelBlock (1, 2 * numUnits);

    gainPair.allocate (maxBlock);

    for (auto& p : phasors)
    {
        p.prepare (spec);
        p.setOverSampFactor (2.0f);
    }
}

void Vantor_Synth_VecOscEngine::setScratchBlocks (juce::dsp::AudioBlock<float> level, juce::dsp::AudioBlock<float> pan) noexcept
{
    gainPair.adopt (level, pan, (size_t) spec.maximumBlockSize);
}

//==============================================================================
void Vantor_Synth_VecOscEngine::startNote (SynthGlobalData& g, float note, float glideOrigin, float velocity,
                                          double tuningRatio, int) noexcept
{
    for (int u = 0; u < numUnits; ++u)
        phasors[(size_t) u].startNote (oscData, g, note, glideOrigin, velocity, tuningRatio, u);

    // Start phases: (degrees + 1) of a cycle, 0 random; units 2-4 may follow unit 1.
    auto startPhaseOf = [this] (int ph)
    {
        return ph <= 0 ? random.nextFloat() : juce::jlimit (0.0f, 0.99999f, (float) (ph - 1) * 0.0027777f);
    };

    for (int u = 0; u < numUnits; ++u)
    {
        const auto& unit = g.vec_osc[u];
        const float phase = (u > 0 && unit.phlink) ? startPhases[0] : startPhaseOf (unit.ph);
        startPhases[(size_t) u] = phase;
        lanePhases[(size_t) u][0] = phase;
        laneIncs[(size_t) u][0] = 0.0f;
    }

    // Path from segment 0, rotation from its start phase.
    progress = {};
    segmentIndex = 0;
    backward = false;
    rotationPhasor.setPos (g.vec_rotm_ph > 0.0f ? safeClamp (g.vec_rotm_ph, 0.0f, 0.99999f, 0.0f) : random.nextFloat());
    startSegment (g, 0, false, nullptr, nullptr, 0);

    if (g.vec_osc_ctrlmode == 0)
        calcOscMixFactorFromXy (g);
}

void Vantor_Synth_VecOscEngine::startNoteChange (SynthGlobalData& g, float note, float glideOrigin, float,
                                                double tuningRatio, int) noexcept
{
    for (auto& p : phasors)
        p.startNoteChange (note, glideOrigin, tuningRatio);

    calcOscMixFactorFromXy (g);
}

//==============================================================================
std::array<float, Vantor_Synth_VecOscEngine::numUnits> Vantor_Synth_VecOscEngine::mixFactors (float x, float y) noexcept
{
    // Positions on a 0..254 grid; each unit weighs the area of the rectangle opposite its corner.
    const float X = 254.0f * safeClamp (x, 0.0f, 1.0f, 0.5f);
    const float Y = 254.0f * safeClamp (y, 0.0f, 1.0f, 0.5f);

    if (X == 127.0f && Y == 127.0f)
        return { 0.25f, 0.25f, 0.25f, 0.25f };

    auto unitClamp = [] (float v) { return juce::jlimit (0.0f, 1.0f, v); };
    const float u3 = unitClamp ((255.0f - X) * (255.0f - Y) * mixCoefficient);
    const float u4 = unitClamp (X * (255.0f - Y) * mixCoefficient);
    const float u2 = unitClamp (X * Y * mixCoefficient);
    const float sum = u2 + u3 + u4;
    const float u1 = sum <= 1.0f ? juce::jmin (1.0f - sum, 1.0f) : 0.0f;
    return { u1, u2, u3, u4 };
}

void Vantor_Synth_VecOscEngine::applyMixLaw (float x, float y) noexcept
{
    lastPosition = { x, y };
    const auto f = mixFactors (x, y);

    // An unchanged factor keeps its running ramp.
    for (size_t u = 0; u < mixSmoothers.size(); ++u)
        mixSmoothers[u].setTargetValue (f[u]);
}

void Vantor_Synth_VecOscEngine::appendTrail (float x, float y) noexcept
{
    // The list is reserved by the model; a full list drops points rather than reallocate here.
    auto& trail = oscData.vecXyTrace;
    if (oscData.vecTraceRecording && trail.size() < trail.capacity())
        trail.emplace_back (x, y);
}

float Vantor_Synth_VecOscEngine::modulated (const SynthGlobalData::ModTarget& t, Block& modA, Block& modB, int n) const noexcept
{
    const float raw = t.value;
    const float value = std::isfinite (raw) ? raw : 0.0f;
    if (! t.modActive)
        return value;

    return value + getModSig (modA, modB, t.modsrc[0], scurve->calcModDep (t.moddep[0]),
                              t.modsrc[1], scurve->calcModDep (t.moddep[1]), n, -1);
}

void Vantor_Synth_VecOscEngine::calcOscMixFactorFromXy (SynthGlobalData& g) noexcept
{
    const float x = safeClamp (g.vec_xy_xpos.value, 0.0f, 1.0f, 0.5f);
    const float y = safeClamp (g.vec_xy_ypos.value, 0.0f, 1.0f, 0.5f);
    lastPosition = { x, y };
    const auto f = mixFactors (x, y);

    for (size_t u = 0; u < mixSmoothers.size(); ++u)
        mixSmoothers[u].setCurrentAndTargetValue (f[u]);
}

void Vantor_Synth_VecOscEngine::calcOscMixFactorFromXy (Block& modA, Block& modB, SynthGlobalData& g, int n) noexcept
{
    float dx = 0.0f, dy = 0.0f;
    processRotMotion (modA, modB, g, dx, dy, n);

    const float x = safeClamp (modulated (g.vec_xy_xpos, modA, modB, n) + dx, 0.000001f, 0.999999f, 0.5f);
    const float y = safeClamp (modulated (g.vec_xy_ypos, modA, modB, n) + dy, 0.000001f, 0.999999f, 0.5f);
    appendTrail (x, y);
    applyMixLaw (x, y);
}

void Vantor_Synth_VecOscEngine::processRotMotion (Block& modA, Block& modB, SynthGlobalData& g,
                                                  float& dx, float& dy, int n) noexcept
{
    dx = dy = 0.0f;
    if (! g.vec_rotm_onoff || n <= 0 || rotationBlock.getNumChannels() == 0)
        return;

    float s = safeClamp (g.vec_rotm_fspd.value, 0.0f, 1.0f, 0.0f);
    if (g.vec_rotm_fspd.modActive)
        s = safeClamp (modulated (g.vec_rotm_fspd, modA, modB, n), 1.0e-7f, 0.9999999f, 0.0f);

    const float multiplier = safeClamp (g.vec_rotm_spdmul, 1.0f, 20.0f, 1.0f);
    const float hz = tables->table[VantorTables::exp100] (s) * multiplier;

    float r = 0.5f * safeClamp (g.vec_rotm_wid.value, 0.0f, 1.0f, 0.0f);
    if (g.vec_rotm_wid.modActive)
    {
        const float m = modulated (g.vec_rotm_wid, modA, modB, n) - g.vec_rotm_wid.value;
        r = safeClamp (r + 0.5f * m, 1.0e-7f, 0.4999999f, 0.0f);
    }

    rotationPhasor.setFrequency (std::abs (hz));
    const int count = juce::jmin (n, (int) rotationBlock.getNumSamples());
    rotationPhasor.process (rotationBlock, count);

    float phi = rotationBlock.getSample (0, 0);
    if (g.vec_rotm_dir == 1)
        phi = 1.0f - phi;

    const float angle = juce::MathConstants<float>::twoPi * phi;
    dx = r * std::cos (angle);
    dy = r * std::sin (angle);
}

//==============================================================================
float Vantor_Synth_VecOscEngine::segmentTimeCurve (float v) noexcept
{
    // 0.01 + 0.99 (20^v - 1) / 19, the exponential by its [4/4] Pade form.
    const float a = 2.995732273553991f * safeClamp (v, 0.0f, 1.0f, 0.0f);
    const float a2 = a * a;
    const float num = 1680.0f + 840.0f * a + 180.0f * a2 + 20.0f * a2 * a + a2 * a2;
    const float den = 1680.0f - 840.0f * a + 180.0f * a2 - 20.0f * a2 * a + a2 * a2;
    return 0.01f + 0.99f * (num / den - 1.0f) / 19.0f;
}

float Vantor_Synth_VecOscEngine::computeSegmentTime (SynthGlobalData& g, Block* modA, Block* modB, int n) const noexcept
{
    if (g.vec_path_tindiv)
    {
        const auto k = (size_t) juce::jlimit (0, lastPoint, timeIndex);
        return segmentTimeCurve (g.vec_path_itime[k]) * safeClamp (g.vec_path_itimemul[k], 1.0f, 30.0f, 1.0f);
    }

    float v = safeClamp (g.vec_path_gtime.value, 0.0f, 1.0f, 0.0f);
    if (g.vec_path_gtime.modActive && modA != nullptr && modB != nullptr)
        v = safeClamp (modulated (g.vec_path_gtime, *modA, *modB, n), 1.0e-7f, 0.9999999f, 0.0f);

    return segmentTimeCurve (v) * safeClamp (g.vec_path_gtimemul, 1.0f, 30.0f, 1.0f);
}

void Vantor_Synth_VecOscEngine::startSegment (SynthGlobalData& g, int point, bool closing, Block* modA, Block* modB, int n) noexcept
{
    if (closing)
    {
        fromPoint = lastPoint;
        toPoint = 0;
    }
    else
    {
        fromPoint = juce::jlimit (0, lastPoint, point);
        toPoint = juce::jlimit (0, lastPoint, backward ? point - 1 : point + 1);
    }

    // Segment k <-> k + 1 uses time k in both directions; the closing segment the last time.
    if (! g.vec_path_tindiv)
        timeIndex = 0;
    else if (closing || point < 0)
        timeIndex = lastPoint;
    else
        timeIndex = backward ? juce::jlimit (0, lastPoint - 1, point - 1) : juce::jlimit (0, lastPoint, point);

    segmentTime = computeSegmentTime (g, modA, modB, n);

    const int steps = (int) std::floor (segmentTime * sampleRate);
    progress.current = 0.0f;
    if (steps < 1)
    {
        progress.current = 1.0f;
        progress.samplesLeft = 0;
        progress.step = 0.0f;
    }
    else
    {
        progress.samplesLeft = steps;
        progress.step = 1.0f / (float) steps;
    }
}

void Vantor_Synth_VecOscEngine::updatePathTime (SynthGlobalData& g, Block& modA, Block& modB, int n) noexcept
{
    const float t = computeSegmentTime (g, &modA, &modB, n);
    if (t == segmentTime)
        return;

    segmentTime = t;
    const float remaining = 1.0f - progress.current;
    const int steps = (int) std::floor (sampleRate * remaining * t);

    if (steps < 1)
    {
        if (progress.current != 1.0f)
        {
            progress.current = 1.0f;
            progress.samplesLeft = 0;
        }
    }
    else
    {
        progress.samplesLeft = steps;
        progress.step = remaining / (float) steps;
    }
}

void Vantor_Synth_VecOscEngine::processPath (Block& modA, Block& modB, SynthGlobalData& g, int n) noexcept
{
    const int mode = g.vec_path_mode;

    if (mode != 2 && backward)
    {
        backward = false;
        if (mode == 0 && segmentIndex == 3)
            segmentIndex = 2;
    }

    bool started = false;

    if (progress.samplesLeft <= 0)
    {
        bool closing = false;

        if (segmentIndex <= 2)
        {
            if (mode == 2 && backward)
            {
                if (segmentIndex <= 1)
                {
                    backward = false;
                    segmentIndex = 0;
                }
                else
                {
                    --segmentIndex;
                }
            }
            else
            {
                ++segmentIndex;
            }
        }
        else if (mode == 0)
        {
            // One-shot: hold at the last point for the rest of the note.
            positionFromPath (modA, modB, g, 1.0f, n);
            return;
        }
        else if (mode == 1)
        {
            segmentIndex = -1;
            closing = true;
        }
        else if (backward)
        {
            --segmentIndex;
        }
        else
        {
            // Forward past point 3 turns round; an index beyond 3 (left by a mode change)
            // turns round too instead of running on past the last point.
            backward = true;
            segmentIndex = lastPoint;
        }

        startSegment (g, segmentIndex, closing, &modA, &modB, n);
        started = true;

        if (progress.samplesLeft <= 0)
        {
            if (mode == 0)
                positionFromPath (modA, modB, g, 1.0f, n);
            return;
        }
    }

    if (! started)
        updatePathTime (g, modA, modB, n);

    if (n >= progress.samplesLeft)
    {
        progress.current = 1.0f;
        progress.samplesLeft = 0;
    }
    else
    {
        progress.samplesLeft -= n;
        progress.current = juce::jmin (1.0f, progress.current + (float) n * progress.step);
    }

    positionFromPath (modA, modB, g, progress.current, n);
}

void Vantor_Synth_VecOscEngine::positionFromPath (Block& modA, Block& modB, SynthGlobalData& g, float p, int n) noexcept
{
    const auto* from = g.vecPathPoints[juce::jlimit (0, lastPoint, fromPoint)];
    const auto* to = g.vecPathPoints[juce::jlimit (0, lastPoint, toPoint)];

    float x = from[0] + (to[0] - from[0]) * p;
    float y = from[1] + (to[1] - from[1]) * p;

    float dx = 0.0f, dy = 0.0f;
    processRotMotion (modA, modB, g, dx, dy, n);

    x = safeClamp (x + dx, 1.0e-7f, 0.9999999f, 0.5f);
    y = safeClamp (y + dy, 1.0e-7f, 0.9999999f, 0.5f);
    appendTrail (x, y);
    applyMixLaw (x, y);
}

//==============================================================================
bool Vantor_Synth_VecOscEngine::prepareVolPan (Block& modA, Block& level, Block& pan, Block& modB,
                                              SynthGlobalData& g, int numSamples, int unit) noexcept
{
    const int n = juce::jmin (numSamples, (int) level.getNumSamples(), (int) pan.getNumSamples());
    if (n <= 0 || level.getNumChannels() < 2 || pan.getNumChannels() < 2)
        return false;

    const int u = juce::jlimit (0, numUnits - 1, unit);
    const auto& lv = g.vec_osc[u].vol;
    const auto& pn = g.vec_osc[u].pan;
    const auto& levelCurve = tables->table[VantorTables::pow165];
    const auto& panCurve = tables->table[VantorTables::sqrtCurve];

    auto addSlots = [&] (const SynthGlobalData::ModTarget& t, float* channel)
    {
        auto view = Block (&channel, 1, (size_t) n);
        if ((t.modState & 1) != 0)
            addModSig (view, modB, modA, t.modsrc[0], scurve->calcModDep (t.moddep[0]));
        if ((t.modState & 2) != 0)
            addModSig (view, modB, modA, t.modsrc[1], scurve->calcModDep (t.moddep[1]));
    };
    vantor::oscedges::fillLevelPan (levelCurve, panCurve, lv, pn, level, pan, n, 1.0f, addSlots);

    // 500 Hz one-pole over each gain curve, so level and pan jumps do not click.
    auto& smoother = gainSmoothers[(size_t) u];
    float peak = 0.0f;

    // Both channels in one pass: their recursions are independent, so they overlap.
    float* x0 = level.getChannelPointer (0);
    float* x1 = level.getChannelPointer (1);
    float s0 = smoother.state[0], s1 = smoother.state[1];
    const float gc = smoother.coefficient;

    // A settled smoother on constant gains (no modulation, nothing moved) gives the same sample
    // every time: when one step leaves both states where they were, the whole block is that
    // step's output, so it is filled instead of run through the recursion.
    {
        const float v0 = (x0[0] - s0) * gc;
        const float v1 = (x1[0] - s1) * gc;
        const float y0 = s0 + v0;
        const float y1 = s1 + v1;
        if (y0 + v0 == s0 && y1 + v1 == s1 && isConstant (x0, n) && isConstant (x1, n))
        {
            // Often the state has reached the input itself, and the block already holds y.
            if (std::memcmp (&y0, x0, sizeof (float)) != 0)
                juce::FloatVectorOperations::fill (x0, y0, n);
            if (std::memcmp (&y1, x1, sizeof (float)) != 0)
                juce::FloatVectorOperations::fill (x1, y1, n);
            smoother.state[0] = flushTiny (s0);
            smoother.state[1] = flushTiny (s1);
            return juce::jmax (peak, y0, y1) > 1.0e-6f;
        }
    }

    for (int i = 0; i < n; ++i)
    {
        const float v0 = (x0[i] - s0) * gc;
        const float v1 = (x1[i] - s1) * gc;
        const float y0 = s0 + v0;
        const float y1 = s1 + v1;
        s0 = y0 + v0;
        s1 = y1 + v1;
        x0[i] = y0;
        x1[i] = y1;
        peak = juce::jmax (peak, y0, y1);
    }

    smoother.state[0] = flushTiny (s0);
    smoother.state[1] = flushTiny (s1);

    return peak > 1.0e-6f;
}

//==============================================================================
void Vantor_Synth_VecOscEngine::renderVibrato (ZuSsePhasor<float>& vibratoPhasor, const SynthGlobalData& g, int osN) noexcept
{
    // The phasor runs at the base rate, so half the rate per oversampled sample keeps its Hz.
    const float rate = std::isfinite (g.vibRateHz) ? std::abs (g.vibRateHz * 0.5f) : 0.0f;
    vibratoPhasor.setFrequency (rate);
    vibratoPhasor.process (osLfo, osN);
    // The table's clamping read, with the clamp to its 0..1 domain done four lanes at a time
    // first (max then min, as jlimit; a not-a-number phase reads 0 instead of an undefined index).
    float* data = osLfo.getChannelPointer (0);
    const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps (1.0f);
    int i = 0;
    for (; i + 4 <= osN; i += 4)
        _mm_storeu_ps (data + i, _mm_min_ps (_mm_max_ps (_mm_loadu_ps (data + i), lo), hi));
    for (; i < osN; ++i)
        data[i] = _mm_cvtss_f32 (_mm_min_ss (_mm_max_ss (_mm_set_ss (data[i]), lo), hi));

    const auto& sine = tables->table[VantorTables::sine];
    for (int k = 0; k < osN; ++k)
        data[k] = sine.processSampleUnchecked (data[k]);
}

bool Vantor_Synth_VecOscEngine::mayReadVibratoLfo (const SynthGlobalData& g) const noexcept
{
    // Each unit's phasor runs one vibrato lane, with the unit's own depth slot.
    for (int u = 0; u < numUnits; ++u)
        if (phasors[(size_t) u].mayReadVibratoLfo (g, u, 1))
            return true;
    return false;
}

void Vantor_Synth_VecOscEngine::processOsc (std::array<WaveTableOsc, numUnits>& waveOscs, Block& output,
                                           Block&, Block&, Block&, Block&, Block&, Block& modA, Block& modB,
                                           Block&, Block&, ZuSsePhasor<float>& vibratoPhasor,
                                           SynthGlobalData& g, float glideAmount, int startSample, int numSamples) noexcept
{
    if (work.getNumChannels() == 0 || ! oversamplersReady)
        return;     // not prepared

    const int n = juce::jmin (numSamples, (int) spec.maximumBlockSize,
                              (int) gainPair.level.getNumSamples(), (int) gainPair.pan.getNumSamples());
    const int osN = 2 * juce::jmax (n, 0);

    const bool lfoWanted = vibratoLfoWanted;

    if (osN > 0)
    {
        if (lfoWanted)
        {
            renderVibrato (vibratoPhasor, g, osN);
        }
        else
        {
            // renderVibrato's frequency and phase steps, without the waveform.
            vibratoPhasor.setFrequency (std::isfinite (g.vibRateHz) ? std::abs (g.vibRateHz * 0.5f) : 0.0f);
            vibratoPhasor.advance (osN);
        }
    }

    if (n < 1)
        return;

    switch (g.vec_osc_ctrlmode)
    {
        case 0: calcOscMixFactorFromXy (modA, modB, g, n); break;
        case 1: processPath (modA, modB, g, n); break;
        default: break;
    }

    // An LFO not rendered this block is not handed on (see Vibrator::mayReadLfo).
    auto lfo = lfoWanted ? osLfo.getSubBlock (0, (size_t) osN) : juce::dsp::AudioBlock<float>();

    // Every unit renders into its lane of the upsampled buffer; then all sounding lanes come
    // down in one pass, and each unit's level and pan curves are applied.
    auto osAll = oversampler.getUpsampledBlock (n);
    unsigned sounding = 0;
    float* downOut[numUnits] {};
    std::array<juce::dsp::AudioBlock<float>, numUnits> shared;
    std::array<ZuOscPhasor::PhaseLane, numUnits> lanes;
    int numLanes = 0;

    for (int u = 0; u < numUnits; ++u)
    {
        const auto uu = (size_t) u;
        // The curves go straight to this unit's channels of the stash, where they wait for
        // the way down (the pair of gain blocks is shared by the units).
        auto stash = gainStash.getSubsetChannelBlock (2 * uu, 2);
        prepareVolPan (modA, stash, gainPair.pan, modB, g, n, u);

        // The table set is copied every block, so a newly imported wave sounds at once.
        const auto& store = oscData.userWaves[uu];
        std::array<WaveTableOsc::WaveTableInfo, WaveTableOsc::maxNumWaveTables> info {};
        const int count = juce::jlimit (0, WaveTableOsc::maxNumWaveTables, store.numTables);
        for (int k = 0; k < count; ++k)
            info[(size_t) k] = { store.tableInfo[(size_t) k].topFreq, store.tableInfo[(size_t) k].length };
        waveOscs[uu].setWaveTables (count, info);

        // The oversampler's own buffer carries the phases, then the samples, at twice the rate;
        // nothing goes up, so the upward filter stays as silent as a silent input leaves it.
        // The phases of all units advance side by side once every unit has its increments.
        shared[uu] = osShared.getSubsetChannelBlock (2 * uu, 2).getSubBlock (0, (size_t) osN);
        const int advanced = phasors[uu].increments4 (modA, modB, shared[uu], lfo, laneIncs[uu], oscData, g, glideAmount,
                                                      overSampRatio, juce::jmin (osN, (int) osAll.getNumSamples()), u);
        if (advanced > 0)
            lanes[(size_t) numLanes++] = { osAll.getChannelPointer (uu), shared[uu].getChannelPointer (0),
                                           lanePhases[uu].data(), advanced };
    }

    ZuOscPhasor::accumulateLanes (lanes.data(), numLanes);

    for (int u = 0; u < numUnits; ++u)
    {
        const auto uu = (size_t) u;
        auto osPhases = osAll.getSingleChannelBlock (uu);
        const float increment = shared[uu].getSample (0, 0);

        if (! (laneIncs[uu][0] != 0.0f) || ! (increment > 0.0f))
        {
            // A silent unit writes silence (below): its previous block must not repeat. Its
            // lane stays out of the way down, so its filter keeps its state.
            mixSmoothers[uu].skip (n);
            continue;
        }

        waveOscs[uu].setPhaseInc ((double) increment);
        waveOscs[uu].processBlock (osPhases, osN);
        sounding |= 1u << u;
        downOut[u] = work.getChannelPointer (2 * uu);
    }

    oversampler.processSamplesDown (downOut, n, sounding);

    // Output: every unit's pair, or only the soloed one's. Without a solo the pairs are written
    // straight into the output; otherwise they are built in the work block and copied.
    const bool writable = output.getNumChannels() >= 2 * numUnits;
    auto out = writable ? output.getSubBlock ((size_t) juce::jmax (0, juce::jmin (startSample, (int) output.getNumSamples())))
                        : Block();
    const int m = writable ? juce::jmin (n, (int) out.getNumSamples()) : 0;
    const int solo = g.vecSoloIndex;
    const bool direct = writable && solo < 0 && m == n;

    for (int u = 0; u < numUnits; ++u)
    {
        const auto uu = (size_t) u;
        float* left = direct ? out.getChannelPointer (2 * uu) : work.getChannelPointer (2 * uu);
        float* right = direct ? out.getChannelPointer (2 * uu + 1) : work.getChannelPointer (2 * uu + 1);

        if (((sounding >> u) & 1u) == 0)
        {
            juce::FloatVectorOperations::clear (left, n);
            juce::FloatVectorOperations::clear (right, n);
            continue;
        }

        // A moving mix factor is applied on its own; a settled one joins the gains below.
        auto& mix = mixSmoothers[uu];
        const float* down = work.getChannelPointer (2 * uu);
        float settledMix = 1.0f;
        if (mix.isSmoothing())
            vantor::oscedges::applyRamp (mix, work.getChannelPointer (2 * uu), n);
        else
            settledMix = mix.getTargetValue();

        applyUnitGains (down, settledMix, gainStash.getChannelPointer (2 * uu), gainStash.getChannelPointer (2 * uu + 1),
                        left, right, n);
    }

    if (! writable || direct)
        return;

    if (solo < 0)
    {
        for (size_t c = 0; c < 2 * numUnits; ++c)
            juce::FloatVectorOperations::copy (out.getChannelPointer (c), work.getChannelPointer (c), m);
        return;
    }

    out.getSubsetChannelBlock (0, 2 * numUnits).clear();
    const auto s = (size_t) juce::jlimit (0, numUnits - 1, solo);
    for (size_t c = 2 * s; c < 2 * s + 2; ++c)
        juce::FloatVectorOperations::copy (out.getChannelPointer (c), work.getChannelPointer (c), m);
}
