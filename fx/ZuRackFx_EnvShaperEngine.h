#pragma once

#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxEnvShaperData.h"

/** Envelope shaper, audio-effect type 31: a transient shaper. Four peak followers run on the
    sum of the channels; the difference of a fast and a slow attack follower gives the attack
    term, that of a slow and a fast release follower the sustain term. Their sum, a level in
    signal units, scales a lightly low-passed copy of each channel that is added to it. A fixed
    gain of 1.1 and the dry/wet mix follow. Attack and sustain at 0.5 are neutral. The follower
    coefficients are per sample, so their times scale inversely with the sample rate. */
class ZuRackFx_EnvShaperEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_EnvShaperEngine (FxEnvShaperData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Followers and low-pass states to 0. */
    void reset() override;

    /** Coefficients of the attack pair (a1, a2) and of the sustain pair (r3, r4). */
    float getA1() const noexcept    { return a1; }
    float getA2() const noexcept    { return a2; }
    float getR3() const noexcept    { return r3; }
    float getR4() const noexcept    { return r4; }

    static constexpr float outputGain = 1.1f;   // fixed gain after shaping

private:
    void initialState() noexcept;
    void initialize() noexcept;
    void calcAtkCoef() noexcept;
    void calcSusCoef() noexcept;
    void updateParams (bool& wetNotFull, int numSamples) noexcept;
    void processEnvs (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;
    void body (juce::dsp::AudioBlock<float>& block) noexcept;
    static float pow10 (float exponent) noexcept  { return std::exp (2.3025851f * exponent); }

    FxEnvShaperData& data;

    float f1 = 0.0f, f2 = 0.0f, f3 = 0.0f, f4 = 0.0f;   // followers: attack pair, sustain pair
    float lpState[2] {};                                // low-passed copies of left and right
    float a1 = 0.0f, a2 = 0.0f;                         // attack coefficients of F1, F2
    float r = 0.0f;                                     // release of F1 and F2
    float a = 0.0f;                                     // attack of F3 and F4
    float r3 = 0.0f, r4 = 0.0f;                         // release coefficients of F3, F4
    float neutralAttack = 0.0f, neutralRelease = 0.0f;
    float lpIn = 0.0f, lpPrev = 0.0f;                   // low-pass: input and previous-output weights

    Smoother attackSmoother, sustainSmoother, drySmoother, wetSmoother;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_EnvShaperEngine)
};
