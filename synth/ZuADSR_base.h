#pragma once

#include "dsp/Scurve.h"
#include <juce_dsp/juce_dsp.h>
#include <bit>
#include <cstdint>

class EnvData;

/** One exponential ADSR of the target-ratio kind. Each stage moves by a one-pole step
    towards a target that lies beyond the stage's end point; how far beyond (the target
    ratio) sets the curve: a large ratio is nearly straight, a small one strongly bent.

    The envelope keeps its coefficients; its level and stage belong to the owner and are
    passed in by reference, so the owner can read them between blocks. Stage numbers:
    0 idle, 1 attack, 2 decay, 3 sustain, 4 release. Audio thread only; no allocation. */
class ZuADSR_base
{
public:
    static constexpr float minTimeSeconds = 0.0005f;   // stage time at a normalised time of 0
    static constexpr float maxTimeSeconds = 20.0f;     // stage time at a normalised time of 1

    explicit ZuADSR_base (int envIndex);

    /** Sets the quick-release speed for the sample rate (rates below 8 kHz count as 8 kHz). */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Opens the gate: any quick release stops. */
    void gate (int) noexcept                           { quickReleaseActive = false; }
    /** Starts a straight 50 ms fall from `level` when the envelope runs; the stage becomes
        release in every case, so an idle envelope ends at its next sample. */
    void quickRelease (int& stage, float level) noexcept;

    void setAttackRate (float samples) noexcept;
    void setDecayRate (float samples) noexcept;
    void setReleaseRate (float samples) noexcept;
    void setSustainLevel (float level) noexcept;
    void setTargetRatioA (float ratio) noexcept;
    void setTargetRatioDR (float ratio) noexcept;
    void reset() noexcept {}

    /** Renders numSamples samples into channel 0 of `out` from startSample: re-reads the
        envelope's times and sustain (with their modulation, one value per block) from
        `envData`, then runs the stage machine, or the quick release while one is active. */
    void processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& modBlock,
                       juce::dsp::AudioBlock<float>& sourceRow, EnvData& envData, float& level, int& stage,
                       int startSample, int numSamples, float sampleRate) noexcept;

    /** Advances one sample and returns the new level. */
    float getNextSample (float& level, int& stage) noexcept;

    /** One-pole coefficient that covers a stage of `rate` samples with target ratio `ratio`. */
    static float calcCoef (float rate, float ratio) noexcept;
    /** Target ratio of a shape 0..1 (0 nearly straight, towards 1 strongly bent). */
    static float shapeToTargetRatio (float shape) noexcept;
    /** Stage time in seconds of a normalised time 0..1 (0.5 ms to 20 s, exponential). */
    static float normalisedToSeconds (float x) noexcept;

    bool quickReleaseActive = false;    // a quick release overrides the stage machine
    float quickReleaseScale = 1000.0f;  // level fraction lost per sample: 20 / rate
    float releaseSeconds = 0.0f;        // release time of the last block, seconds
    const int envIndex;                 // EnvData record read, 0..3

    float attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;     // stage lengths, samples
    float quickReleaseStep = 0.0f;      // level decrement per sample during a quick release
    float attackCoef = 0.0f, decayCoef = 0.0f, releaseCoef = 0.0f;
    float sustainLevel = 1.0f;          // 0..1
    float targetRatioA = 0.3f, targetRatioDR = 0.3f;
    float attackBase = 1.3f, decayBase = 0.7f, releaseBase = -0.3f;

private:
    /** The last arguments and result of a pure function: a stage time or coefficient that
        holds still from block to block is not worked out again (same bits in, same bits out). */
    struct Memo
    {
        bool valid = false;
        std::uint32_t a = 0, b = 0;
        float result = 0.0f;

        template <typename Function>
        float operator() (float x, float y, Function&& f) noexcept
        {
            const auto bx = std::bit_cast<std::uint32_t> (x), by = std::bit_cast<std::uint32_t> (y);
            if (! valid || bx != a || by != b)
            {
                result = f (x, y);
                a = bx;
                b = by;
                valid = true;
            }
            return result;
        }
    };

    Memo attackCoefMemo, decayCoefMemo, releaseCoefMemo;
    Memo attackTimeMemo, decayTimeMemo, releaseTimeMemo;
    juce::SharedResourcePointer<Scurve> scurve;
};
