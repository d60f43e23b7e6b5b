/*
 * Renders one LFO unit as a block of modulation samples: a phasor writes phases into a scratch
 * buffer, an interpolated wave table turns them into a waveform, and settings such as inversion,
 * offset and level shape it. The tables are built at construction, while prepare must come before
 * notes and rendering because it supplies the sample rate and sizes the scratch buffer. A note
 * start rewinds a retriggering unit and arms its delay and fade, which the following blocks play
 * out. Rate and tempo are read anew in each block that sounds, and the result also feeds the
 * display values and the phase trace in globalData and the unit.
 */
#include "synth/Vantor_LfoEngine.h"

#include "model/SynthGlobalData.h"
#include <cmath>
#include <emmintrin.h>

namespace
{
// zuWavetableHandler shape numbers of waveforms 0-7.
constexpr std::array<int, Vantor_LfoEngine::numWaves> waveShapes { 0, 2, 6, 9, 7, 10, 14, 18 };
} // namespace

Vantor_LfoEngine::Vantor_LfoEngine (LfoData& d, SynthGlobalData& g, int unitNumber, int voice)
    : Vantor_ModEngineBase (unitNumber, voice),
      data (d),
      globalData (g),
      displayEntry (7 + unitNumber),
      unit (d.lfoUnits.at ((size_t) unitNumber))
{
    initialize();
}

void Vantor_LfoEngine::initialize()
{
    // The points a linear-interpolation table over 0..1 takes: point i at phase i / 127.
    for (size_t w = 0; w < wavePairs.size(); ++w)
    {
        const auto shape = wavetableHandler->getWavetableFunc (waveShapes[w]);
        std::array<float, tablePoints + 1> points {};
        for (int i = 0; i < tablePoints; ++i)
            points[(size_t) i] = shape (juce::jlimit (0.0f, 1.0f, juce::jmap ((float) i, 0.0f, (float) (tablePoints - 1), 0.0f, 1.0f)));
        // Repeats the last point, so phase 1.0 (index 127, fraction 0) has a right-hand neighbour
        // to read and needs no bounds test in the render loops.
        points[tablePoints] = points[tablePoints - 1];

        for (size_t i = 0; i < (size_t) tablePoints; ++i)
        {
            // Each point sits beside its successor, so one 8-byte load fetches both ends of an
            // interpolation step.
            wavePairs[w][2 * i] = points[i];
            wavePairs[w][2 * i + 1] = points[i + 1];
        }
    }

    // Scaled so that -1 and 1 stay where they are.
    saturationTable.initialise ([] (float v) { return std::tanh (1.5f * v) * 1.1047914f; }, -1.0f, 1.0f, tablePoints);
}

void Vantor_LfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // At least one sample, because a capacity of zero makes processBlock output silence.
    phaseScratch.setSize (1, (int) juce::jmax<juce::uint32> (1, newSpec.maximumBlockSize), false, true, false);
    phasor.prepare (newSpec);
    updatePhasorRate();
    fade.settle();
    reset();
}

void Vantor_LfoEngine::reset()
{
    phasor.reset();
    forgetHostPosition();
}

void Vantor_LfoEngine::syncToHost (float ppq)
{
    phasor.syncToHost ((double) ppq);
}

void Vantor_LfoEngine::setBpm (float newBpm)
{
    bpm = newBpm;
    // A NaN or infinite tempo is stored but never reaches the phasor, which keeps the rate it had.
    if (std::isfinite (newBpm))
        phasor.setBpm (newBpm);
}

void Vantor_LfoEngine::startNote (int)
{
    // Without retrigger, phase, delay and fade run on across notes untouched.
    if (! unit.lfoN_retrig)
        return;

    phasor.reset();
    delayCounter = retriggerDelaySamples (unit.lfoN_delay, spec.sampleRate);
    fade.start (unit.lfoN_fade, spec.sampleRate);
}

void Vantor_LfoEngine::updatePhasorRate() noexcept
{
    setPhasorRate (phasor, *tables, unit.lfoN_rate, unit.lfoN_sync, globalData.bpm);
}

void Vantor_LfoEngine::renderShape (const LfoData::LfoUnitData& u, const float* phase, float* out, int n) const noexcept
{
    // An out-of-range wave number falls back to the nearest valid table instead of indexing past
    // the array.
    const float* pairs = wavePairs[(size_t) juce::jlimit (0, numWaves - 1, u.lfoN_wave.load())].data();
    const bool invert = u.lfoN_inv, square = u.lfoN_squ, saturate = u.lfoN_sat, bipolar = u.lfoN_bipolar;
    // Maps 0..1 to -1..1, so a setting of 0.5 gives 0 and the addition below is skipped.
    const float offset = 2.0f * unitRange (u.lfoN_offset) - 1.0f;
    const float level = unitRange (u.lfoN_lev);

    // Index = scale * phase + offset of the 0..1 table; then point + fraction * (next - point).
    constexpr float scale = (float) (tablePoints - 1);
    constexpr float indexOffset = -0.0f * scale;
    const __m128 scaleV = _mm_set1_ps (scale), indexOffsetV = _mm_set1_ps (indexOffset);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        // Phases must lie in 0..1, since the index is not checked. Phase 0.5 gives index 63.5,
        // hence pair 63 and fraction 0.5: the midpoint of points 63 and 64.
        const __m128 index = _mm_add_ps (_mm_mul_ps (scaleV, _mm_loadu_ps (phase + i)), indexOffsetV);
        const __m128i whole = _mm_cvttps_epi32 (index);
        const __m128 fraction = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));
        alignas (16) int k[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (k), whole);

        const __m128 p01 = _mm_loadh_pi (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * k[0]))),
                                          reinterpret_cast<const __m64*> (pairs + 2 * k[1]));
        const __m128 p23 = _mm_loadh_pi (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * k[2]))),
                                          reinterpret_cast<const __m64*> (pairs + 2 * k[3]));
        // Splits the four loaded pairs into the left points (even places) and the right points
        // (odd places).
        const __m128 x0 = _mm_shuffle_ps (p01, p23, _MM_SHUFFLE (2, 0, 2, 0));
        const __m128 x1 = _mm_shuffle_ps (p01, p23, _MM_SHUFFLE (3, 1, 3, 1));
        _mm_storeu_ps (out + i, _mm_add_ps (x0, _mm_mul_ps (fraction, _mm_sub_ps (x1, x0))));
    }

    // Takes the last n % 4 samples with the same arithmetic; for n = 10 the loop above does eight
    // and this one two.
    for (; i < n; ++i)
    {
        const float index = scale * phase[i] + indexOffset;
        const auto k = (unsigned int) index;
        const float fraction = index - (float) k;
        const float x0 = pairs[2 * k], x1 = pairs[2 * k + 1];
        out[i] = x0 + fraction * (x1 - x0);
    }

    // Inversion and squaring act on the 0..1 table value, before offset and polarity.
    if (invert)
    {
        // Computes 1 - x. With inversion and squaring both on, 0.2 becomes 0.8 and then 0.64;
        // bipolar polarity at zero offset and without saturation turns that into 0.28.
        juce::FloatVectorOperations::negate (out, out, n);
        juce::FloatVectorOperations::add (out, 1.0f, n);
    }

    if (square)
        juce::FloatVectorOperations::multiply (out, out, n);

    if (saturate)
        saturationTable.process (out, out, (size_t) n);

    // Offset, polarity, level and limit in one pass, in that order and with the same roundings.
    const bool addOffset = offset != 0.0f, scaleLevel = level != 1.0f;
    const __m128 offsetV = _mm_set1_ps (offset), minusHalf = _mm_set1_ps (-0.5f), two = _mm_set1_ps (2.0f);
    const __m128 levelV = _mm_set1_ps (level), low = _mm_set1_ps (-1.0f), high = _mm_set1_ps (1.0f);
    i = 0;

    for (; i + 4 <= n; i += 4)
    {
        __m128 x = _mm_loadu_ps (out + i);
        if (addOffset)
            x = _mm_add_ps (x, offsetV);
        if (bipolar)
            x = _mm_mul_ps (_mm_add_ps (x, minusHalf), two);
        if (scaleLevel)
            x = _mm_mul_ps (x, levelV);
        _mm_storeu_ps (out + i, _mm_max_ps (_mm_min_ps (x, high), low));
    }

    for (; i < n; ++i)
    {
        float x = out[i];
        if (addOffset)
            x += offset;
        if (bipolar)
            x = (x + -0.5f) * 2.0f;
        if (scaleLevel)
            x *= level;
        out[i] = juce::jmax (juce::jmin (x, 1.0f), -1.0f);
    }
}

void Vantor_LfoEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (numSamples <= 0 || n <= 0 || block.getNumChannels() == 0)
        return;

    // Counted in whole blocks before the test below, so the unit sounds from the start of the
    // block in which the delay runs out. A delay of 1000 samples with blocks of 512 leaves 488
    // after the first, silent block, and the second sounds in full. The count also runs while the
    // unit is off.
    if (delayCounter > 0)
        delayCounter = juce::jmax (0, delayCounter - numSamples);

    const auto& u = unit;
    const bool display = displayRuleHolds (u.lfoN_trig, globalData);
    float* out = block.getChannelPointer (0);
    const int capacity = phaseScratch.getNumSamples();

    if (! u.lfoN_onoff || delayCounter > 0 || capacity == 0)
    {
        // The phasor is not advanced here, so after a delay the wave starts from the phase the
        // note start set.
        block.getSubBlock (0, (size_t) n).clear();
    }
    else
    {
        updatePhasorRate();

        // A retriggering unit follows its notes, never the song position.
        if (u.lfoN_sync > 0 && ! u.lfoN_retrig && takeNewHostPosition (globalData.hostPpqPosition))
            syncToHost (globalData.hostPpqPosition);

        // One-shot takes effect only together with retrigger, as only a note start rewinds the
        // phase of a finished run.
        phasor.setOneshotState (u.lfoN_retrig && u.lfoN_oneshot);
        phasor.setPhaseOffset (unitRange (u.lfoN_ph));

        juce::dsp::AudioBlock<float> scratch (phaseScratch);

        for (int done = 0; done < n;)
        {
            // A block longer than the scratch buffer is rendered in pieces, the phasor carrying
            // its phase between them: 1200 samples with a capacity of 512 go as 512, 512 and 176.
            const int len = juce::jmin (capacity, n - done);
            phasor.process (scratch, len);
            renderShape (u, phaseScratch.getReadPointer (0), out + done, len);
            done += len;
        }

        // Applied to the first channel before the copy, so the fade advances once per block and
        // the other channels receive the faded signal.
        fade.apply (out, n);

        for (size_t c = 1; c < block.getNumChannels(); ++c)
            juce::FloatVectorOperations::copy (block.getChannelPointer (c), out, n);
    }

    if (! display)
        return;

    // The first sample stands for the whole block; in a silent block it is 0, so the display drops
    // to zero too.
    globalData.srcDisplayValues[(size_t) displayEntry] = out[0];

    // The trace belongs to the editor once it is marked ready; its capacity is reserved,
    // so appending never reallocates.
    if (data.traceRecording.load (std::memory_order_relaxed) && ! unit.traceReady.load (std::memory_order_acquire)
        && unit.phaseTrace.size() < unit.phaseTrace.capacity())
        unit.phaseTrace.push_back (phasor.getCurPhasePos());
}
