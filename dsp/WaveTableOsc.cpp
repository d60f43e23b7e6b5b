/*
 * Replaces the phases in a block's first channel with interpolated wavetable samples. The phase
 * increment selects one table ahead of rendering, and the whole block is read from it.
 */
#include "dsp/WaveTableOsc.h"

void WaveTableOsc::setWaveTables (int numTables, const std::array<WaveTableInfo, maxNumWaveTables>& descriptors) noexcept
{
    numWaveTables = juce::jlimit (0, maxWaveTables, numTables);
    waveTables = descriptors;
    // Selects again, because the old index may not suit the new tables.
    setPhaseInc (phaseInc);
}

void WaveTableOsc::setPhaseInc (double increment) noexcept
{
    phaseInc = increment;

    int k = 0;
    // Stops at the first table whose topFreq lies above the increment, so the descriptors must be
    // in rising order. The last table takes any higher increment.
    while (k < numWaveTables - 1 && ! (phaseInc < waveTables[(size_t) k].topFreq))
        ++k;

    curWaveTable = k;
}

void WaveTableOsc::processBlock (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    if (numSamples < 1 || block.getNumChannels() == 0)
        return;

    float* data = block.getChannelPointer (0);

    // The guard sample must lie inside the view, or the table cannot be read.
    const int length = waveTables[(size_t) curWaveTable].waveTableLen;
    const bool usable = numWaveTables > 0
                        && curWaveTable < static_cast<int> (tables.getNumChannels())
                        && length > 0
                        && length < static_cast<int> (tables.getNumSamples());

    if (! usable)
    {
        std::fill (data, data + numSamples, 0.0f);
        return;
    }

    const float* t = tables.getChannelPointer ((size_t) curWaveTable);
    const float len = static_cast<float> (length);
    const int lastIndex = length - 1;

    for (int i = 0; i < numSamples; ++i)
    {
        float p = data[i];
        p = p > 0.0f ? p : 0.0f;   // also catches not-a-number
        p = p < 1.0f ? p : 1.0f;

        // With length 2048, phase 0.3 gives x = 614.4: sample 614 plus 0.4 of the step to sample
        // 615.
        const float x = p * len;
        const int k = std::min (static_cast<int> (x), lastIndex);   // at p = 1: the last sample and the guard
        const float a = t[k];
        data[i] = a + (t[k + 1] - a) * (x - static_cast<float> (k));
    }
}
