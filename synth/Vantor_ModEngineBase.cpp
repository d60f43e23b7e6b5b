/*
 * Provides the timing and display helpers shared by the modulation engines: rate conversion,
 * retrigger delay and fade, host position tracking and the silence of a switched-off unit. FadeIn
 * keeps its state between blocks, so start arms the ramp at a note and later calls of apply carry
 * on where the previous one stopped.
 */
#include "synth/Vantor_ModEngineBase.h"

#include "dsp/VantorTables.h"
#include "dsp/ZuSsePhasor.h"
#include "model/SynthGlobalData.h"
#include <array>
#include <cmath>

Vantor_ModEngineBase::Vantor_ModEngineBase (int unit, int voice)
    : unitIndex (unit), voiceIndex (voice)
{
}

float Vantor_ModEngineBase::getSyncedLfoRate (float value, int type, float tempo) noexcept
{
    // Note lengths in seconds x BPM, 16 bars down to a sixty-fourth.
    static constexpr std::array<float, 11> lengths { 3840.0f, 1920.0f, 960.0f, 480.0f, 240.0f, 120.0f,
                                                     60.0f, 30.0f, 15.0f, 7.5f, 3.75f };

    // Range-check before the conversion to int, which a huge value would overflow.
    if (! (value >= 0.0f) || (double) value * 10.9 >= 11.0)
        return 1.0f;

    // The factor 10.9 lets value 1 reach the last index, 10. A value of 0.5 gives trunc (5.45) =
    // 5, and a straight length of 120 at 120 BPM is a period of 1 s, or 1 Hz.
    const auto index = (int) ((double) value * 10.9);
    const float factor = type == 1 ? 0.66666698f : (type == 2 ? 1.5f : 1.0f);
    const float safeTempo = (std::isfinite (tempo) && tempo > 0.0f) ? tempo : 10.0f;
    const float period = lengths[(size_t) index] / safeTempo * factor;
    return 1.0f / period;
}

int Vantor_ModEngineBase::retriggerDelaySamples (float amount, double sampleRate) noexcept
{
    const float d = juce::jlimit (0.0f, 1.0f, std::isfinite (amount) ? amount : 0.0f);
    if (d <= 0.0001f)
        return 0;

    // For d = 0.5 the sixth power is 0.015625, so the wait is 0.15625 s, or 7500 samples at 48
    // kHz.
    const double d2 = (double) d * d;
    return (int) std::round (10.0 * d2 * d2 * d2 * juce::jmax (0.0, sampleRate));
}

void Vantor_ModEngineBase::FadeIn::start (float amount, double sampleRate) noexcept
{
    // These zeros do not mute an unfaded note: with the counter at 0, apply returns before it
    // multiplies.
    gain = target = 0.0f;
    counter = 0;

    const float f = juce::jlimit (0.0f, 1.0f, std::isfinite (amount) ? amount : 0.0f);
    if (f <= 0.0001f)
        return;

    const float f2 = f * f;
    const auto n = (int) ((float) sampleRate * 10.0f * f2 * f2 * f2);

    if (n > 0)
    {
        counter = n;
        target = 1.0f;
        step = 1.0f / (float) n;
    }
    else
    {
        gain = target = 1.0f;
    }
}

void Vantor_ModEngineBase::FadeIn::apply (float* samples, int n) noexcept
{
    if (counter <= 0 || n <= 0)
        return;

    int i = 0;
    for (; i < n && counter > 0; ++i)
    {
        --counter;
        // The last step takes the target itself, which drops the rounding error gathered by the
        // additions.
        gain = counter == 0 ? target : gain + step;
        samples[i] *= gain;
    }

    if (i < n)
        juce::FloatVectorOperations::multiply (samples + i, target, n - i);
}

bool Vantor_ModEngineBase::displayRuleHolds (int trigMode, const SynthGlobalData& globalData) const noexcept
{
    return trigMode > 0 || globalData.synth_voicemode > 0 || voiceIndex == globalData.currentVoiceIndex;
}

bool Vantor_ModEngineBase::takeNewHostPosition (float ppq) noexcept
{
    // Written as a negated comparison so that a NaN position is refused too.
    if (! (ppq >= 0.0f) || ppq == lastHostPosition)
        return false;

    lastHostPosition = ppq;
    return true;
}

void Vantor_ModEngineBase::setPhasorRate (ZuSsePhasor<float>& phasor, const VantorTables& tables, float rate, int sync,
                                          float hostBpm) noexcept
{
    const bool synced = sync > 0;
    phasor.setSyncedState (synced ? 1.0f : 0.0f);

    if (std::isfinite (hostBpm))
        phasor.setBpm (hostBpm);

    const float r = unitRange (rate);
    // sync 1 selects straight lengths, 2 triplet and 3 dotted. The tempo is read back from the
    // phasor after the update above, so a non-finite host tempo leaves the previous one in use.
    const float hz = synced ? getSyncedLfoRate (r, juce::jmax (0, sync - 1), phasor.getBpm())
                            : 0.01f + 19.99f * tables.table[VantorTables::exp300] (r);
    phasor.setFrequency (hz);
}

void Vantor_ModEngineBase::writeSwitchedOff (juce::dsp::AudioBlock<float>& block, bool& wasOn, bool publish,
                                             SynthGlobalData& globalData, int displayEntry) noexcept
{
    block.clear();
    if (wasOn)
    {
        wasOn = false;
        if (publish)
            globalData.srcDisplayValues[(size_t) displayEntry] = 0.0f;
    }
}
