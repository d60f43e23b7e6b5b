#pragma once

#include <array>
#include "fx/BpUnit2.h"
#include "fx/FxFormantData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 16: a vowel filter. Three band-passes in parallel sit on the
    first three formants of one of five vowels in one of three voice characters; a vowel
    change glides their centres over a user-set time. Band levels follow the vowel; an output
    gain of +-12 dB and a linear dry/wet mix follow. */
class ZuRackFx_FormantEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_FormantEngine (FxFormantData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;

    /** Formant frequencies F1..F3 in Hz by vowel (0..4, A E I O U) and character (0..2). */
    static std::array<float, 3> formantsFor (int vowel, int character) noexcept;
    /** Band levels in dB by vowel. */
    static std::array<float, 3> bandLevelsDb (int vowel) noexcept;
    /** Vowel index 0..4 of a normalised (already modulated) vowel value. */
    static int vowelIndexFor (float x) noexcept;
    /** Output gain factor for a -1..1 gain value: -12 .. +12 dB. */
    static float outputGainFor (float x) noexcept;

    float getFormantHz (int band) const noexcept    { return formantHz[(size_t) band]; }          // target, Hz
    float getGlidedHz (int band) const noexcept     { return bandUnit[(size_t) band].getCentreHz(); } // now, Hz
    float getGlideSeconds() const noexcept          { return bandUnit[0].smoothTime; }
    float getBandLevel (int band) const noexcept    { return bandLevel[(size_t) band].getTargetValue(); } // linear
    float getOutGain() const noexcept               { return outGain.getTargetValue(); }           // linear
    float getWetLevel() const noexcept              { return wetLevel.getTargetValue(); }
    float getDryLevel() const noexcept              { return dryLevel.getTargetValue(); }

private:
    void restoreInitialState() noexcept;
    void processChunk (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& dry) noexcept;
    void updateParams (int numSamples) noexcept;
    void processFormant (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;
    static void applyRamp (juce::dsp::AudioBlock<float>& block, Smoother& ramp) noexcept;

    FxFormantData& data;
    std::array<BpUnit2, 3> bandUnit;
    std::array<float, 3> formantHz {};          // centres the bands glide toward, Hz
    Smoother smoothRamp;                        // glide control 0..1
    std::array<Smoother, 3> bandLevel;          // linear band gains
    Smoother outGain, dryLevel, wetLevel;       // linear gains
    juce::HeapBlock<char> workStore;
    juce::dsp::AudioBlock<float> workBlock;     // 0-1 filter input, 2-3 one band's output

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FormantEngine)
};
