#pragma once

#include "dsp/Scurve.h"
#include "synth/ZuModSig.h"

#include <juce_dsp/juce_dsp.h>
#include <immintrin.h>
#include <cmath>

/** Pieces the oscillator engines share: the two-point polyBLEP edge corrections (scalar and
    four lanes at a time), a modulated row value, smoother ramps over a block, the level and pan
    curve arithmetic, and the stereo gain-block pair each engine keeps for itself. Everything
    here is inline, so the per-sample loops that use it stay as they are written, with no call
    and no allocation. */
namespace vantor::oscedges
{
// Above half a cycle per sample a lane only aliases; the edge corrections are evaluated with
// the increment held at Nyquist so they stay bounded whatever the pitch.
constexpr float maxEdgeIncrement = 0.5f;
constexpr float minEdgeIncrement = 1.0e-7f;

/** Fractional part of lanes known to lie in [0, 2). */
inline __m128 fracSmall (__m128 v) noexcept
{
    return _mm_sub_ps (v, _mm_cvtepi32_ps (_mm_cvttps_epi32 (v)));
}

inline float fracSmall (float v) noexcept { return v - (float) (int) v; }

inline __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}

/** Smooths a step at phase t (0..1, the step sits at 0) into y with a two-point polyBLEP.
    `Falling` is a step down (as a saw's wrap); otherwise the step goes up. dt is the phase
    increment per sample, rdt its reciprocal. */
template <bool Falling>
inline void blepEdge (float& y, float t, float dt, float rdt) noexcept
{
    if (t < dt)
    {
        const float x = t * rdt - 1.0f;
        if constexpr (Falling)
            y += x * x;
        else
            y -= x * x;
    }
    else if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) * rdt + 1.0f;
        if constexpr (Falling)
            y -= x * x;
        else
            y += x * x;
    }
}

/** blepEdge on four lanes at once. */
template <bool Falling>
inline __m128 blepEdgeSSE (__m128 y, __m128 t, __m128 dt, __m128 rdt) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 a = _mm_sub_ps (_mm_mul_ps (t, rdt), one);
    const __m128 b = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (t, one), rdt), one);
    const __m128 early = _mm_cmplt_ps (t, dt);
    const __m128 late = _mm_andnot_ps (early, _mm_cmpgt_ps (t, _mm_sub_ps (one, dt)));

    if constexpr (Falling)
    {
        y = _mm_add_ps (y, _mm_and_ps (early, _mm_mul_ps (a, a)));
        y = _mm_sub_ps (y, _mm_and_ps (late, _mm_mul_ps (b, b)));
    }
    else
    {
        y = _mm_sub_ps (y, _mm_and_ps (early, _mm_mul_ps (a, a)));
        y = _mm_add_ps (y, _mm_and_ps (late, _mm_mul_ps (b, b)));
    }
    return y;
}

/** A modulatable row value (an OscData::ModTarget) plus its two slots (standard depth curve),
    limited to lo..1; a value that is not finite reads as lo. */
template <typename ModTarget>
inline float modulated (const ModTarget& t, const Scurve& scurve, juce::dsp::AudioBlock<float>& modA,
                        juce::dsp::AudioBlock<float>& modB, int numSamples, float lo) noexcept
{
    float v = t.value;
    if (t.modActive)
        v += getModSig (modA, modB, t.modsrc1, scurve.calcModDep (t.moddep1),
                        t.modsrc2, scurve.calcModDep (t.moddep2), numSamples, -1);
    return std::isfinite (v) ? juce::jlimit (lo, 1.0f, v) : lo;
}

/** Writes a smoother's ramp into dest while it moves, or `steady` into every sample once it
    has settled, so a control at rest costs one vector fill per block. */
template <typename Smoother>
inline void fillRamp (Smoother& smoother, float* dest, int n, float steady) noexcept
{
    if (smoother.isSmoothing())
        for (int i = 0; i < n; ++i)
            dest[i] = smoother.getNextValue();
    else
        juce::FloatVectorOperations::fill (dest, steady, n);
}

/** Multiplies x by a smoother's ramp while it moves, or by its target once it has settled. */
template <typename Smoother>
inline void applyRamp (Smoother& smoother, float* x, int n) noexcept
{
    if (smoother.isSmoothing())
        for (int i = 0; i < n; ++i)
            x[i] *= smoother.getNextValue();
    else
        juce::FloatVectorOperations::multiply (x, smoother.getTargetValue(), n);
}

/** Level and pan curves of one mixer row pair over n samples. The level row, through the level
    curve and times `sectionGain`, goes to both channels of `level`; the pan row (a value that is
    not finite reads as the centre) becomes 1 - pan and pan through the equal-power curve in the
    two channels of `pan`, and the level channels are multiplied by them. `addSlots (row, channel)`
    adds a row's modulation slots to one n-sample channel: each engine keeps its own slot reading,
    so only the curve arithmetic is shared. The caller checks the blocks hold n samples. */
template <typename Row, typename AddSlots>
inline void fillLevelPan (const juce::dsp::LookupTableTransform<float>& levelCurve,
                          const juce::dsp::LookupTableTransform<float>& panCurve, const Row& lv, const Row& pn,
                          juce::dsp::AudioBlock<float>& level, juce::dsp::AudioBlock<float>& pan, int n,
                          float sectionGain, AddSlots&& addSlots) noexcept
{
    float* l0 = level.getChannelPointer (0);
    float* l1 = level.getChannelPointer (1);
    float* p0 = pan.getChannelPointer (0);
    float* p1 = pan.getChannelPointer (1);

    const float levelRaw = lv.value;
    const float panRaw = pn.value;
    const float levelValue = std::isfinite (levelRaw) ? levelRaw : 0.0f;
    const float panValue = std::isfinite (panRaw) ? juce::jlimit (1.0e-8f, 1.0f, panRaw) : 0.5f;

    // The modulated level through its curve and the section gain, into the first level channel.
    const auto modulatedLevel = [&]
    {
        juce::FloatVectorOperations::fill (l0, levelValue, n);
        addSlots (lv, l0);
        juce::FloatVectorOperations::clip (l0, l0, 1.0e-8f, 1.0f, n);
        levelCurve.process (l0, l0, (size_t) n);
        juce::FloatVectorOperations::multiply (l0, sectionGain, n);
    };

    if (! pn.modActive)
    {
        // An unmodulated pan is one pair of gains for the block: two lookups, not two per
        // sample. 1 - p equals the negate-and-add of the modulated path exactly.
        const float g0 = panCurve (1.0f - panValue);
        const float g1 = panCurve (panValue);
        juce::FloatVectorOperations::fill (p0, g0, n);
        juce::FloatVectorOperations::fill (p1, g1, n);

        if (lv.modActive)
        {
            modulatedLevel();
            juce::FloatVectorOperations::multiply (l1, l0, g1, n);
            juce::FloatVectorOperations::multiply (l0, g0, n);
        }
        else
        {
            const float gain = levelCurve (juce::jlimit (1.0e-8f, 1.0f, levelValue)) * sectionGain;
            juce::FloatVectorOperations::fill (l0, gain * g0, n);
            juce::FloatVectorOperations::fill (l1, gain * g1, n);
        }
        return;
    }

    if (lv.modActive)
    {
        modulatedLevel();
    }
    else
    {
        juce::FloatVectorOperations::fill (l0, levelCurve (juce::jlimit (1.0e-8f, 1.0f, levelValue)) * sectionGain, n);
    }
    juce::FloatVectorOperations::copy (l1, l0, n);

    juce::FloatVectorOperations::fill (p1, panValue, n);
    addSlots (pn, p1);
    juce::FloatVectorOperations::clip (p1, p1, 1.0e-8f, 1.0f, n);
    // p0 = 1 - p1, then both through the equal-power curve.
    juce::FloatVectorOperations::negate (p0, p1, n);
    juce::FloatVectorOperations::add (p0, 1.0f, n);
    panCurve.process (p0, p0, (size_t) n);
    panCurve.process (p1, p1, (size_t) n);

    juce::FloatVectorOperations::multiply (l0, p0, n);
    juce::FloatVectorOperations::multiply (l1, p1, n);
}

/** The two gains fillLevelPan writes into every sample of the level channels when neither the
    level row nor the pan row is modulated, computed with the same arithmetic; false (and the
    gains untouched) while either row is modulated. */
template <typename Row>
inline bool constantLevelPan (const juce::dsp::LookupTableTransform<float>& levelCurve,
                              const juce::dsp::LookupTableTransform<float>& panCurve, const Row& lv, const Row& pn,
                              float sectionGain, float& left, float& right) noexcept
{
    if (pn.modActive || lv.modActive)
        return false;

    const float levelRaw = lv.value;
    const float panRaw = pn.value;
    const float levelValue = std::isfinite (levelRaw) ? levelRaw : 0.0f;
    const float panValue = std::isfinite (panRaw) ? juce::jlimit (1.0e-8f, 1.0f, panRaw) : 0.5f;

    const float g0 = panCurve (1.0f - panValue);
    const float g1 = panCurve (panValue);
    const float gain = levelCurve (juce::jlimit (1.0e-8f, 1.0f, levelValue)) * sectionGain;
    left = gain * g0;
    right = gain * g1;
    return true;
}

/** The level and pan gain curves of one engine: a pair allocated for the maximum block size,
    which the voice may swap for a pair of its own that every engine shares. */
struct GainPair
{
    /** Allocates and clears both stereo curves; off the audio thread. */
    void allocate (size_t maxBlock)
    {
        juce::dsp::AudioBlock<float> pairs (memory, 4, maxBlock, 16);
        pairs.clear();
        level = pairs.getSubsetChannelBlock (0, 2);
        pan = pairs.getSubsetChannelBlock (2, 2);
    }

    /** Takes the voice's blocks when both have two channels and at least `needed` samples;
        otherwise keeps the pair in use. */
    void adopt (juce::dsp::AudioBlock<float> newLevel, juce::dsp::AudioBlock<float> newPan, size_t needed) noexcept
    {
        if (newLevel.getNumChannels() >= 2 && newPan.getNumChannels() >= 2
            && newLevel.getNumSamples() >= needed && newPan.getNumSamples() >= needed)
        {
            level = newLevel.getSubsetChannelBlock (0, 2);
            pan = newPan.getSubsetChannelBlock (0, 2);
        }
    }

    juce::HeapBlock<char> memory;
    juce::dsp::AudioBlock<float> level, pan;   // stereo gain curves of the block
};
} // namespace vantor::oscedges
