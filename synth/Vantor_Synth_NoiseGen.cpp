/*
 * Renders a voice's noise by shaping one mono line of random samples with a level curve and two
 * pan gains. `processBlk` works out the level first, so a block that is too quiet ends early as
 * silence; only then does it draw noise, build the pan gains and multiply. Modulated level and pan
 * both go through `fillModulated`, which adds its slots with `addModSig`. The four scratch
 * channels and output channel 0 are reused as working space, so the order of the steps matters.
 * The random generator's state carries over between blocks.
 */
#include "synth/Vantor_Synth_NoiseGen.h"

#include "model/SynthGlobalData.h"

namespace
{
constexpr float noiseGain = 0.35f;      // level of the noise at full mixer level
constexpr float silenceLevel = 0.001f;  // below this gain nothing is rendered

/** Fills channel 0 of `curve` with value + the active slots of `p`, limited to 1e-8..1. */
void fillModulated (juce::dsp::AudioBlock<float>& curve, const SynthGlobalData::ModTarget& p, const Scurve& scurve,
                    juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow) noexcept
{
    const int n = (int) curve.getNumSamples();
    auto* data = curve.getChannelPointer (0);
    const float value = p.value;
    juce::FloatVectorOperations::fill (data, std::isfinite (value) ? value : 0.0f, n);

    for (int slot = 0; slot < 2; ++slot)
        if ((p.modState & (1 << slot)) != 0)
            Vantor_Synth_NoiseGen::addModSig (curve, sourceRow, modBlock, p.modsrc[slot], scurve.calcModDep (p.moddep[slot]));

    // min/max put any not-a-number from a source on the lower bound.
    for (int i = 0; i < n; ++i)
        data[i] = data[i] < 1.0f ? (data[i] > 1.0e-8f ? data[i] : 1.0e-8f) : 1.0f;
}
} // namespace

void Vantor_Synth_NoiseGen::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    invSampleRate = 1.0f / sampleRate;
}

void Vantor_Synth_NoiseGen::startNote (SynthGlobalData&) noexcept {}

void Vantor_Synth_NoiseGen::addModSig (juce::dsp::AudioBlock<float>& target, juce::dsp::AudioBlock<float>& sourceRow,
                                       juce::dsp::AudioBlock<float>& modBlock, int src, float depth) noexcept
{
    if (src <= 0 || src > 23 || depth == 0.0f)
        return;

    const int n = (int) target.getNumSamples();

    if (src <= 7)
    {
        if (sourceRow.getNumChannels() < 1 || (int) sourceRow.getNumSamples() < src)
            return;

        // Source numbers start at 1 and samples at 0: source 5 reads sample 4 of the row. The
        // value holds for the whole block.
        const float v = depth * sourceRow.getSample (0, src - 1);
        for (size_t c = 0; c < target.getNumChannels(); ++c)
            juce::FloatVectorOperations::add (target.getChannelPointer (c), v, n);
        return;
    }

    // If the modulation block is shorter, the rest of the target keeps its values without this
    // slot.
    const int m = (int) juce::jmin (target.getNumSamples(), modBlock.getNumSamples());

    for (size_t j = 0; j < target.getNumChannels(); ++j)
    {
        // For a stereo target, source 10 adds modBlock channels 2 and 3 to left and right. A pair
        // that runs past the last channel stops there, leaving the remaining target channels
        // unchanged.
        const size_t source = (size_t) (src - 8) + j;
        if (source >= modBlock.getNumChannels())
            break;

        juce::FloatVectorOperations::addWithMultiply (target.getChannelPointer (j), modBlock.getChannelPointer (source), depth, m);
    }
}

void Vantor_Synth_NoiseGen::processBlk (juce::dsp::AudioBlock<float>& noisePair, juce::dsp::AudioBlock<float>& modBlock,
                                        juce::dsp::AudioBlock<float>& sourceRow, juce::dsp::AudioBlock<float>& noiseWork,
                                        SynthGlobalData& g, int startSample, int numSamples) noexcept
{
    const int start = juce::jlimit (0, (int) noisePair.getNumSamples(), startSample);
    // The length is cut to what remains after the start: 64 samples from 500 in a 512-sample block
    // become 12.
    const int n = juce::jmin (numSamples, (int) noisePair.getNumSamples() - start);

    if (n <= 0 || noisePair.getNumChannels() < 1)
        return;

    auto out = noisePair.getSubBlock ((size_t) start, (size_t) n);

    if (noiseWork.getNumChannels() < 4 || (int) noiseWork.getNumSamples() < n)
    {
        out.clear();    // no room to work in: stay silent rather than read past the scratch
        return;
    }

    auto work = noiseWork.getSubBlock (0, (size_t) n);
    auto* level = work.getChannelPointer (0);
    auto* levelCopy = work.getChannelPointer (1);
    auto* left = work.getChannelPointer (2);
    auto* right = work.getChannelPointer (3);
    const auto& levelCurve = tables->table[VantorTables::pow165];
    const auto& panCurve = tables->table[VantorTables::sqrtCurve];

    // 1. Level curve.
    const auto& lp = g.synth_mixer_noise;

    if (lp.modActive)
    {
        // This block and `level` are the same memory, so the loop below reads the modulated level
        // and overwrites it with the gain.
        auto curve = work.getSingleChannelBlock (0);
        fillModulated (curve, lp, *scurve, modBlock, sourceRow);

        for (int i = 0; i < n; ++i)
            level[i] = noiseGain * levelCurve (level[i]);
    }
    else
    {
        const float value = lp.value;
        // A level that is not finite becomes 1e-8, whose gain falls under silenceLevel, so the
        // block is silent.
        const float v = std::isfinite (value) ? juce::jlimit (1.0e-8f, 1.0f, value) : 1.0e-8f;
        // A level of 0.5 gives about 0.35 x 0.319 = 0.11. Levels below roughly 0.029 end up under
        // silenceLevel.
        const float gain = noiseGain * levelCurve (v);

        // One gain for the block: when it is below the silence level, so is the whole curve.
        if (gain < silenceLevel)
        {
            out.clear();
            return;
        }

        juce::FloatVectorOperations::fill (level, gain, n);
    }

    juce::FloatVectorOperations::copy (levelCopy, level, n);

    // 2. Too quiet to hear: exact silence, and no random numbers drawn.
    if (juce::FloatVectorOperations::findMaximum (level, n) < silenceLevel)
    {
        out.clear();
        return;
    }

    // 3. Uniform noise in -0.95..0.95.
    auto* noise = out.getChannelPointer (0);

    for (int i = 0; i < n; ++i)
        noise[i] = (random.nextFloat() - 0.5f) * 1.9f;

    // 4. Pan: right gain from the position, left from its complement, equal power.
    const auto& pp = g.synth_mixer_noisepan;

    if (pp.modActive)
    {
        auto curve = work.getSingleChannelBlock (3);
        fillModulated (curve, pp, *scurve, modBlock, sourceRow);
    }
    else
    {
        const float value = pp.value;
        // A pan that is not finite falls back to the centre, where both gains are about 0.707.
        juce::FloatVectorOperations::fill (right, std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.5f, n);
    }

    for (int i = 0; i < n; ++i)
    {
        // `right` still holds the pan position here, so the left gain must be taken before the
        // next line overwrites it. A position of 0.25 gives 0.866 left and 0.5 right, whose
        // squares add up to 1.
        left[i] = panCurve (1.0f - right[i]);
        right[i] = panCurve (right[i]);
    }

    // 5.-6. Mono noise to both sides, each times its gain.
    juce::FloatVectorOperations::multiply (left, level, n);
    juce::FloatVectorOperations::multiply (right, levelCopy, n);

    if (out.getNumChannels() > 1)
    {
        // Channel 0 holds the unscaled noise, so the right side has to be written before the left
        // gain is applied in place.
        juce::FloatVectorOperations::multiply (out.getChannelPointer (1), noise, right, n);
        juce::FloatVectorOperations::multiply (noise, left, n);
    }
    else
    {
        juce::FloatVectorOperations::multiply (noise, left, n);
    }

    // The block's contents are replaced, so channels beyond the stereo pair are silenced instead
    // of keeping old samples.
    for (size_t c = 2; c < out.getNumChannels(); ++c)
        juce::FloatVectorOperations::clear (out.getChannelPointer (c), n);
}
