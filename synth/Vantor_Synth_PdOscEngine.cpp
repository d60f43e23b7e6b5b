/*
 * Renders the voice's two phase-distortion oscillators: a running phase is bent around a movable
 * breakpoint (x, y) and read as a cosine, at two or four times the host rate. A block runs in
 * three steps: beginOsc12 works out gains and phase increments, ZuOscPhasor::accumulateLanes turns
 * the increments into phases inside the oversampling buffers, and finishOsc12 shapes those phases
 * in place, filters them down and applies the gains. processOsc12 chains the three for one engine;
 * a caller holding lanes of its own can call begin and finish separately. Between them, the
 * pending record, the stashed gains and the buffers carry the state, so they must stay untouched.
 * prepare must have run first, since blocks are silent without it.
 */
#include "synth/Vantor_Synth_PdOscEngine.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_OscEngine.h"
#include "synth/ZuModSig.h"

#include <immintrin.h>
#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr int displayInterval = 4;          // blocks between two display hand-offs

/** value + its two slots (standard depth curve) when modulation is active; NaN reads as `fallback`. */
float modulatedRaw (const OscData::ModTarget& t, const Scurve& scurve, juce::dsp::AudioBlock<float>& modA,
                    juce::dsp::AudioBlock<float>& modB, int numSamples, float signalScale, float fallback) noexcept
{
    float v = t.value;
    if (t.modActive)
        v += signalScale * getModSig (modA, modB, t.modsrc1, scurve.calcModDep (t.moddep1),
                                      t.modsrc2, scurve.calcModDep (t.moddep2), numSamples, -1);
    // The finite check has to come before the callers' jlimit, whose comparisons are all false for
    // NaN and would let it through into the smoothers. An infinite sum also becomes the fallback
    // instead of the nearer limit.
    return std::isfinite (v) ? v : fallback;
}

/** Four distorted cosines: the bent phase is turned into the sine argument u = phase + 1/4,
    wrapped to -0.5..0.5, and shaped by a parabola with one correction step. */
inline __m128 pdCosSSE (__m128 p, __m128 x, __m128 y) noexcept
{
    // The bend is two straight lines, from (0, 0) to (x, y) and from there to (1, 1). With x =
    // 0.25 and y = 0.5, phase 0.125 becomes 0.125 * 0.5 / 0.25 = 0.25, where the cosine is 0.
    // Above y = 1 the first line runs through several cycles and the second falls back to 1;
    // ending on a whole cycle keeps the wave continuous when the phase wraps.
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 below = _mm_cmplt_ps (p, x);
    const __m128 rising = _mm_div_ps (_mm_mul_ps (p, y), x);
    const __m128 falling = _mm_add_ps (_mm_div_ps (_mm_mul_ps (_mm_sub_ps (p, x), _mm_sub_ps (one, y)),
                                                   _mm_sub_ps (one, x)), y);
    // Both lines are computed for all four samples and the mask picks one for each. Both divisions
    // are therefore always carried out, so x must stay strictly between 0 and 1; prepareXY holds
    // it within 0.018..0.982.
    const __m128 bent = _mm_or_ps (_mm_and_ps (below, rising), _mm_andnot_ps (below, falling));

    // cos (2 pi b) = sin (2 pi (b + 1/4)); wrap to -0.5..0.5 (round to nearest).
    __m128 u = _mm_add_ps (bent, _mm_set1_ps (0.25f));
    u = _mm_sub_ps (u, _mm_cvtepi32_ps (_mm_cvtps_epi32 (u)));   // round to nearest (default mode)

    const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 absU = _mm_and_ps (u, absMask);
    // The parabola 16 u (0.5 - |u|) meets the sine at 0, at the peaks (u = 0.25 gives 1) and at
    // the ends, but bulges in between. At u = 1/12, a sine of 0.5, it gives 0.5556.
    const __m128 c = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (16.0f), u), _mm_sub_ps (_mm_set1_ps (0.5f), absU));
    const __m128 absC = _mm_and_ps (c, absMask);
    // The correction pulls the bulge in and leaves 0 and +-1 where they are: 0.5556 + 0.225 *
    // (0.3086 - 0.5556) = 0.5.
    return _mm_add_ps (c, _mm_mul_ps (_mm_set1_ps (0.225f), _mm_sub_ps (_mm_mul_ps (c, absC), c)));
}

template <typename Smoother>
void snapTo (Smoother& s, float v) noexcept    { s.setCurrentAndTargetValue (v); }
} // namespace

//==============================================================================
void PolyPd::processSample (float* phase, const float& x, const float& y) noexcept
{
    *phase = std::cos (twoPi * bend (*phase, x, y));
}

// Works in place: the phases are read and overwritten by the waveform, so they are gone
// afterwards. xs and ys need n values each, one per oversampled sample.
void PolyPd::processBlock (float* phases, const float* xs, const float* ys, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (phases + i, pdCosSSE (_mm_loadu_ps (phases + i), _mm_loadu_ps (xs + i), _mm_loadu_ps (ys + i)));
    // The up to three samples left over go through std::cos instead of the parabola, so their
    // values differ very slightly from those of the vector loop. At four times oversampling the
    // count is a multiple of four and this loop does not run.
    for (; i < n; ++i)
        processSample (phases + i, xs[i], ys[i]);
}

//==============================================================================
Vantor_Synth_PdOscEngine::Vantor_Synth_PdOscEngine (OscData& o, int voice) : oscData (o), voiceNumber (voice)
{
    // A breakpoint at (0.5, 0.5) lies on the diagonal, so the bend leaves the phase as it is and
    // the wave starts as a plain cosine.
    for (int k = 0; k < numOscs; ++k)
    {
        snapTo (xSmoother[(size_t) k], 0.5f);
        snapTo (ySmoother[(size_t) k], 0.5f);
    }
}

Vantor_Synth_PdOscEngine::~Vantor_Synth_PdOscEngine() = default;

void Vantor_Synth_PdOscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The comparison is written so that a NaN rate fails it as well and falls back to 44100.
    spec.sampleRate = newSpec.sampleRate >= 1000.0 ? newSpec.sampleRate : 44100.0;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    // Four times oversampling in two stages up to 480 kHz, twice in one stage above that. At 48
    // kHz the oscillators run at 192 kHz.
    const int order = spec.sampleRate <= 480000.0 ? 2 : 1;
    factor = 1 << order;
    invFactor = 1.0f / (float) factor;
    const auto maxBlock = (size_t) spec.maximumBlockSize;
    const auto maxUp = maxBlock * (size_t) factor;

    // Stage s runs at 2^s times the host rate and takes blocks 2^s times as long.
    numStages = order;
    const auto prepareChain = [this, maxBlock] (OversamplerChain& chain)
    {
        for (int st = 0; st < numStages; ++st)
            chain[(size_t) st].prepare (1, (int) maxBlock << st, st);
    };

    for (auto& chain : oversamplers)
        prepareChain (chain);
    prepareChain (lfoOversampler);
    oversamplersReady = true;

    // Working memory for the largest block. The two work channels hold the x and y ramps at the
    // oversampled rate and are shared, because the oscillators are shaped one after the other.
    // Increments and gains get two channels per oscillator, because both sets are filled before
    // either oscillator is rendered. This allocates, so it belongs off the audio thread.
    work = juce::dsp::AudioBlock<float> (workMemory, 2, maxUp, 16);
    work.clear();
    incScratch = juce::dsp::AudioBlock<float> (incMemory, 2 * numOscs, maxUp, 16);
    incScratch.clear();
    gainStash = juce::dsp::AudioBlock<float> (gainMemory, 2 * numOscs, maxBlock, 16);
    gainStash.clear();

    gainPair.allocate (maxBlock);

    // The phasors compute increments per host sample and scale them down by the factor; glides
    // are stretched by the factor. Their lane-0 vibrato counts oversampled samples, so its delay,
    // fade and depth ramp are timed at the oversampled rate.
    const juce::dsp::ProcessSpec upSpec { spec.sampleRate * factor, (juce::uint32) maxUp, 1 };

    for (auto& p : phasors)
    {
        p.prepare (spec);
        p.setOverSampFactor ((float) factor);
        p.getVibrator (0).prepare (upSpec);
        // The depth ramp is 50 ms counted in oversampled samples: 9600 of them at 192 kHz.
        p.getVibrator (0).snapDepth ((int) (0.05 * upSpec.sampleRate));
    }

    // The x and y ramps last 1.5 ms, counted in oversampled samples because fillRamp steps them at
    // that rate: 4 * 0.0015 * 48000 = 288.
    rampLength = (int) std::floor ((double) factor * 0.0015 * spec.sampleRate);

    for (int k = 0; k < numOscs; ++k)
    {
        for (auto* s : { &xSmoother[(size_t) k], &ySmoother[(size_t) k] })
        {
            s->reset (rampLength);
            // Any ramp in progress ends at its target, since its remaining steps were counted for
            // the old rate.
            snapTo (*s, s->getTargetValue());
        }
    }
}

void Vantor_Synth_PdOscEngine::setScratchBlocks (juce::dsp::AudioBlock<float> level, juce::dsp::AudioBlock<float> pan) noexcept
{
    gainPair.adopt (level, pan, (size_t) spec.maximumBlockSize);
}

//==============================================================================
void Vantor_Synth_PdOscEngine::startNote (SynthGlobalData& globalData, float note, float glideOrigin, float velocity,
                                          double ratio, int) noexcept
{
    // Makes prepareXY jump to the new note's shape instead of sliding from the previous one;
    // finishOsc12 lowers the flag. The zeroed countdowns let the display values go out with the
    // first rendered block.
    newNote = true;
    displayCountdown.fill (0);
    tuningRatio = ratio;

    for (int k = 0; k < numOscs; ++k)
    {
        auto& p = phasors[(size_t) k];
        p.startNote (oscData, globalData, note, glideOrigin, velocity, ratio, k);
        p.getVibrator (0).setNewNote();     // whatever section the model names right now

        const float phpos = oscData.oscUnits[(size_t) k].synth_oscN_phpos;
        // A position of zero or more is a fixed start phase, held just below 1. A negative one
        // asks for a free start, drawn between 0.01 and 0.99.
        lanePhases[(size_t) k][0] = phpos >= 0.0f ? juce::jlimit (0.0f, 0.999999f, phpos)
                                                  : 0.01f + 0.98f * random.nextFloat();
        laneIncs[(size_t) k][0] = 1.0e-4f;
    }
}

void Vantor_Synth_PdOscEngine::startNoteChange (SynthGlobalData&, float note, float glideOrigin, float,
                                                double ratio, int) noexcept
{
    tuningRatio = ratio;
    // Phases, increments and shape ramps are left alone and newNote is not raised, so a legato
    // change keeps the waveform running without a jump.
    for (auto& p : phasors)
        p.startNoteChange (note, glideOrigin, ratio);
}

bool Vantor_Synth_PdOscEngine::prepareVolPan (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& level,
                                              juce::dsp::AudioBlock<float>& pan, juce::dsp::AudioBlock<float>& modB,
                                              SynthGlobalData& globalData, int numSamples, int index) noexcept
{
    // beginOsc12 takes a false result as nothing to render and clears that oscillator's output.
    return Vantor_Synth_OscEngine::fillGainCurves (*tables, *scurve, modA, level, pan, modB, globalData,
                                                   numSamples, index, 1.0f);
}

//==============================================================================
void Vantor_Synth_PdOscEngine::prepareXY (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                          SynthGlobalData& globalData, int numSamples, int osc) noexcept
{
    // The unit index is clamped because it selects the model's unit as well as this engine's
    // smoothers and countdown.
    const int k = juce::jlimit (0, numOscs - 1, osc);
    auto& r = oscData.oscUnits[(size_t) k];

    // Out-of-range values from outside (state, automation) are held to the controls' ranges too.
    const float x = juce::jlimit (1.0e-6f, 0.999999f, modulatedRaw (r.synth_pdosc_xN, *scurve, modA, modB, numSamples, 1.0f, 0.5f));
    const float y = juce::jlimit (0.001f, 0.999f, modulatedRaw (r.synth_pdosc_yN, *scurve, modA, modB, numSamples, 1.0f, 0.5f));
    // The range control spans 1 to 5, so its modulation is scaled by 4 and a full-size signal can
    // cross the whole span.
    const float range = juce::jlimit (1.0f, 5.0f, modulatedRaw (r.synth_pdoscN_yrange, *scurve, modA, modB, numSamples, 4.0f, 1.0f));

    if (--displayCountdown[(size_t) k] <= 0)
    {
        displayCountdown[(size_t) k] = displayInterval;

        // Several voices share the one set of display values, so only the current voice writes
        // them. The change flag is raised after the values, and only when one of them differs,
        // which spares needless redraws.
        if (voiceNumber == globalData.currentVoiceIndex
            && (r.pdDispX != x || r.pdDispY != y || r.pdDispYRange != range))
        {
            r.pdDispX = x;
            r.pdDispY = y;
            r.pdDispYRange = range;
            oscData.pdDispChanged = true;
        }
    }

    // Squeezes 0..1 into 0.018..0.982 with 0.5 staying at 0.5. This keeps both divisors of the
    // bend, x and 1 - x, well away from zero and limits how steep either line can get.
    const float xTarget = 0.964f * x + 0.018f;
    // May exceed 1, up to 0.999 * 5 = 4.995. With y = 0.5 and a range of 3 the phase climbs to 1.5
    // cycles at the breakpoint, then runs back half a cycle to 1.
    const float yTarget = y * range;
    auto& xs = xSmoother[(size_t) k];
    auto& ys = ySmoother[(size_t) k];

    if (newNote || rampLength < 1)
    {
        snapTo (xs, xTarget);
        snapTo (ys, yTarget);
    }
    else
    {
        xs.setTargetValue (xTarget);
        ys.setTargetValue (yTarget);
    }
}


//==============================================================================
void Vantor_Synth_PdOscEngine::processOsc12 (juce::dsp::AudioBlock<float>& out1, juce::dsp::AudioBlock<float>& out2,
                                             juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>& scratch,
                                             juce::dsp::AudioBlock<float>& width, juce::dsp::AudioBlock<float>& modA,
                                             juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>& shared,
                                             juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                             SynthGlobalData& globalData, float glideAmount, int startSample,
                                             int numSamples) noexcept
{
    // One lane per oscillator at most; beginOsc12 fills them from the front and returns how many
    // are in use.
    std::array<ZuOscPhasor::PhaseLane, numOscs> lanes;
    const int numLanes = beginOsc12 (out1, out2, phase, scratch, width, modA, modB, shared, lfo, vibratoPhasor,
                                     globalData, glideAmount, startSample, numSamples, lanes.data());
    ZuOscPhasor::accumulateLanes (lanes.data(), numLanes);
    finishOsc12 (modA, modB, globalData);
}

int Vantor_Synth_PdOscEngine::beginOsc12 (juce::dsp::AudioBlock<float>& out1, juce::dsp::AudioBlock<float>& out2,
                                          juce::dsp::AudioBlock<float>& phase, juce::dsp::AudioBlock<float>&,
                                          juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>& modA,
                                          juce::dsp::AudioBlock<float>& modB, juce::dsp::AudioBlock<float>&,
                                          juce::dsp::AudioBlock<float>& lfo, ZuSsePhasor<float>& vibratoPhasor,
                                          SynthGlobalData& globalData, float glideAmount, int startSample,
                                          int numSamples, ZuOscPhasor::PhaseLane* lanes) noexcept
{
    // Cleared first, so that an early return leaves a sample count of zero and the matching
    // finishOsc12 does nothing.
    pending = {};
    const auto start = (size_t) juce::jmax (0, startSample);
    std::array<juce::dsp::AudioBlock<float>*, numOscs> given { &out1, &out2 };
    auto& outs = pending.outs;

    // Never write past any block the voice handed over, nor past the prepared size.
    int n = std::min ({ numSamples, (int) spec.maximumBlockSize, (int) gainPair.level.getNumSamples(),
                        (int) phase.getNumSamples(), (int) lfo.getNumSamples() });

    for (size_t k = 0; k < outs.size(); ++k)
    {
        auto& b = *given[k];
        // An output that is not stereo, or that ends before the start sample, becomes an empty
        // block. That brings n to 0 and silences both oscillators, since they share one block
        // length.
        outs[k] = b.getNumChannels() >= 2 && start < b.getNumSamples() ? b.getSubBlock (start) : juce::dsp::AudioBlock<float>();
        n = juce::jmin (n, (int) outs[k].getNumSamples());
    }

    const bool usable = n > 0 && phase.getNumChannels() >= 1 && lfo.getNumChannels() >= 1 && oversamplersReady;

    // First engine of the section: the vibrato LFO is rendered every block, before its
    // oversampled copy is taken, so PD 2 vibrates even while PD 1 is off or silent.
    if (usable)
        Vantor_Synth_OscEngine::renderVibratoLfo (*tables, lfo, vibratoPhasor, globalData, n);

    if (! usable)
    {
        // Clears the requested length, not n, which may be zero here. newNote stays raised, so the
        // next usable block still snaps the shape.
        for (auto& o : outs)
            if (o.getNumChannels() > 0)
                o.getSubBlock (0, (size_t) juce::jmin (juce::jmax (0, numSamples), (int) o.getNumSamples())).clear();
        return 0;
    }

    // Both oscillators read the same vibrato, so it is upsampled once per block. Each stage
    // doubles the length: 128 host samples become 256, then 512. It runs even when both
    // oscillators are off, which keeps the filter states continuous.
    const float* lfoIn = lfo.getChannelPointer (0);
    auto lfoUp = lfoOversampler[0].processSamplesUp (&lfoIn, n);
    for (int st = 1; st < numStages; ++st)
    {
        const float* lower = lfoUp.getChannelPointer (0);
        lfoUp = lfoOversampler[(size_t) st].processSamplesUp (&lower, n << st);
    }

    // Every sounding oscillator gets its gain curves and increments here; the caller advances
    // their phases (side by side with other lanes, each exactly as it would alone), and
    // finishOsc12 shapes each and brings it down in turn.
    int numLanes = 0;

    for (int k = 0; k < numOscs; ++k)
    {
        auto& o = outs[(size_t) k];
        auto dest = o.getSubBlock (0, (size_t) juce::jmin (juce::jmax (0, numSamples), (int) o.getNumSamples()));
        const bool on = oscData.oscUnits[(size_t) k].synth_oscN_onoff;
        // The gains go into the oscillator's own pair of stash channels, where they wait until
        // renderOsc multiplies them in; the pan block is scratch that both oscillators reuse.
        auto gains = gainStash.getSubsetChannelBlock (2 * (size_t) k, 2);

        if (! on || ! prepareVolPan (modA, gains, gainPair.pan, modB, globalData, n, k))
        {
            // No lane is handed out for a silent oscillator, so its phase stands still until it
            // sounds again.
            dest.clear();
            continue;
        }

        phase.getSingleChannelBlock (0).getSubBlock (0, (size_t) n).clear();
        pending.sounding[(size_t) k] = true;
        const auto lane = prepareIncrements (k, modA, modB, lfoUp, globalData, glideAmount, n);
        if (lane.numSamples > 0)
            lanes[numLanes++] = lane;
    }

    pending.n = n;
    // The requested length is kept beside the rendered one so that finishOsc12 can clear the
    // samples between them.
    pending.numSamples = numSamples;
    return numLanes;
}

void Vantor_Synth_PdOscEngine::finishOsc12 (juce::dsp::AudioBlock<float>& modA, juce::dsp::AudioBlock<float>& modB,
                                            SynthGlobalData& globalData) noexcept
{
    // Zero means that beginOsc12 could not render or that the block has already been finished, so
    // a second call has no effect.
    const int n = pending.n;
    if (n <= 0)
        return;

    for (int k = 0; k < numOscs; ++k)
    {
        if (! pending.sounding[(size_t) k])
            continue;

        auto& o = pending.outs[(size_t) k];
        auto dest = o.getSubBlock (0, (size_t) juce::jmin (juce::jmax (0, pending.numSamples), (int) o.getNumSamples()));
        renderOsc (k, o, modA, modB, globalData, n);

        // When a buffer or the prepared size cut the block short, the rest of the requested range
        // would otherwise keep its old contents.
        if (n < (int) dest.getNumSamples())
            dest.getSubBlock ((size_t) n).clear();
    }

    pending = {};
    newNote = false;
}

ZuOscPhasor::PhaseLane Vantor_Synth_PdOscEngine::prepareIncrements (int k, juce::dsp::AudioBlock<float>& modA,
                                                                   juce::dsp::AudioBlock<float>& modB,
                                                                   juce::dsp::AudioBlock<float>& lfoUp,
                                                                   SynthGlobalData& globalData, float glideAmount,
                                                                   int n) noexcept
{
    // The top stage's buffer is the oversampled work block: the phases are written there and
    // only the way down filters (nothing goes up, so the upward states stay silent as they
    // would with a silent input).
    const int up = n * factor;
    // The argument counts the samples going into the top stage, and the block returned holds twice
    // as many: for n = 128 and two stages, 256 in and 512 out, which equals n * factor.
    auto upBlock = oversamplers[(size_t) k][(size_t) (numStages - 1)].getUpsampledBlock (n << (numStages - 1));
    if ((int) upBlock.getNumSamples() < up)
        return {};

    auto shared = incScratch.getSubsetChannelBlock (2 * (size_t) k, 2).getSubBlock (0, (size_t) up);
    auto lfoView = lfoUp.getSubBlock (0, (size_t) juce::jmin (up, (int) lfoUp.getNumSamples()));

    auto& p = phasors[(size_t) k];
    p.setTuningRatio (tuningRatio);
    const int count = p.increments3 (modA, modB, shared, lfoView, laneIncs[(size_t) k], oscData, globalData,
                                     glideAmount, invFactor, up, k, false, true);
    // The lane holds pointers, not copies: where the phases go, the increments to add, the running
    // phase kept from block to block, and the sample count. All of them must stay valid until
    // accumulateLanes has run.
    return { upBlock.getChannelPointer (0), shared.getChannelPointer (0), lanePhases[(size_t) k].data(), count };
}

void Vantor_Synth_PdOscEngine::renderOsc (int k, juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& modA,
                                          juce::dsp::AudioBlock<float>& modB, SynthGlobalData& globalData, int n) noexcept
{
    auto& chain = oversamplers[(size_t) k];
    const int up = n * factor;
    // The same buffer that prepareIncrements put in the lane, now filled with phases. Using this
    // chain for anything else in between would overwrite them.
    auto upBlock = chain[(size_t) (numStages - 1)].getUpsampledBlock (n << (numStages - 1));
    if ((int) upBlock.getNumSamples() < up)
    {
        out.getSubBlock (0, (size_t) n).clear();
        return;
    }

    // Sets only the targets; the fillRamp calls below then move towards them sample by sample,
    // which avoids steps at block edges.
    prepareXY (modA, modB, globalData, n, k);
    float* xs = work.getChannelPointer (0);
    float* ys = work.getChannelPointer (1);
    auto& xSmooth = xSmoother[(size_t) k];
    auto& ySmooth = ySmoother[(size_t) k];
    vantor::oscedges::fillRamp (xSmooth, xs, up, xSmooth.getTargetValue());
    vantor::oscedges::fillRamp (ySmooth, ys, up, ySmooth.getTargetValue());

    PolyPd::processBlock (upBlock.getChannelPointer (0), xs, ys, up);

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);
    // Each pass filters one stage down into the buffer of the stage below, from 512 to 256 samples
    // for n = 128; stage 0 then writes the 128 host samples straight into the left channel. With a
    // single stage the loop is skipped.
    for (int st = numStages - 1; st > 0; --st)
    {
        auto lower = chain[(size_t) (st - 1)].getUpsampledBlock (n << (st - 1));
        chain[(size_t) st].processSamplesDown (lower);
    }
    auto leftBlock = out.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);
    chain[0].processSamplesDown (leftBlock);

    // The signal is mono up to here and must be copied before the left gain is applied, or the
    // right channel would carry both gains.
    juce::FloatVectorOperations::copy (right, left, n);
    juce::FloatVectorOperations::multiply (left, gainStash.getChannelPointer (2 * (size_t) k), n);
    juce::FloatVectorOperations::multiply (right, gainStash.getChannelPointer (2 * (size_t) k + 1), n);
    juce::FloatVectorOperations::multiply (left, outputGain, n);
    juce::FloatVectorOperations::multiply (right, outputGain, n);
}
