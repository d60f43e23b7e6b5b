#include "synth/Vantor_Synth_FilterEngine.h"

#include "model/FilterData.h"
#include "model/SynthGlobalData.h"
#include "synth/ZuModSig.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace
{
using Mode = LadderFilterX2<float>::Mode;

constexpr float minNormalisedCutoff = 1.0e-8f;
constexpr float keyTrackPerSemitone = 0.00833333f;   // 120 semitones span the whole cutoff range
constexpr float envelopeAmountScale = 1.08f;
constexpr float cutoffMoveThreshold = 1.0e-4f;       // below this a block keeps one cutoff
constexpr float smootherFlushLevel = 1.0e-8f;

void clipBlock (float* x, int n) noexcept
{
    juce::FloatVectorOperations::clip (x, x, minNormalisedCutoff, 1.0f, n);
}

/** One smoother step in every lane, as smoothCutoff takes it: v = (x - s) g, s += v gives the
    output, and s += v again. */
inline __m128 smootherStep (__m128 in, __m128& s, __m128 g) noexcept
{
    const __m128 v = _mm_mul_ps (_mm_sub_ps (in, s), g);
    s = _mm_add_ps (s, v);
    const __m128 out = s;
    s = _mm_add_ps (s, v);
    return out;
}
} // namespace

//==============================================================================
void Vantor_Synth_FilterEngine::smoothCutoff (float* x, int n, float& state, float coef) noexcept
{
    // y = s + v and then s = y + v, written as two in-place additions (the same sums) and four
    // samples a turn, so that the serial chain is all the loop does.
    float s = state;
    const float g = coef;
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        float v = (x[i] - s) * g;
        s += v;
        x[i] = s;
        s += v;
        v = (x[i + 1] - s) * g;
        s += v;
        x[i + 1] = s;
        s += v;
        v = (x[i + 2] - s) * g;
        s += v;
        x[i + 2] = s;
        s += v;
        v = (x[i + 3] - s) * g;
        s += v;
        x[i + 3] = s;
        s += v;
    }

    for (; i < n; ++i)
    {
        const float v = (x[i] - s) * g;
        s += v;
        x[i] = s;
        s += v;
    }

    state = s;
}

void Vantor_Synth_FilterEngine::smoothCutoffLanes (float* const* x, const int* n, float* const* state, const float* coef,
                                                   int count) noexcept
{
    count = juce::jmin (count, maxSmootherLanes);
    if (count <= 0)
        return;

    if (count == 1)
    {
        smoothCutoff (x[0], n[0], *state[0], coef[0]);
        return;
    }

    // One register holds four smoothers; a second one, when there are more than four, runs its
    // chain beside the first one's (each chain waits on its own arithmetic, not on the other).
    // Lanes beyond count repeat their register's first smoother: same input, state and
    // coefficient, so they store the same values over its own, and their states are not
    // written back.
    const int registers = count > 4 ? 2 : 1;
    std::array<float*, 8> ch {};
    alignas (16) std::array<float, 8> s {}, g {};
    int common = n[0];

    for (int k = 0; k < 4 * registers; ++k)
    {
        const int from = k < count ? k : k & ~3;
        ch[(size_t) k] = x[from];
        s[(size_t) k] = *state[from];
        g[(size_t) k] = coef[from];
        common = juce::jmin (common, juce::jmax (0, n[from]));
    }

    // Plain arrays: as a template argument the register type would lose its attributes.
    __m128 sv[2] { _mm_load_ps (s.data()), _mm_load_ps (s.data() + 4) };
    const __m128 gv[2] { _mm_load_ps (g.data()), _mm_load_ps (g.data() + 4) };
    int i = 0;

    // Four values of each smoother are loaded and turned so that one register holds one value
    // of four smoothers, run through smoothCutoff's steps and turned back.
    const auto fourSteps = [&] (size_t r) noexcept
    {
        float* const* c = ch.data() + 4 * r;
        __m128 x0 = _mm_loadu_ps (c[0] + i), x1 = _mm_loadu_ps (c[1] + i);
        __m128 x2 = _mm_loadu_ps (c[2] + i), x3 = _mm_loadu_ps (c[3] + i);
        _MM_TRANSPOSE4_PS (x0, x1, x2, x3);

        x0 = smootherStep (x0, sv[r], gv[r]);
        x1 = smootherStep (x1, sv[r], gv[r]);
        x2 = smootherStep (x2, sv[r], gv[r]);
        x3 = smootherStep (x3, sv[r], gv[r]);

        _MM_TRANSPOSE4_PS (x0, x1, x2, x3);
        _mm_storeu_ps (c[0] + i, x0);
        _mm_storeu_ps (c[1] + i, x1);
        _mm_storeu_ps (c[2] + i, x2);
        _mm_storeu_ps (c[3] + i, x3);
    };

    if (registers == 2)
    {
        for (; i + 4 <= common; i += 4)
        {
            fourSteps (0);
            fourSteps (1);
        }
    }
    else
    {
        for (; i + 4 <= common; i += 4)
            fourSteps (0);
    }

    _mm_store_ps (s.data(), sv[0]);
    _mm_store_ps (s.data() + 4, sv[1]);

    // The rest of each block (up to three values, more where the blocks differ in length)
    // goes on alone from where its lane stopped.
    for (int k = 0; k < count; ++k)
    {
        *state[k] = s[(size_t) k];
        if (n[k] > i)
            smoothCutoff (x[k] + i, n[k] - i, *state[k], coef[k]);
    }
}

bool Vantor_Synth_FilterEngine::advanceCutoffSmoother (float* x, int n, float& state, float coef) noexcept
{
    // While every step leaves the state's bits as they were, the steps do not depend on one
    // another: each is checked on its own, four at a time, with the loop's own arithmetic
    // ((x - s) g added twice). Bits, not values, so that a zero's sign is kept as the loop
    // keeps it. From the first step that moves the state on, the loop runs as usual.
    const float s = state;
    const __m128 sv = _mm_set1_ps (s), gv = _mm_set1_ps (coef);
    const __m128i sBits = _mm_castps_si128 (sv);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const __m128 v = _mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (x + i), sv), gv);
        const __m128 after = _mm_add_ps (_mm_add_ps (sv, v), v);
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_castps_si128 (after), sBits)) != 0xffff)
            break;
    }

    for (; i < n; ++i)
    {
        const float v = (x[i] - s) * coef;
        if (std::bit_cast<std::uint32_t> ((s + v) + v) != std::bit_cast<std::uint32_t> (s))
            break;
    }

    if (i == n)
        return true;

    smoothCutoff (x + i, n - i, state, coef);
    return false;
}

void Vantor_Synth_FilterEngine::advanceCutoffSmoother (float* x, int n, float& state, float coef, SmootherRecall& recall) noexcept
{
    const auto startBits = std::bit_cast<std::uint32_t> (state);
    const auto coefBits = std::bit_cast<std::uint32_t> (coef);

    // Bits again, not values: the same bits in give the same bits out.
    if (n == recall.length && startBits == recall.startBits && coefBits == recall.coefBits
        && std::memcmp (x, recall.input.data(), sizeof (float) * (size_t) n) == 0)
    {
        state = recall.end;
        return;
    }

    const bool remember = n > 0 && (size_t) n <= recall.input.size();
    if (remember)
    {
        std::memcpy (recall.input.data(), x, sizeof (float) * (size_t) n);
        recall.length = -1;   // the stored input is no longer the recalled block's
    }

    if (advanceCutoffSmoother (x, n, state, coef) || ! remember)
        return;   // a settled block is cheap to check again; nothing worth remembering

    recall.length = n;
    recall.startBits = startBits;
    recall.coefBits = coefBits;
    recall.end = state;
}

void Vantor_Synth_FilterEngine::Ramp::retarget (float newTarget) noexcept
{
    if (newTarget == target)
        return;

    if (length <= 0)
    {
        jumpTo (newTarget);
        return;
    }

    target = newTarget;
    steps = length;
    step = (newTarget - current) / (float) length;
}

float Vantor_Synth_FilterEngine::Ramp::advance() noexcept
{
    if (steps > 0)
    {
        --steps;
        current = steps == 0 ? target : current + step;
    }

    return current;
}

//==============================================================================
Vantor_Synth_FilterEngine::Vantor_Synth_FilterEngine (FilterData& f, SynthGlobalData& g, int voice, int filter)
    : voiceIndex (voice), filterIndex (juce::jlimit (0, 1, filter)), filterData (f), globalData (g)
{
    fillCutoffTable (maxCutoffHz);
}

void Vantor_Synth_FilterEngine::fillCutoffTable (float topHz)
{
    const float logRatio = std::log (topHz / minCutoffHz);
    cutoffTable.initialise ([logRatio] (float x) { return minCutoffHz * std::exp (logRatio * x); }, 0.0f, 1.0f, 512);
}

void Vantor_Synth_FilterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // The audio path is always one stereo pair, whatever the voice's channel count.
    spec = { newSpec.sampleRate, juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize), 2 };
    const double fs = spec.sampleRate;

    // The ladder always sees the upsampled stream, so its cutoff mapping follows that rate at
    // every host rate.
    const double ladderRate = getLadderSampleRate();

    cutoffSignal.setSize (1, (int) spec.maximumBlockSize);
    cutoffSignal.clear();

    const float fsf = juce::jmax ((float) fs, 1000.0f);
    const double t = std::tan ((double) (1036.7256f / fsf));
    cutoffSmoothCoef = (float) (t / (1.0 + t));

    ladder.prepare ({ ladderRate, spec.maximumBlockSize, spec.numChannels });
    ladder.setMode (Mode::lowPass24);
    ladder.setCutoffFrequencyHz (19900.0f);
    ladder.setResonance (0.001f);
    ladder.setDrive (1.0f);

    oversampler.prepare (3, (int) spec.maximumBlockSize);
    smootherRecall.input.assign (2 * (size_t) spec.maximumBlockSize, 0.0f);
    smootherRecall.length = -1;
    prepared = true;

    resoRamp.jumpTo (resoRamp.target);
    driveRamp.jumpTo (driveRamp.target);
    resoRamp.length = (int) std::floor (0.0003 * fs);
    driveRamp.length = (int) std::floor (0.0001 * fs);

    fillCutoffTable (juce::jlimit (8000.0f, maxCutoffHz, (float) (fs * 0.5)));
}

void Vantor_Synth_FilterEngine::reset() noexcept
{
    ladder.reset();
    cutoffSmoothState.fill (0.0f);
    // The audio lanes start clean; the cutoff lane keeps its history.
    if (prepared)
        oversampler.reset (0, 2);
    forceUpdate = true;
    prevDisplayCutoff = -1.0f;
    lastCutoffInput = -1.0f;
}

void Vantor_Synth_FilterEngine::startNote() noexcept
{
    const auto& f = filterData.filter[(size_t) filterIndex];

    cutoffSmoothState.fill (juce::jlimit (0.0f, 1.0f, f.synth_filterN_cf + filterData.synth_filter_cflink));
    ladder.setDrive (1.0f + 4.0f * f.synth_filterN_drive);
    resoRamp.jumpTo (f.synth_filterN_reso);

    {
        // The display averages from where it stands; when the editor holds the record at this
        // moment, start from the unmodulated cutoff instead of waiting.
        const juce::ScopedTryLock sl (filterData.displayLock);
        prevDisplayCutoff = sl.isLocked() ? std::get<1> (f.displayState)
                                          : juce::jlimit (0.0f, 1.0f, f.synth_filterN_cf + filterData.synth_filter_cflink);
    }

    lastCutoffInput = -1.0f;
    forceUpdate = true;
}

void Vantor_Synth_FilterEngine::newPresetLoaded() noexcept
{
    resoRamp.jumpTo (filterData.filter[(size_t) filterIndex].synth_filterN_reso);
}

float Vantor_Synth_FilterEngine::getLatencySamples() const noexcept
{
    return prepared ? oversampler.getLatencyInSamples() : 0.0f;
}

float Vantor_Synth_FilterEngine::cutoffHzOf (float normalised) const noexcept
{
    return juce::jlimit (minCutoffHz, maxCutoffHz, cutoffTable (normalised));
}

//==============================================================================
void Vantor_Synth_FilterEngine::updateFiltState() noexcept
{
    const auto& f = filterData.filter[(size_t) filterIndex];

    modeCode = FilterData::modeCodeOf (f.synth_filterN_type, f.synth_filterN_pole);

    // Display codes 1-3 are low-pass 12/18/24 dB, 4 band-pass, 5-7 high-pass 12/18/24 dB.
    static constexpr Mode modes[] = { Mode::off, Mode::lowPass12, Mode::lowPass18, Mode::lowPass24, Mode::bandPass12,
                                      Mode::highPass12, Mode::highPass18, Mode::highPass24 };
    ladder.setMode (modes[juce::jlimit (0, 7, modeCode)]);

    driveRamp.retarget (1.0f + 4.0f * f.synth_filterN_drive);
    ladder.setDrive (driveRamp.steps > 0 ? driveRamp.advance() : driveRamp.target);
}

void Vantor_Synth_FilterEngine::getCfRawVal (juce::dsp::AudioBlock<float>& envelope, juce::dsp::AudioBlock<float>& modBlock,
                                             juce::dsp::AudioBlock<float>& sourceRow, float keyOffset, int n) noexcept
{
    const auto& f = filterData.filter[(size_t) filterIndex];
    auto& sc = *scurve;

    float* cutoff = cutoffSignal.getWritePointer (0);
    juce::dsp::AudioBlock<float> signal (cutoffSignal.getArrayOfWritePointers(), 1, (size_t) n);

    juce::FloatVectorOperations::fill (cutoff, f.synth_filterN_cf, n);

    if (f.synth_filterN_cf_modActive)
    {
        const std::array<int, 3> sources { f.synth_filterN_cf_modsrc1, f.synth_filterN_cf_modsrc2, f.synth_filterN_cf_modsrc3 };
        const std::array<float, 3> depths { f.synth_filterN_cf_moddep1, f.synth_filterN_cf_moddep2, f.synth_filterN_cf_moddep3 };

        for (size_t k = 0; k < 3; ++k)
            if (f.synth_filterN_cf_slotActive[k] && sources[k] > 0)
                addModSig (signal, sourceRow, modBlock, sources[k], sc.calcModDep (depths[k]));
    }

    juce::FloatVectorOperations::add (cutoff, filterData.synth_filter_cflink + keyOffset, n);

    if (filterData.synth_filter_cflink_modActive)
    {
        const std::array<int, 2> sources { filterData.synth_filter_cflink_modsrc1, filterData.synth_filter_cflink_modsrc2 };
        const std::array<float, 2> depths { filterData.synth_filter_cflink_moddep1, filterData.synth_filter_cflink_moddep2 };

        for (size_t k = 0; k < 2; ++k)
            if (filterData.synth_filter_cflink_slotActive[k] && sources[k] > 0)
                addModSig (signal, sourceRow, modBlock, sources[k], sc.calcModDep (depths[k]));
    }

    clipBlock (cutoff, n);

    float amount = tables->table[VantorTables::signedCutoffCurve] (f.synth_filterN_modenv);
    if (f.synth_filterN_modenv_modActive)
        amount = juce::jlimit (-1.0f, 1.0f,
                               amount + getModSig (modBlock, sourceRow,
                                                   f.synth_filterN_modenv_modsrc1, sc.calcModDep (f.synth_filterN_modenv_moddep1),
                                                   f.synth_filterN_modenv_modsrc2, sc.calcModDep (f.synth_filterN_modenv_moddep2),
                                                   n, -1));

    if (amount != 0.0f && envelope.getNumChannels() > 0)
    {
        const int envLength = juce::jmin (n, (int) envelope.getNumSamples());
        juce::FloatVectorOperations::addWithMultiply (cutoff, envelope.getChannelPointer (0), amount * envelopeAmountScale, envLength);
        clipBlock (cutoff, n);
    }

    float reso = f.synth_filterN_reso;
    if (f.synth_filterN_reso_modActive)
        reso = juce::jlimit (1.0e-7f, 1.0f,
                             reso + getModSig (modBlock, sourceRow,
                                               f.synth_filterN_reso_modsrc1, sc.calcModDep (f.synth_filterN_reso_moddep1),
                                               f.synth_filterN_reso_modsrc2, sc.calcModDep (f.synth_filterN_reso_moddep2),
                                               n, -1));
    resoRamp.retarget (reso);
}

void Vantor_Synth_FilterEngine::stepResonance() noexcept
{
    ladder.setResonance (scurve->calcModDep5 (resoRamp.advance()));
}

bool Vantor_Synth_FilterEngine::readyToFilter() noexcept
{
    if (ladder.getMode() == Mode::off)
        return false;

    if (ladder.isDirty())
    {
        ladder.updateCoefs();
        ladder.clearDirty();
    }

    return true;
}

void Vantor_Synth_FilterEngine::prepareChunk (int start) noexcept
{
    if (! pendingMoving)
    {
        // 7. A still cutoff keeps one setting for the whole block.
        if (start == 0 && resoRamp.steps > 0)
            stepResonance();
        return;
    }

    // 6. A moving cutoff is applied every chunk, from the smoothed signal.
    const float v = cutoffSmoothed[juce::jmin (start, pendingUpLength - 1)];

    if (v != lastCutoffInput || forceUpdate)
    {
        lastCutoffInput = v;
        setLadderCutoff (v);

        if (resoRamp.steps > 0)
            stepResonance();
        else if (forceUpdate)
            ladder.setResonance (scurve->calcModDep5 (resoRamp.target));
    }
    else if (resoRamp.steps > 0)
    {
        stepResonance();
    }
}

void Vantor_Synth_FilterEngine::filterTogether (Vantor_Synth_FilterEngine* const* engines, int count, int start, int length) noexcept
{
    // The four lanes of a pass take both channels of a stereo engine, or only the left one of
    // an engine whose channels are alike (same samples, same states, bit for bit): its right
    // channel would come out as the left does, so it is copied across afterwards. Two stereo
    // voices or up to four such voices share one pass.
    constexpr int maxLanes = LadderFilterX2<float>::maxLanes;
    std::array<LadderFilterX2<float>::Lane, maxLanes> lanes {};
    std::array<Vantor_Synth_FilterEngine*, maxLanes> alike {};
    int numLanes = 0, numAlike = 0;

    const auto run = [&]
    {
        if (numLanes > 0)
            LadderFilterX2<float>::processLanes (lanes.data(), numLanes, length);

        for (int k = 0; k < numAlike; ++k)
        {
            auto& e = *alike[(size_t) k];
            std::memcpy (e.pendingUpPair.getChannelPointer (1) + start, e.pendingUpPair.getChannelPointer (0) + start,
                         sizeof (float) * (size_t) length);
            e.ladder.copyChannelState (0, 1);
        }

        numLanes = numAlike = 0;
    };

    for (int k = 0; k < count; ++k)
    {
        auto& e = *engines[k];
        if (! e.readyToFilter())
            continue;

        const float* left = e.pendingUpPair.getChannelPointer (0) + start;
        const float* right = e.pendingUpPair.getChannelPointer (1) + start;
        const bool channelsAlike = e.ladder.channelStatesAlike (0, 1)
                                   && std::memcmp (left, right, sizeof (float) * (size_t) length) == 0;
        const int needed = channelsAlike ? 1 : 2;

        if (numLanes + needed > maxLanes)
            run();

        for (size_t c = 0; c < (size_t) needed; ++c)
            lanes[(size_t) numLanes++] = { &e.ladder, c, e.pendingUpPair.getChannelPointer (c) + start };

        if (channelsAlike)
            alike[(size_t) numAlike++] = &e;
    }

    run();
}

void Vantor_Synth_FilterEngine::filterBlocks (Vantor_Synth_FilterEngine* const* engines, int count) noexcept
{
    for (int first = 0; first < count;)
    {
        // Engines go side by side while their blocks have the same length.
        int last = first + 1;
        while (last < count && engines[last]->pendingUpLength == engines[first]->pendingUpLength)
            ++last;

        const int upLength = engines[first]->pendingUpLength;
        bool anyMoving = false;
        for (int k = first; k < last; ++k)
            anyMoving = anyMoving || engines[k]->pendingMoving;

        // Still cutoffs are filtered in one call; a moving one steps every chunk, and the still
        // engines beside it run the same chunks with their one setting.
        const int step = anyMoving ? chunkSize : juce::jmax (upLength, 1);

        for (int start = 0; start < upLength; start += step)
        {
            for (int k = first; k < last; ++k)
                engines[k]->prepareChunk (start);

            filterTogether (engines + first, last - first, start, juce::jmin (step, upLength - start));
        }

        first = last;
    }
}

bool Vantor_Synth_FilterEngine::beginBlock (juce::dsp::AudioBlock<float>& pair, juce::dsp::AudioBlock<float>& envelope,
                                            juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                                            int note, int numSamples) noexcept
{
    if (! prepareBlock (pair, envelope, modBlock, sourceRow, note, numSamples))
        return false;

    oversampler.processSamplesUp (pendingUpInputs.data(), pendingLength);
    takeUpsampledBlock();
    Vantor_Synth_FilterEngine* self = this;
    smoothCutoffs (&self, 1);
    return true;
}

bool Vantor_Synth_FilterEngine::prepareBlock (juce::dsp::AudioBlock<float>& pair, juce::dsp::AudioBlock<float>& envelope,
                                              juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                                              int note, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) pair.getNumSamples(), cutoffSignal.getNumSamples());
    if (n <= 0 || pair.getNumChannels() < 2 || ! prepared)
        return false;

    const auto& f = filterData.filter[(size_t) filterIndex];

    // 1. Key tracking, type and drive, cutoff signal.
    const float keyOffset = f.synth_filterN_key > 0.0f ? (float) (note - 64) * keyTrackPerSemitone * f.synth_filterN_key : 0.0f;
    updateFiltState();
    getCfRawVal (envelope, modBlock, sourceRow, keyOffset, n);

    // 2. The audio and the cutoff go up together, in one pass.
    pendingStereo = pair.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    pendingUpInputs = { pendingStereo.getChannelPointer (0), pendingStereo.getChannelPointer (1), cutoffSignal.getReadPointer (0) };
    pendingLength = n;
    return true;
}

void Vantor_Synth_FilterEngine::beginBlocks (Vantor_Synth_FilterEngine* const* engines, int count) noexcept
{
    // Neighbours with blocks of one length are offered a shared upsampling pass (the pair
    // checks that they can take it).
    int k = 0;
    for (; k + 1 < count; k += 2)
    {
        auto& a = *engines[k];
        auto& b = *engines[k + 1];

        if (a.pendingLength == b.pendingLength)
        {
            HalfBandOversampler::processSamplesUpPair (a.oversampler, a.pendingUpInputs.data(),
                                                       b.oversampler, b.pendingUpInputs.data(), a.pendingLength);
        }
        else
        {
            a.oversampler.processSamplesUp (a.pendingUpInputs.data(), a.pendingLength);
            b.oversampler.processSamplesUp (b.pendingUpInputs.data(), b.pendingLength);
        }
    }

    if (k < count)
        engines[k]->oversampler.processSamplesUp (engines[k]->pendingUpInputs.data(), engines[k]->pendingLength);

    for (int j = 0; j < count; ++j)
        engines[j]->takeUpsampledBlock();

    smoothCutoffs (engines, count);
}

void Vantor_Synth_FilterEngine::takeUpsampledBlock() noexcept
{
    const int n = pendingLength;
    const float* cutoff = cutoffSignal.getReadPointer (0);

    // 3. The upsampled block; the cutoff is smoothed (smoothCutoffs).
    auto upAll = oversampler.getUpsampledBlock (n);
    pendingUpPair = upAll.getSubsetChannelBlock (0, 2);
    auto smoothed = upAll.getSubsetChannelBlock (2, 1);
    cutoffSmoothed = smoothed.getChannelPointer (0);
    pendingUpLength = (int) smoothed.getNumSamples();

    // 4-5. How far the cutoff moves this block; the block's first cutoff.
    const auto range = juce::FloatVectorOperations::findMinAndMax (cutoff, n);
    pendingMoving = range.getLength() > cutoffMoveThreshold || forceUpdate;
    setLadderCutoff (cutoff[0]);

    pendingDisplayCutoff = cutoff[n - 1];
}

void Vantor_Synth_FilterEngine::smoothCutoffs (Vantor_Synth_FilterEngine* const* engines, int count) noexcept
{
    // Only a moving cutoff reads the smoothed values; a still one needs the state alone and
    // keeps its shortcut. Moving ones share passes, up to eight (two registers) at a time.
    std::array<float*, maxSmootherLanes> x {};
    std::array<int, maxSmootherLanes> n {};
    std::array<float*, maxSmootherLanes> state {};
    std::array<float, maxSmootherLanes> coef {};
    int lanes = 0;

    for (int k = 0; k < count; ++k)
    {
        auto& e = *engines[k];

        if (! e.pendingMoving)
        {
            advanceCutoffSmoother (e.cutoffSmoothed, e.pendingUpLength, e.cutoffSmoothState[0], e.cutoffSmoothCoef, e.smootherRecall);
            continue;
        }

        x[(size_t) lanes] = e.cutoffSmoothed;
        n[(size_t) lanes] = e.pendingUpLength;
        state[(size_t) lanes] = &e.cutoffSmoothState[0];
        coef[(size_t) lanes] = e.cutoffSmoothCoef;

        if (++lanes == maxSmootherLanes)
        {
            smoothCutoffLanes (x.data(), n.data(), state.data(), coef.data(), lanes);
            lanes = 0;
        }
    }

    smoothCutoffLanes (x.data(), n.data(), state.data(), coef.data(), lanes);

    for (int k = 0; k < count; ++k)
        for (auto& s : engines[k]->cutoffSmoothState)
            if (std::abs (s) <= smootherFlushLevel)
                s = 0.0f;
}

void Vantor_Synth_FilterEngine::endBlock() noexcept
{
    // 8. Back to the host rate.
    oversampler.processSamplesDown (pendingStereo);
    finishBlock();
}

void Vantor_Synth_FilterEngine::endBlocks (Vantor_Synth_FilterEngine* const* engines, int count) noexcept
{
    // 8. Back to the host rate, neighbours two at a time (the pair checks that they match).
    int k = 0;
    for (; k + 1 < count; k += 2)
        HalfBandOversampler::processSamplesDownPair (engines[k]->oversampler, engines[k]->pendingStereo,
                                                     engines[k + 1]->oversampler, engines[k + 1]->pendingStereo);
    if (k < count)
        engines[k]->oversampler.processSamplesDown (engines[k]->pendingStereo);

    for (int j = 0; j < count; ++j)
        engines[j]->finishBlock();
}

void Vantor_Synth_FilterEngine::finishBlock() noexcept
{
    // 9. Display.
    publishDisplay (pendingDisplayCutoff);
    forceUpdate = false;
}

//==============================================================================
void Vantor_Synth_FilterEngine::process (juce::dsp::AudioBlock<float>& pair, juce::dsp::AudioBlock<float>& envelope,
                                         juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                                         int note, int, int numSamples) noexcept
{
    if (! beginBlock (pair, envelope, modBlock, sourceRow, note, numSamples))
        return;

    Vantor_Synth_FilterEngine* self = this;
    filterBlocks (&self, 1);
    endBlock();
}

void Vantor_Synth_FilterEngine::publishDisplay (float lastCutoff) noexcept
{
    const int followed = globalData.currentVoiceIndex;
    if (followed != voiceIndex && followed != -1)
        return;

    const auto position = (float) (((double) prevDisplayCutoff + (double) lastCutoff) * 0.5);
    auto& f = filterData.filter[(size_t) filterIndex];

    {
        // Never wait for the display: when it holds the lock, this block's values are skipped.
        const juce::ScopedTryLock sl (filterData.displayLock);

        if (sl.isLocked() && f.synth_filterN_type != 0)
        {
            const FilterData::DisplayState next { modeCode, position, resoRamp.current, filterIndex };

            if (next != f.displayState)
            {
                f.displayState = next;
                filterData.displayChanged = true;
            }
        }
    }

    prevDisplayCutoff = position;
}
