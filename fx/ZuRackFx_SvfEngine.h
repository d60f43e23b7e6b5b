#pragma once

#include <array>
#include "dsp/Tables.h"
#include "fx/EnvFollower.h"
#include "fx/FxSvfData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 15: a stereo, resonant trapezoidal state-variable filter whose
    output morphs at equal power from low-pass through band-pass to high-pass. The band-pass
    integrator saturates softly, so the filter stays bounded at full resonance. The cutoff
    follows its parameter, two per-sample modulation slots and an envelope follower on the
    unit's own input. Display coefficients are requested through the model (see FxSvfData). */
class ZuRackFx_SvfEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_SvfEngine (FxSvfData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** Follower attack time in seconds for a normalised 0..1 value: 0.1 .. 100 ms. */
    static float attackSeconds (float x) noexcept;
    /** Follower release time in seconds for a normalised 0..1 value: 1 .. 600 ms. */
    static float releaseSeconds (float x) noexcept;

    float getMorph() const noexcept         { return typeMorph.getCurrentValue(); }   // 0 LP, 0.5 BP, 1 HP
    std::array<float, 3> getWeights() const noexcept { return { wLP, wBP, wHP }; }    // output mix
    float getCutoffHz (float c) const noexcept { return cutoffCurve.processSample (c); } // cutoff law, Hz
    float getTopCutoffHz() const noexcept   { return topCutoff; }                     // highest cutoff, Hz
    float getG() const noexcept             { return g; }                              // integrator gain
    const EnvFollower& getFollower() const noexcept { return envFollower; }

private:
    void initialize();
    void restoreInitialState() noexcept;
    void processChunk (juce::dsp::AudioBlock<float>& block) noexcept;
    void updateParams (juce::dsp::AudioBlock<float>& cutoffMod, int numSamples) noexcept;
    void processLoop (juce::dsp::AudioBlock<float>& block, const float* envelope, const float* cutoffMod,
                      int numChannels, int numSamples) noexcept;
    void updateCoefs (float c, float rs) noexcept;
    void calcFiltOutFactors (float morph) noexcept;
    void calcGuiCoefs() noexcept;

    FxSvfData& data;
    juce::SharedResourcePointer<Tables> curveTables;

    float cutoffParam = 0.5f;                   // model cutoff of this block, 0..1
    float invFs = 1.0f / 44100.0f, twoFs = 88200.0f, invTwoFs = 1.0f / 88200.0f;
    float h = 1.0f, g = 0.0f, R = 1.0f;         // filter coefficients
    std::array<float, 2> s1 {}, s2 {};          // integrator states per channel
    float wLP = 1.0f, wBP = 0.0f, wHP = 0.0f;   // output weights
    float cutoffSmoothed = 0.0f;                // smoothed normalised cutoff
    int coefCountdown = 0;                      // samples to the next coefficient update

    Smoother typeMorph, resoRamp, atkRamp, relRamp, envDepthRamp;
    EnvFollower envFollower;

    juce::dsp::LookupTableTransform<float> cutoffCurve;     // 0..1 -> 20 Hz .. top, exponential
    juce::dsp::LookupTableTransform<float> envDepthCurve;   // -1..1 -> 1.05 sign(x) |x|^1.3
    juce::dsp::LookupTableTransform<float> resoCurve;       // 0..1 -> 3x^3.8 - 2x^5.7
    double curveRate = 0.0;                     // sample rate the cutoff curve was built for
    float topCutoff = 22000.0f;                 // Hz

    float sentReso = 0.0f, sentCutoff = -1.0f;  // last display request
    int sentType = 0;
    float curReso = 0.0f, curCutoff = -1.0f;    // this block's values
    int curType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_SvfEngine)
};
