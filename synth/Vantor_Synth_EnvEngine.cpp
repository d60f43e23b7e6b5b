/*
 * Runs the envelopes of one voice and scales each by a gain taken from the note's velocity. Levels
 * and stages are kept here and handed to the envelope objects for each block, so startNote and
 * stopNote steer the rendering by changing those arrays. prepare comes first, as it passes the
 * sample rate on.
 */
#include "synth/Vantor_Synth_EnvEngine.h"

#include "model/EnvData.h"
#include "model/SynthGlobalData.h"

Vantor_Synth_EnvEngine::Vantor_Synth_EnvEngine (EnvData& e, SynthGlobalData& g, int index)
    : voiceIndex (index), envData (e), globalData (g)
{
}

void Vantor_Synth_EnvEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    for (auto& env : envelopes)
        env.prepare (spec);

    reset();
}

void Vantor_Synth_EnvEngine::reset() noexcept
{
    envLevels.fill (0.0f);
    envStages.fill (0);
}

void Vantor_Synth_EnvEngine::startNote (float velocity) noexcept
{
    envLevels.fill (0.0f);
    envStages.fill (0);

    const float v = juce::jlimit (0.0f, 1.0f, velocity);

    for (size_t j = 0; j < (size_t) numEnvelopes; ++j)
    {
        const auto& r = envData.envelopes[j];
        // With r.vel 0.5 and velocity 0.2 the gain is 0.5 x -0.8 + 1 = 0.6; full velocity always
        // gives 1.
        velocityGains[j] = r.vel > 0.0f ? r.vel * (v - 1.0f) + 1.0f : 1.0f;

        auto& env = envelopes[j];
        env.setTargetRatioA (ZuADSR_base::shapeToTargetRatio (r.ashape));
        env.setTargetRatioDR (ZuADSR_base::shapeToTargetRatio (r.drshape));
        env.gate (1);
        envStages[j] = 1;
    }
}

void Vantor_Synth_EnvEngine::stopNote (bool allowTailOff) noexcept
{
    for (size_t j = 0; j < (size_t) numEnvelopes; ++j)
    {
        if (allowTailOff)
        {
            // An idle envelope must stay idle, or a release would start on one that has already
            // ended.
            if (envStages[j] != 0)
                envStages[j] = 4;
        }
        else
        {
            envelopes[j].quickRelease (envStages[j], envLevels[j]);
        }
    }
}

void Vantor_Synth_EnvEngine::process (juce::dsp::AudioBlock<float>& envBlock, juce::dsp::AudioBlock<float>& modBlock,
                                      juce::dsp::AudioBlock<float>& sourceRow, int startSample, int numSamples) noexcept
{
    if (envBlock.getNumChannels() < (size_t) numEnvelopes || numSamples <= 0)
        return;

    const auto rate = (float) spec.sampleRate;
    // Limits the scaling and the display read to samples the block really has after startSample.
    const int n = juce::jmin (numSamples, (int) envBlock.getNumSamples() - startSample);

    for (size_t j = 0; j < (size_t) numEnvelopes; ++j)
    {
        auto channel = envBlock.getSingleChannelBlock (j);
        envelopes[j].processBlock (channel, modBlock, sourceRow, envData, envLevels[j], envStages[j],
                                   startSample, numSamples, rate);

        if (velocityGains[j] < 1.0f && n > 0)
            juce::FloatVectorOperations::multiply (channel.getChannelPointer (0) + startSample, velocityGains[j], n);
    }

    // Only the voice the display follows writes here, so voices do not overwrite each other's
    // values. The value shown includes the velocity gain.
    if (globalData.currentVoiceIndex == voiceIndex && n > 0)
        for (size_t j = 0; j < (size_t) numEnvelopes; ++j)
            globalData.srcDisplayValues[(size_t) envDisplaySlots[j]] = envBlock.getSample ((int) j, startSample);
}
