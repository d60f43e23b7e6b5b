#include "synth/Vantor_Synth_OscEngine2.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_OscEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace vantor::oscedges;

constexpr std::array<int, 3> subSourceRows { 3, 0, 1 };   // row the sub follows, by synth_sub_master

inline float widthOf (float pw) noexcept       { return 0.1f + 0.8f * pw; }

/** Band-limited square: +1 for the first half of the cycle, -1 for the second, both edges
    smoothed by a two-point polyBLEP. */
inline float squareSample (float p, float dt, float rdt) noexcept
{
    // The half-cycle-shifted phase is formed without a wrap, so rounding can only carry it up to
    // exactly 1 ("just before the falling edge", the high half): the naive value and both
    // corrections then always agree about which side of an edge the sample lies on.
    const bool high = p < 0.5f;
    const float p2 = high ? p + 0.5f : p - 0.5f;
    float y = high ? 1.0f : -1.0f;
    blepEdge<false> (y, p, dt, rdt);
    blepEdge<true> (y, p2, dt, rdt);
    return y;
}

inline __m128 squareSSE (__m128 p, __m128 dt, __m128 rdt) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f);
    const __m128 firstHalf = _mm_cmplt_ps (p, half);
    const __m128 p2 = select (firstHalf, _mm_add_ps (p, half), _mm_sub_ps (p, half));
    const __m128 y = select (firstHalf, one, _mm_set1_ps (-1.0f));
    return blepEdgeSSE<true> (blepEdgeSSE<false> (y, p, dt, rdt), p2, dt, rdt);
}
} // namespace

//==============================================================================
Vantor_Synth_OscEngine2::Vantor_Synth_OscEngine2 (OscData& o) : oscData (o) {}

void Vantor_Synth_OscEngine2::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = newSpec.sampleRate >= 1000.0 ? newSpec.sampleRate : 44100.0;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);
    phasor.prepare (spec);

    widthSmoother.reset ((int) std::floor (0.002 * spec.sampleRate));
    widthSmoother.setCurrentAndTargetValue (widthSmoother.getTargetValue());
    morphSmoother.reset ((int) std::floor (0.008 * spec.sampleRate));
    morphSmoother.setCurrentAndTargetValue (morphSmoother.getTargetValue());

    gainPair.allocate ((size_t) spec.maximumBlockSize);
}

void Vantor_Synth_OscEngine2::setScratchBlocks (juce::dsp::AudioBlock<float> level, juce::dsp::AudioBlock<float> pan) noexcept
{
    gainPair.adopt (level, pan, (size_t) spec.maximumBlockSize);
}

void Vantor_Synth_OscEngine2::startNote (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                                         double ratio, int index) noexcept
{
    const int row = juce::jlimit (0, 2, index);
    const auto& r = oscData.oscUnits[(size_t) row];

    // The sub's pitch smoothers start from the row it follows.
    const int pitchRow = index >= 2 ? subSourceRows[(size_t) juce::jlimit (0, 2, globalData.synth_sub_master.load())] : row;

    tuningRatio = ratio;
    phasor.startNote (oscData, globalData, note, glideOrigin, velocity, ratio, pitchRow);

    const float phpos = r.synth_oscN_phpos;
    const float start = phpos >= 0.0f ? juce::jlimit (0.0f, 0.999999f, phpos) : random.nextFloat();
    lanePhases[0] = start;
    laneIncs[0] = 1.0e-4f;

    const float w = widthOf (juce::jlimit (0.0f, 1.0f, r.synth_oscN_pw.value.load()));
    const float m = juce::jlimit (0.0f, 1.0f, r.synth_oscN_wmorph.value.load());

    // The edge state starts consistent with the start phase: the pulse is high once the phase
    // is past the width, and the first emitted sample is the waveform's value there (anything
    // else would make the first edge land outside its sample).
    edges.startAt (start, w);
    edges.pulseState = start >= w ? 1 : 0;
    edges.sawCarry = m * (float) edges.pulseState + (1.0f - m) * start;
    edges.pulseCarry = (float) edges.pulseState;

    widthSmoother.setCurrentAndTargetValue (w);
    morphSmoother.setCurrentAndTargetValue (m);
}

void Vantor_Synth_OscEngine2::startNoteChange (SynthGlobalData&, float note, float glideOrigin, float,
                                               double ratio, int) noexcept
{
    tuningRatio = ratio;
    phasor.startNoteChange (note, glideOrigin, ratio);
}

bool Vantor_Synth_OscEngine2::prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& level,
                                             juce::dsp::AudioBlock<float>& pan, juce::dsp::AudioBlock<float>& modB,
                                             SynthGlobalData& globalData, int numSamples, int index) noexcept
{
    return Vantor_Synth_OscEngine::fillGainCurves (*tables, *scurve, modA, level, pan, modB, globalData,
                                                   numSamples, index, 1.0f);
}

//==============================================================================
void Vantor_Synth_OscEngine2::process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                                       juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>& width,
                                       juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                       juce::dsp::AudioBlock<float>& shared, juce::dsp::AudioBlock<float>& lfo,
                                       ZuSsePhasor<float>& vibratoPhasor, SynthGlobalData& globalData,
                                       float glideAmount, int startSample, int numSamples, int index,
                                       bool sync, bool sub) noexcept
{
    const auto lane = beginBlock (outPair, phase, width, modA, modB, shared, lfo, vibratoPhasor, globalData,
                                  glideAmount, startSample, numSamples, index, sync, sub, 0, 0);
    if (lane.phaseOut != nullptr)
        ZuOscPhasor::accumulateSingle (lane.phaseOut, lane.incs, *lane.phase, lane.numSamples);

    finishBlock (outPair, phase, width, modA, modB, shared, globalData, startSample, numSamples, index, sub);
}

ZuOscPhasor::PhaseLane Vantor_Synth_OscEngine2::beginBlock (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                                                            juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                                                            juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                                                            juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                                            SynthGlobalData& globalData, float glideAmount, int startSample,
                                                            int numSamples, int index, bool sync, bool sub,
                                                            int incChannel, int phaseChannel) noexcept
{
    plan = {};
    if (outPair.getNumChannels() < 2)
        return {};

    const int row = juce::jlimit (0, 2, index);
    const auto& r = oscData.oscUnits[(size_t) row];
    auto out = outPair.getSubBlock ((size_t) juce::jmax (0, startSample));

    // Never write past any block the voice handed over.
    int n = juce::jmin (numSamples, (int) out.getNumSamples(), (int) gainPair.level.getNumSamples());
    for (auto* b : { &phase, &width, &shared })
        n = juce::jmin (n, (int) b->getNumSamples());

    plan.n = n;
    plan.incChannel = juce::jlimit (0, 6, incChannel);
    plan.phaseChannel = juce::jmax (0, phaseChannel);
    plan.usable = (int) phase.getNumChannels() > plan.phaseChannel && shared.getNumChannels() >= 8 && width.getNumChannels() >= 1;

    if (index == 0 && n > 0)
    {
        if (vibratoLfoWanted)
            Vantor_Synth_OscEngine::renderVibratoLfo (*tables, lfo, vibratoPhasor, globalData, n);
        else
            Vantor_Synth_OscEngine::skipVibratoLfo (lfo, vibratoPhasor, globalData, n);
    }

    if (n <= 0 || ! plan.usable)
        return {};

    phasor.setTuningRatio (tuningRatio);

    // The sub counts as always on; its mixer level is its only switch.
    plan.on = sub || index >= 2 || r.synth_oscN_onoff;
    // OSC1 keeps its phase running while switched off, so a synced OSC2 still follows it.
    plan.syncSource = index == 0 && ! sub;
    plan.synced = plan.on && ! sub && sync && index == 1;

    if (! plan.on && ! plan.syncSource)
        return {};

    // The phasor writes its increments to its channel 0: here that is shared channel incChannel.
    std::array<float*, 8> channels {};
    for (size_t c = 0; c < channels.size(); ++c)
        channels[c] = shared.getChannelPointer (c);
    channels[0] = shared.getChannelPointer ((size_t) plan.incChannel);
    juce::dsp::AudioBlock<float> pitch (channels.data(), channels.size(), (size_t) n);

    // An LFO not rendered this block is not handed on: a vibrato that starts to move anyway
    // (a depth changed since the voice looked) leaves its increments alone for the block.
    juce::dsp::AudioBlock<float> noLfo;
    auto& vibratoLfo = vibratoLfoWanted ? lfo : noLfo;

    if (plan.synced)
    {
        // Increments only: the edge routine advances the phase itself, restarting it at every
        // wrap of OSC1's phase (shared channels 1 and 2).
        phasor.calcDelta (modA, modB, pitch, oscData, globalData, laneIncs, glideAmount, 1, n, row, false, false, false);
        auto incs = pitch.getSingleChannelBlock (0);
        auto ratio = pitch.getSingleChannelBlock (7);
        phasor.getVibrator (0).processBlock (incs, ratio, vibratoLfo, modA, modB, globalData, row, 1.0f, 1.0f);
        return {};
    }

    phasor.processIncrements (modA, modB, pitch, vibratoLfo, laneIncs, oscData, globalData, glideAmount, n, row, sub);
    return { phase.getChannelPointer ((size_t) plan.phaseChannel), pitch.getChannelPointer (0), &lanePhases[0], n };
}

void Vantor_Synth_OscEngine2::finishBlock (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& phase,
                                           juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                                           juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                                           SynthGlobalData& globalData, int startSample, int numSamples, int index,
                                           bool sub) noexcept
{
    if (outPair.getNumChannels() < 2)
        return;

    const int row = juce::jlimit (0, 2, index);
    const auto& r = oscData.oscUnits[(size_t) row];
    auto out = outPair.getSubBlock ((size_t) juce::jmax (0, startSample));
    const int n = plan.n;

    // An unmodulated level and pan are one pair of gains for the whole block: no curves.
    float gainLeft = 0.0f, gainRight = 0.0f;
    bool constantGains = false;
    if (n > 0)
    {
        constantGains = constantLevelPan (tables->table[VantorTables::pow165], tables->table[VantorTables::sqrtCurve],
                                          globalData.synth_mixer_osc[row], globalData.synth_mixer_oscpan[row], 1.0f,
                                          gainLeft, gainRight);
        if (! constantGains)
            Vantor_Synth_OscEngine::fillGainCurvesOnly (*tables, *scurve, modA, gainPair.level, gainPair.pan, modB,
                                                        globalData, n, row, 1.0f);
    }

    auto dest = out.getSubBlock (0, (size_t) juce::jmax (0, juce::jmin (numSamples, (int) out.getNumSamples())));

    if (n <= 0 || ! plan.usable)
    {
        dest.clear();
        return;
    }

    const float* phases = phase.getChannelPointer ((size_t) plan.phaseChannel);
    const float* incs = shared.getChannelPointer ((size_t) plan.incChannel);

    if (plan.syncSource)
    {
        juce::FloatVectorOperations::copy (shared.getChannelPointer (1), phases, n);
        juce::FloatVectorOperations::copy (shared.getChannelPointer (2), incs, n);
    }

    if (! plan.on)
    {
        dest.clear();
        return;
    }

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);

    const float* wave = left;

    if (sub)
    {
        renderSub (right, phases, globalData.synth_sub_wave, n);
        wave = right;
    }
    else
    {
        morphSmoother.setTargetValue (modulated (r.synth_oscN_wmorph, *scurve, modA, modB, n, 1.0e-8f));

        const float w = widthOf (modulated (r.synth_oscN_pw, *scurve, modA, modB, n, 1.0e-8f));
        widthSmoother.setTargetValue (w);
        float* widths = width.getChannelPointer (0);
        fillRamp (widthSmoother, widths, n, w);

        renderSawPulse (left, phases, incs,
                        plan.synced ? shared.getChannelPointer (1) : nullptr,
                        plan.synced ? shared.getChannelPointer (2) : nullptr, widths, n);
    }

    if (constantGains)
        applyGains (wave, left, right, gainLeft, gainRight, n);
    else
        applyGains (wave, left, right, gainPair.level.getChannelPointer (0), gainPair.level.getChannelPointer (1), n);

    if (n < (int) dest.getNumSamples())
        dest.getSubBlock ((size_t) n).clear();
}

namespace
{
// One pass: each side is the wave times its gain, then times the output gain, in that order
// (the order of the separate passes this replaces, so every sample keeps its bits). `wave` may
// be left or right: each group of samples is read before either side is written.
inline __m128 gainOf (float g) noexcept                 { return _mm_set1_ps (g); }
inline __m128 gainOf (const float* g) noexcept          { return _mm_loadu_ps (g); }
inline float gainAt (float g, int) noexcept             { return g; }
inline float gainAt (const float* g, int i) noexcept    { return g[i]; }
inline const float* ahead (const float* g, int i) noexcept { return g + i; }
inline float ahead (float g, int) noexcept              { return g; }
} // namespace

template <typename Gain>
void Vantor_Synth_OscEngine2::applyGains (const float* wave, float* left, float* right, Gain gainLeft, Gain gainRight,
                                          int n) noexcept
{
    const __m128 k = _mm_set1_ps (outputGain);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const __m128 y = _mm_loadu_ps (wave + i);
        const __m128 l = _mm_mul_ps (_mm_mul_ps (y, gainOf (ahead (gainLeft, i))), k);
        const __m128 r = _mm_mul_ps (_mm_mul_ps (y, gainOf (ahead (gainRight, i))), k);
        _mm_storeu_ps (left + i, l);
        _mm_storeu_ps (right + i, r);
    }

    for (; i < n; ++i)
    {
        const float y = wave[i];
        left[i] = (y * gainAt (gainLeft, i)) * outputGain;
        right[i] = (y * gainAt (gainRight, i)) * outputGain;
    }
}

void Vantor_Synth_OscEngine2::renderSawPulse (float* out, const float* phases, const float* incs,
                                              const float* masterPhases, const float* masterIncs,
                                              const float* widths, int n) noexcept
{
    if (masterPhases != nullptr)
    {
        float& slave = lanePhases[0];
        for (int i = 0; i < n; ++i)
        {
            const float inc = juce::jlimit (0.0f, maxEdgeIncrement, incs[i]);
            const float mix = morphSmoother.getNextValue();
            edges.processSample2 (slave, inc, masterPhases[i], masterIncs[i], mix, widths[i], out + i);
        }
        return;
    }

    // The edge state lives in a local copy through the loop, so it stays in registers rather
    // than being reloaded after every output store.
    auto local = edges;
    int i = 0;

    for (; i < n && morphSmoother.isSmoothing(); ++i)
    {
        const float inc = juce::jlimit (0.0f, maxEdgeIncrement, incs[i]);
        const float mix = morphSmoother.getNextValue();
        local.processSample (phases[i], inc, mix, widths[i], out + i);
    }

    // A settled morph is the same value every sample.
    edges = local;
    edges.processBlock (phases + i, incs + i, morphSmoother.getTargetValue(), widths + i, out + i, n - i, maxEdgeIncrement);
}

void Vantor_Synth_OscEngine2::renderSub (float* out, const float* phases, int wave, int n) noexcept
{
    const float dt = juce::jlimit (minEdgeIncrement, maxEdgeIncrement, laneIncs[0]);
    const float rdt = 1.0f / dt;
    const __m128 dtv = _mm_set1_ps (dt), rdtv = _mm_set1_ps (rdt);
    int i = 0;

    if (wave == 1)
    {
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (out + i, squareSSE (_mm_loadu_ps (phases + i), dtv, rdtv));
        for (; i < n; ++i)
            out[i] = squareSample (phases[i], dt, rdt);
        return;
    }

    triangle.triBlock (out, phases, dt, rdt, n);
}
