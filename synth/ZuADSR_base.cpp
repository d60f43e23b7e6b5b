/*
 * Renders an envelope by repeating level = level x coef + base, where each stage has its own coef
 * and base. processBlock first turns the parameters, with modulation, into stage lengths and the
 * sustain level through the setters, then runs either the quick release or the stage machine. The
 * setters keep coef and base in step with the target ratios, so change rates, ratios and sustain
 * through them and not through the fields. Level and stage are the caller's and must be handed
 * back unchanged for the next block to continue the curve.
 */
#include "synth/ZuADSR_base.h"

#include "model/EnvData.h"
#include "synth/ZuModSig.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float quickReleaseEndLevel = 0.0005f;    // a quick release ends below this level
constexpr float decayEndMargin = 0.00011f;         // decay hands over to sustain this close to it
constexpr float releaseEndLevel = 0.0002f;         // release ends at or below this level

/** Modulated normalised value of one stage parameter, limited to [1e-8, 1]. */
float modulated (float value, bool active, int src1, float dep1, int src2, float dep2, const Scurve& curve,
                 juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow, int numSamples) noexcept
{
    // An unmodulated value is returned as it is, without the limits applied below.
    if (! active)
        return value;

    // The clamps keep source numbers within the range getModSig knows; -1 asks for one value for
    // the block.
    const float m = getModSig (modBlock, sourceRow, std::clamp (src1, 0, 23), curve.calcModDep (dep1),
                               std::clamp (src2, 0, 23), curve.calcModDep (dep2), numSamples, -1);
    return std::clamp (value + m, 1.0e-8f, 1.0f);
}
} // namespace

ZuADSR_base::ZuADSR_base (int index) : envIndex (index) {}

void ZuADSR_base::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A step of level x 20 / rate reaches zero after rate / 20 samples, which is 50 ms. The lower
    // bound also keeps a rate of 0 from dividing by zero.
    quickReleaseScale = 20.0f / std::max ((float) spec.sampleRate, 8000.0f);
}

// The step is proportional to the starting level, so the fall takes equally long from any height:
// 0.6 at 48 kHz loses 0.00025 per sample and is gone after 2400. An idle envelope gets no quick
// release, as there is nothing to fade.
void ZuADSR_base::quickRelease (int& stage, float level) noexcept
{
    if (stage != 0)
    {
        quickReleaseActive = true;
        quickReleaseStep = level * quickReleaseScale;
    }

    stage = 4;
}

float ZuADSR_base::calcCoef (float rate, float ratio) noexcept
{
    if (rate <= 0.0f)
        return 0.0f;

    return std::exp (-std::log ((1.0f + ratio) / ratio) / rate);
}

void ZuADSR_base::setAttackRate (float r) noexcept
{
    attackRate = r;
    attackCoef = attackCoefMemo (r, targetRatioA, calcCoef);
    // The base makes 1 + ratio the point where the recursion would settle. That lies above 1, so
    // the attack crosses 1 in finite time.
    attackBase = (1.0f + targetRatioA) * (1.0f - attackCoef);
}

// Aims one ratio below the sustain level. The rate is the time for a fall from 1 to 0, so a higher
// sustain is reached sooner: 0.5 with ratio 0.3 takes about two thirds of it.
void ZuADSR_base::setDecayRate (float r) noexcept
{
    decayRate = r;
    decayCoef = decayCoefMemo (r, targetRatioDR, calcCoef);
    decayBase = (sustainLevel - targetRatioDR) * (1.0f - decayCoef);
}

// Aims below zero, so the level really reaches the end threshold instead of creeping towards it. A
// release from less than 1 ends before the full rate.
void ZuADSR_base::setReleaseRate (float r) noexcept
{
    releaseRate = r;
    releaseCoef = releaseCoefMemo (r, targetRatioDR, calcCoef);
    releaseBase = -targetRatioDR * (1.0f - releaseCoef);
}

void ZuADSR_base::setSustainLevel (float s) noexcept
{
    sustainLevel = s;
    // The decay target moves with the sustain level, but the coefficient depends only on rate and
    // ratio and can stay.
    decayBase = (s - targetRatioDR) * (1.0f - decayCoef);
}

void ZuADSR_base::setTargetRatioA (float x) noexcept
{
    // The lower bound keeps calcCoef from dividing by zero. Coefficient and base both depend on
    // the ratio, so the rate is set again.
    targetRatioA = std::max (x, 1.0e-8f);
    setAttackRate (attackRate);
}

void ZuADSR_base::setTargetRatioDR (float x) noexcept
{
    targetRatioDR = std::max (x, 1.0e-8f);
    setDecayRate (decayRate);
    setReleaseRate (releaseRate);
}

float ZuADSR_base::shapeToTargetRatio (float s) noexcept
{
    if (s == 1.0f)
        return 0.015135031f;

    // 4/4 Pade approximation of e^x with x = ln 20 x (1 - s): maps the shape onto a ratio
    // that spans about 2 (almost straight) down to 0.0001 (strongly bent).
    const double x = 2.995732273553991 * (1.0 - (double) s);
    const double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
    const double e = (1680.0 + 840.0 * x + 180.0 * x2 + 20.0 * x3 + x4)
                   / (1680.0 - 840.0 * x + 180.0 * x2 - 20.0 * x3 + x4);
    // The factor is 1/19, which brings e^x - 1 from 0..19 to 0..1. Shape 0 gives ratio 2; shape
    // 0.5 gives e = 4.472, then 0.1827, and a ratio of about 0.366.
    const float ratio = (float) ((e - 1.0) * 0.05263157894736842);
    return ratio * 1.9999f + 0.0001f;
}

float ZuADSR_base::normalisedToSeconds (float x) noexcept
{
    // (331^x - 1) / 330 spreads the range exponentially: 0.2 gives 0.13 s, 0.5 about 1 s.
    const double curve = (std::exp (5.802118375377063 * (double) x) - 1.0) * 0.0030303030303030303;
    return minTimeSeconds + (maxTimeSeconds - minTimeSeconds) * (float) curve;
}

// Each moving stage steps first and tests afterwards, so the sample that hands over already
// carries the exact end level. A stage number outside 0..4 leaves the level as it is.
float ZuADSR_base::getNextSample (float& level, int& stage) noexcept
{
    switch (stage)
    {
        case 0:
            level = 0.0f;
            break;

        case 1:
            level = level * attackCoef + attackBase;
            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = 2;
            }
            break;

        case 2:
            level = level * decayCoef + decayBase;
            // If the sustain level is raised above the falling level, this test holds at once and
            // the level jumps up to it.
            if (level - decayEndMargin <= sustainLevel)
            {
                level = sustainLevel;
                stage = 3;
            }
            break;

        case 3:
            level = sustainLevel;
            break;

        case 4:
            level = level * releaseCoef + releaseBase;
            if (level <= releaseEndLevel)
            {
                level = 0.0f;
                stage = 0;
            }
            break;

        default:
            break;
    }

    return level;
}

void ZuADSR_base::processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& modBlock,
                                juce::dsp::AudioBlock<float>& sourceRow, EnvData& envData, float& level, int& stage,
                                int startSample, int numSamples, float sampleRate) noexcept
{
    const auto& r = envData.envelopes[(size_t) juce::jlimit (0, EnvData::numEnvelopes - 1, envIndex)];
    const auto& curve = *scurve;

    setSustainLevel (modulated (r.sus, r.sus_modActive, r.sus_modsrc1, r.sus_moddep1, r.sus_modsrc2,
                                r.sus_moddep2, curve, modBlock, sourceRow, numSamples));

    // The memo passes two arguments, so the second is a fixed 0 that goes unused.
    const auto seconds = [] (float x, float) noexcept { return normalisedToSeconds (x); };

    releaseSeconds = releaseTimeMemo (modulated (r.rel, r.rel_modActive, r.rel_modsrc1, r.rel_moddep1,
                                                 r.rel_modsrc2, r.rel_moddep2, curve, modBlock, sourceRow, numSamples),
                                      0.0f, seconds);
    setReleaseRate (releaseSeconds * sampleRate);

    setDecayRate (decayTimeMemo (modulated (r.dec, r.dec_modActive, r.dec_modsrc1, r.dec_moddep1,
                                            r.dec_modsrc2, r.dec_moddep2, curve, modBlock, sourceRow, numSamples),
                                 0.0f, seconds)
                  * sampleRate);

    setAttackRate (attackTimeMemo (modulated (r.atk, r.atk_modActive, r.atk_modsrc1, r.atk_moddep1,
                                              r.atk_modsrc2, r.atk_moddep2, curve, modBlock, sourceRow, numSamples),
                                   0.0f, seconds)
                   * sampleRate);

    // Limits the range to what `out` can hold. The parameters above are refreshed even when
    // nothing is rendered.
    const int available = (int) out.getNumSamples() - startSample;
    const int n = std::min (numSamples, available);
    if (n <= 0 || out.getNumChannels() < 1)
        return;

    auto* dest = out.getChannelPointer (0) + startSample;

    // Takes precedence over the stage machine. The level may run below zero inside the block while
    // the output is held at 0; the end is tested once per block, and only then does the stage
    // become idle.
    if (quickReleaseActive)
    {
        for (int i = 0; i < n; ++i)
        {
            level -= quickReleaseStep;
            dest[i] = std::max (level, 0.0f);
        }

        if (level < quickReleaseEndLevel)
        {
            quickReleaseActive = false;
            stage = 0;
            level = 0.0f;
        }
        return;
    }

    // getNextSample's stage machine with each moving stage run as its own loop until it hands
    // over: the same steps and tests, without a call and a stage dispatch per sample.
    float l = level;
    int i = 0;

    while (i < n)
    {
        if (stage == 0 || stage == 3)
        {
            // Idle and sustain hold their level until the next block at the earliest, so the
            // rest of the block is one value.
            l = stage == 0 ? 0.0f : sustainLevel;
            std::fill (dest + i, dest + n, l);
            break;
        }

        if (stage == 1)
        {
            // Local copies, because a write through `dest` could change a float member as far as
            // the compiler knows, forcing a reload for each sample.
            const float coef = attackCoef, base = attackBase;
            for (; i < n; ++i)
            {
                l = l * coef + base;
                if (l >= 1.0f)
                {
                    l = 1.0f;
                    stage = 2;
                    // The break skips the loop's own increment, so i moves on here. Without it the
                    // next stage would overwrite the handover sample.
                    dest[i++] = l;
                    break;
                }
                dest[i] = l;
            }
        }
        else if (stage == 2)
        {
            const float coef = decayCoef, base = decayBase, sustain = sustainLevel;
            for (; i < n; ++i)
            {
                l = l * coef + base;
                if (l - decayEndMargin <= sustain)
                {
                    l = sustain;
                    stage = 3;
                    dest[i++] = l;
                    break;
                }
                dest[i] = l;
            }
        }
        else if (stage == 4)
        {
            const float coef = releaseCoef, base = releaseBase;
            for (; i < n; ++i)
            {
                l = l * coef + base;
                if (l <= releaseEndLevel)
                {
                    l = 0.0f;
                    stage = 0;
                    dest[i++] = l;
                    break;
                }
                dest[i] = l;
            }
        }
        else
        {
            // Unknown stages end up here: the level is repeated, and i still advances so the loop
            // finishes.
            dest[i++] = getNextSample (l, stage);
        }
    }

    // Hands the level back, so the next block continues from the last sample.
    level = l;
}
