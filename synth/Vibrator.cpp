/*
 * Bends a block of phase increments by an LFO scaled with a smoothed depth and a per-note fade-in.
 * processBlock drives it all: it runs down a pending delay, calls updateParams to arm a new note
 * and retarget the depth ramp, then builds the ratios and multiplies the increments by them.
 * Countdown, ramp and fade persist between blocks, so blocks must come in playing order.
 * mayReadLfo changes no state; it predicts whether the next block needs an LFO and so must mirror
 * the depth calculation in updateParams.
 */
#include "synth/Vibrator.h"

#include "model/SynthGlobalData.h"
#include "synth/ZuModSig.h"

#include <cmath>

namespace
{
// Null marks a slot outside 0..3; both callers treat it as depth 0.
const SynthGlobalData::ModTarget* depthTargetOf (const SynthGlobalData& g, int slot) noexcept
{
    switch (slot)
    {
        case 0: return &g.synth_vib_osc1dep;
        case 1: return &g.synth_vib_osc2dep;
        case 2: return &g.synth_vib_osc3dep;
        case 3: return &g.synth_vib_osc4dep;
        default: return nullptr;
    }
}

// The parameter's value plus its modulation (when a slot is active), limited to floor..1.
template <typename T>
T modulated (const SynthGlobalData::ModTarget& p, const Scurve& curve, juce::dsp::AudioBlock<T>& a,
             juce::dsp::AudioBlock<T>& b, int numSamples, T floor) noexcept
{
    T v = p.value;

    // Index -1 asks getModSig for one value per block. Block a supplies the signal sources and
    // block b the constant ones.
    if (p.modActive)
        v += getModSig<T> (a, b, p.modsrc[0], curve.calcModDep (p.moddep[0]),
                           p.modsrc[1], curve.calcModDep (p.moddep[1]), numSamples, -1);

    // jlimit would let a NaN through, and it would then stick in the ramp state, so a non-finite
    // sum drops to the floor first.
    return juce::jlimit (floor, T (1), std::isfinite (v) ? v : floor);
}
} // namespace

template <typename T>
Vibrator<T>::Vibrator()
    : depthCurve ([] (T x) { return x * x * std::sqrt (x); }, T (0), T (1), 128)
{
}

template <typename T>
Vibrator<T>::~Vibrator() = default;

// Ends a running ramp on its target. The length stored here applies from the next target change
// on; 0 or less makes updateParams jump instead of ramp.
template <typename T>
void Vibrator<T>::snapDepth (int rampLengthSamples) noexcept
{
    depthCurrent = depthTarget;
    depthSamplesLeft = 0;
    depthStep = T (0);
    depthRampLength = rampLengthSamples;
}

template <typename T>
void Vibrator<T>::updateParams (juce::dsp::AudioBlock<T>&, juce::dsp::AudioBlock<T>& modBlockA,
                                juce::dsp::AudioBlock<T>& modBlockB, SynthGlobalData& globalData, int slot,
                                int numSamples, T timeScale, T, bool) noexcept
{
    const auto sampleRate = (T) spec.sampleRate;

    if (newNote)
    {
        newNote = false;

        // The sixth power gives short times most of the range: d = 0.5 gives 10 x 0.015625 = 0.156
        // s, or 6891 samples at 44.1 kHz.
        const T d = modulated (globalData.synth_vib_delay, *scurve, modBlockA, modBlockB, numSamples, T (1e-8));
        delayCountdown = d > T (1e-4) ? (int) std::lround (timeScale * sampleRate * T (10) * std::pow (d, T (6))) : 0;

        const T f = modulated (globalData.synth_vib_fade, *scurve, modBlockA, modBlockB, numSamples, T (0.0015));
        fadeLength = (int) (T (10) * timeScale * std::pow (f, T (6)) * sampleRate);

        // A small f truncates to 0 samples. The test keeps the step from dividing by zero and
        // starts such a note at full depth.
        if (fadeLength > 0)
        {
            fadeCurrent = T (0);
            fadeTarget = T (1);
            fadeSamplesLeft = fadeLength;
            fadeStep = T (1) / (T) fadeLength;
        }
        else
        {
            fadeCurrent = fadeTarget = T (1);
            fadeSamplesLeft = 0;
        }
    }

    const auto* depthParam = depthTargetOf (globalData, slot);
    const T v = depthParam != nullptr ? modulated (*depthParam, *scurve, modBlockA, modBlockB, numSamples, T (1e-8)) : T (0);
    const T t = T (0.15) * depthCurve (v);

    // An unchanged target must not restart the ramp, or it would never arrive. A changed one
    // starts a full-length ramp from wherever the depth stands now, so there is no jump.
    if (t != depthTarget)
    {
        depthTarget = t;

        if (depthRampLength <= 0)
        {
            depthCurrent = t;
            depthSamplesLeft = 0;
        }
        else
        {
            depthSamplesLeft = depthRampLength;
            depthStep = (t - depthCurrent) / (T) depthRampLength;
        }
    }
}

template <typename T>
bool Vibrator<T>::mayReadLfo (const SynthGlobalData& globalData, int slot) const noexcept
{
    constexpr T audibleFloor = T (0.001);   // processBlock leaves the increments alone at or below it

    if (depthSamplesLeft > 0 || depthTarget > audibleFloor)
        return true;

    // The depth target updateParams would take, as it computes it.
    const auto* depthParam = depthTargetOf (globalData, slot);
    if (depthParam == nullptr)
        return depthTarget != T (0);
    if (depthParam->modActive)
        return true;

    // Keep this the same calculation as modulated and updateParams: the exact comparison relies on
    // both giving identical values.
    const T v = depthParam->value;
    return T (0.15) * depthCurve (juce::jlimit (T (1e-8), T (1), std::isfinite (v) ? v : T (1e-8))) != depthTarget;
}

template <typename T>
void Vibrator<T>::processBlock (juce::dsp::AudioBlock<T>& incBlock, juce::dsp::AudioBlock<T>& ratioBlock,
                                juce::dsp::AudioBlock<T>& lfoBlock, juce::dsp::AudioBlock<T>& modBlockA,
                                juce::dsp::AudioBlock<T>& modBlockB, SynthGlobalData& globalData, int slot,
                                T, T) noexcept
{
    const int n = (int) incBlock.getNumSamples();

    // While the delay counts down the pitch is left alone. The countdown a new note arms is
    // counted from that note's first block, so no block of vibrato slips out before it.
    const auto holdForDelay = [&]() noexcept
    {
        if (delayCountdown <= 0)
            return false;

        // The delay ends on block boundaries: with 1000 samples and blocks of 256 it goes 744,
        // 488, 232, -24, and the fourth block gets vibrato from its first sample.
        delayCountdown -= n;

        if (delayCountdown <= 0)
            return false;

        ratioBlock.fill (T (1));
        return true;
    };

    if (holdForDelay())
        return;

    // Read before updateParams, which clears the flag. Only a delay armed in this very block needs
    // the second hold; a running one was already counted above.
    const bool arming = newNote;
    updateParams (ratioBlock, modBlockA, modBlockB, globalData, slot, n, T (1), T (1), false);

    if (arming && holdForDelay())
        return;

    // Leaves before the ramps are stepped, so a fade waits while the depth rests this low.
    if (depthSamplesLeft <= 0 && depthTarget <= T (0.001))
        return;

    const int channels = (int) juce::jmin (ratioBlock.getNumChannels(), lfoBlock.getNumChannels(), incBlock.getNumChannels());
    const int m = (int) juce::jmin ((size_t) n, ratioBlock.getNumSamples(), lfoBlock.getNumSamples());

    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::copy (ratioBlock.getChannelPointer ((size_t) c), lfoBlock.getChannelPointer ((size_t) c), m);

    // Depth and fade ramps advance once per sample; every channel sees the same ramp values.
    const int depthLeftAtStart = depthSamplesLeft;
    const T depthAtStart = depthCurrent;
    const int fadeLeftAtStart = fadeSamplesLeft;
    const T fadeAtStart = fadeCurrent;

    // Each channel rewinds the ramps to the block's start; the last one leaves them advanced by m
    // samples for the next block.
    for (int c = 0; c < channels; ++c)
    {
        auto* r = ratioBlock.getChannelPointer ((size_t) c);
        depthSamplesLeft = depthLeftAtStart;
        depthCurrent = depthAtStart;
        fadeSamplesLeft = fadeLeftAtStart;
        fadeCurrent = fadeAtStart;

        if (depthSamplesLeft > 0)
        {
            for (int i = 0; i < m; ++i)
            {
                if (depthSamplesLeft > 0)
                {
                    // The last step lands on the target itself, so rounding in the added steps
                    // does not remain.
                    if (--depthSamplesLeft == 0)
                        depthCurrent = depthTarget;
                    else
                        depthCurrent += depthStep;
                }

                r[i] *= depthCurrent;
            }
        }
        else
        {
            juce::FloatVectorOperations::multiply (r, depthTarget, m);
        }

        // Stops with the fade: its target is 1, so later samples need no gain.
        for (int i = 0; i < m && fadeSamplesLeft > 0; ++i)
        {
            if (--fadeSamplesLeft == 0)
                fadeCurrent = fadeTarget;
            else
                fadeCurrent += fadeStep;

            r[i] *= fadeCurrent;
        }

        // With LFO 1, depth 0.15 and fade 0.5 the ratio is 1.075; with LFO -1 it is 0.925.
        juce::FloatVectorOperations::add (r, T (1), m);
        juce::FloatVectorOperations::multiply (incBlock.getChannelPointer ((size_t) c), r, m);
    }
}

template class Vibrator<float>;
