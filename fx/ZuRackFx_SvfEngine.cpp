/*
 * Filters up to two channels through a saturating state-variable filter whose cutoff is moved by
 * modulation and by the input's own envelope. process() cuts the block into pieces that fit the
 * scratch rows, and each piece passes through updateParams(), the follower and processLoop().
 * Integrator states, ramps, the smoothed cutoff and the coefficient countdown persist between
 * pieces, so the filter runs on across the joins. After the last piece calcGuiCoefs() offers the
 * resulting values to the display. prepare() has to run first, since it sets the rate factors and,
 * when the rate changes, rebuilds the cutoff table.
 */
#include "fx/ZuRackFx_SvfEngine.h"

namespace
{
constexpr float ln20 = 2.9957323f;

/** tan w by its Pade form; accurate to float for w below pi/2, with its pole at pi/2. */
inline float padeTan (float w) noexcept
{
    const float w2 = w * w;
    return w * (((w2 - 378.0f) * w2 + 17325.0f) * w2 - 135135.0f)
             / (((28.0f * w2 - 3150.0f) * w2 + 62370.0f) * w2 - 135135.0f);
}

/** 20^x by the [4/4] Pade form of e^z, in double precision. */
inline double pow20 (double x) noexcept
{
    // For x from 0 to 1, z stays between 0 and about 3, where this form is close: x = 1 yields
    // about 19.98 instead of 20.
    const double z = x * 2.995732273553991;
    return ((((z + 20.0) * z + 180.0) * z + 840.0) * z + 1680.0)
         / ((((z - 20.0) * z + 180.0) * z - 840.0) * z + 1680.0);
}
} // namespace

ZuRackFx_SvfEngine::ZuRackFx_SvfEngine (FxSvfData& model) : data (model)
{
    // The power is taken of the magnitude and the sign restored, because a negative base with a
    // fractional exponent gives NaN. An input of -0.5 maps to about -0.43.
    envDepthCurve.initialise ([] (float x) { return 1.05f * (x < 0.0f ? -1.0f : 1.0f) * std::pow (std::abs (x), 1.3f); },
                              -1.0f, 1.0f, 256);
    // Both ends are fixed (0 to 0, 1 to 3 - 2 = 1) and the slope at 1 is zero, which gives finer
    // control near full resonance; 0.5 maps to about 0.18.
    resoCurve.initialise ([] (float x) { return 3.0f * std::pow (x, 3.8f) - 2.0f * std::pow (x, 5.7f); },
                          0.0f, 1.0f, 128);
    // Must precede initialize(), which reads it as the sample rate. prepare() later rebuilds the
    // table only if the real rate differs.
    curveRate = 44100.0;
    initialize();
    restoreInitialState();
}

void ZuRackFx_SvfEngine::initialize()
{
    // The top of the range stays below Nyquist at every rate: the prewarped integrator gain
    // tends to infinity at fs / 2 and the tangent form changes sign beyond it.
    const auto fs = (float) curveRate;
    // At 44100 Hz this gives 22000 Hz. At 32000 Hz the inner limit gives 16000 and the outer one
    // lowers it to 15968. At 8000 Hz the 8000 floor would exceed Nyquist, and the outer limit
    // brings it to 3992.
    topCutoff = juce::jmin (juce::jlimit (8000.0f, 22000.0f, fs * 0.5f), 0.499f * fs);
    const float lnTop = std::log (topCutoff);
    // The table is linear in log frequency: with a top of 22000 Hz, x = 0.5 gives about 663 Hz.
    cutoffCurve.initialise ([lnTop] (float x) { return std::exp ((lnTop - ln20) * x + ln20); }, 0.0f, 1.0f, 256);
}

void ZuRackFx_SvfEngine::restoreInitialState() noexcept
{
    cutoffParam = 0.5f;
    h = 1.0f; g = 0.0f; R = 1.0f;
    s1 = {}; s2 = {};
    wLP = 1.0f; wBP = 0.0f; wHP = 0.0f;
    cutoffSmoothed = 0.0f;
    // Zero makes the very first sample compute coefficients, so the neutral values above are never
    // used for filtering.
    coefCountdown = 0;
    for (auto* r : { &typeMorph, &resoRamp, &atkRamp, &relRamp, &envDepthRamp })
        r->setCurrentAndTargetValue (0.0f);
    envFollower.clearCoefficients();
    envFollower.reset();
    // A cutoff of -1 cannot come out of the processing loop, so the first comparison finds a
    // change.
    sentReso = 0.0f; sentCutoff = -1.0f; sentType = 0;
    curReso = 0.0f; curCutoff = -1.0f; curType = 0;
    firstBlock = true;
    processedSinceReset = false;
}

void ZuRackFx_SvfEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    envFollower.prepare (newSpec);

    const auto fs = (float) spec.sampleRate;
    invFs = 1.0f / fs;
    twoFs = 2.0f * fs;
    invTwoFs = 1.0f / twoFs;

    const int rampSteps = (int) std::floor (spec.sampleRate * rampSeconds);
    // These four ramps take at most one step per processed piece, so their length counts pieces,
    // not samples. The depth ramp below runs per sample while it is moving.
    for (auto* r : { &typeMorph, &resoRamp, &atkRamp, &relRamp })
        r->reset (rampSteps);
    envDepthRamp.reset ((int) std::floor (spec.sampleRate * 0.003));

    if (curveRate != spec.sampleRate)
    {
        curveRate = spec.sampleRate;
        initialize();
    }

    restoreInitialState();
    reset();
}

// Clears only the audio memory. Parameter ramps, the smoothed cutoff and the coefficients carry
// on, so the sound resumes with the current settings.
void ZuRackFx_SvfEngine::reset()
{
    envFollower.reset();
    s1 = {};
    s2 = {};
}

float ZuRackFx_SvfEngine::attackSeconds (float x) noexcept
{
    // (20^x - 1) / 19 runs from 0 to 1 and is scaled to the time range. At x = 0.5 it is about
    // 0.18, which gives roughly 18 ms.
    return (float) (0.0999 * (pow20 (x) - 1.0) / 19.0 + 0.0001);
}

float ZuRackFx_SvfEngine::releaseSeconds (float x) noexcept
{
    // Same law as the attack: x = 0.5 gives about 110 ms.
    return (float) (0.599 * (pow20 (x) - 1.0) / 19.0 + 0.001);
}

void ZuRackFx_SvfEngine::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();

    runUnitBlock (data, block, false, [this] (juce::dsp::AudioBlock<float>& b)
    {
        // The per-sample rows live in the shared scratch blocks; a block longer than them (the
        // rack never sends one) is processed in pieces rather than read past their end.
        const auto rows = juce::jmin (tempBlk.getNumSamples(), phBlk.getNumSamples());
        if (rows == 0 || tempBlk.getNumChannels() == 0 || phBlk.getNumChannels() == 0)
            return;

        const auto total = b.getNumSamples();
        size_t start = 0;
        // rows is above zero here, so each pass over remaining samples makes progress. The body
        // also runs once for an empty block, so parameters still update.
        do
        {
            const auto len = juce::jmin (rows, total - start);
            auto part = b.getSubBlock (start, len);
            processChunk (part);
            start += len;
        } while (start < total);

        calcGuiCoefs();
    });
}

void ZuRackFx_SvfEngine::processChunk (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int n = (int) block.getNumSamples();
    // The integrator states exist for two channels; further channels are left unfiltered.
    const int numChannels = (int) juce::jmin<size_t> (block.getNumChannels(), 2);
    auto cutoffMod = tempBlk.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);
    auto envelope = phBlk.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);

    updateParams (cutoffMod, n);
    // The follower has to read the block before the level is cut to a quarter below, or the
    // envelope would be four times too small for a linear detector.
    envFollower.processBlock (block, envelope, numChannels, n);

    auto* env = envelope.getChannelPointer (0);
    if (envDepthRamp.isSmoothing())
        for (int i = 0; i < n; ++i)
            env[i] *= envDepthRamp.getNextValue();
    else
        juce::FloatVectorOperations::multiply (env, envDepthRamp.getTargetValue(), n);

    // The band-pass saturation works on the signal at a quarter of its level.
    auto voice = block.getSubsetChannelBlock (0, (size_t) numChannels);
    voice.multiplyBy (0.25f);
    processLoop (voice, env, cutoffMod.getChannelPointer (0), numChannels, n);
    voice.multiplyBy (4.0f);
}

void ZuRackFx_SvfEngine::updateParams (juce::dsp::AudioBlock<float>& cutoffMod, int numSamples) noexcept
{
    cutoffParam = data.cutoff.value;

    // Cutoff modulation is per sample: the signal sources are added as they run.
    auto* cm = cutoffMod.getChannelPointer (0);
    juce::FloatVectorOperations::clear (cm, numSamples);
    const auto& cf = data.cutoff;
    if (cf.active)
    {
        for (const auto& [source, depth] : { std::pair { cf.source1, cf.depth1 }, std::pair { cf.source2, cf.depth2 } })
        {
            if (source <= 0 || depth == 0.0f)
                continue;
            const float d = scurve->calcModDep2 (depth);
            // Sources 1 to 7 contribute one value for the whole piece; from 8 on they select a
            // per-sample row, so source 10 reads channel 2. A row that does not exist adds
            // nothing.
            if (source <= 7)
                juce::FloatVectorOperations::add (cm, d * getSourceValue (source, numSamples), numSamples);
            else if ((size_t) (source - 8) < modSignalBlk.getNumChannels())
                juce::FloatVectorOperations::addWithMultiply (cm, modSignalBlk.getChannelPointer ((size_t) (source - 8)), d,
                                                              (int) juce::jmin ((size_t) numSamples, modSignalBlk.getNumSamples()));
        }
        // Limits the sum of both slots, before base cutoff and envelope are added. The total is
        // clamped again in processLoop().
        juce::FloatVectorOperations::clip (cm, cm, -0.99999988f, 1.0f, numSamples);
    }

    const float r = juce::jlimit (1.0e-8f, 0.999999f, getModulated (data.reso, numSamples));
    curReso = r;
    resoRamp.setTargetValue (r);

    // The follower's coefficients follow their ramps; a ramp without steps jumps, and the
    // coefficient is then set from the new value at once.
    const float atk = juce::jlimit (1.0e-5f, 0.999999f, getModulated (data.envAttack, numSamples));
    // The comparison has to be made before the new target is stored, otherwise it could never see
    // a change.
    const bool atkChanged = atk != atkRamp.getTargetValue();
    atkRamp.setTargetValue (atk);
    if (atkChanged || atkRamp.isSmoothing())
        envFollower.setAtk (attackSeconds (atkRamp.getNextValue()));

    const float rel = juce::jlimit (1.0e-5f, 0.999999f, getModulated (data.envRelease, numSamples));
    const bool relChanged = rel != relRamp.getTargetValue();
    relRamp.setTargetValue (rel);
    if (relChanged || relRamp.isSmoothing())
        envFollower.setRel (releaseSeconds (relRamp.getNextValue()));

    envDepthRamp.setTargetValue (envDepthCurve.processSample (juce::jlimit (-1.0f, 1.0f, getModulated (data.envDepth, numSamples))));

    curType = data.filterType;
    // Types 0, 1 and 2 become 0, 0.5 and 1, so going from low-pass to high-pass glides through
    // band-pass. Other values leave the morph target as it is.
    if (curType >= 0 && curType <= 2)
        typeMorph.setTargetValue (0.5f * (float) curType);
}

void ZuRackFx_SvfEngine::processLoop (juce::dsp::AudioBlock<float>& block, const float* envelope, const float* cutoffMod,
                                      int numChannels, int numSamples) noexcept
{
    // ln 2 over the samples in 1.5 ms: at 48000 Hz that is 72 samples and a = 0.0096, so half of a
    // cutoff jump is covered in 1.5 ms. The minimum of 1 keeps a below 1.
    const float a = 0.693147f / juce::jmax (0.0015f * (float) spec.sampleRate, 1.0f);
    const float rs = resoCurve.processSample (resoRamp.getNextValue());
    const float morph = juce::jlimit (0.0f, 1.0f, typeMorph.getNextValue());

    std::array<float*, 2> ch { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    float c = 0.0f;
    for (int j = 0; j < numSamples; ++j)
    {
        cutoffSmoothed += (cutoffParam + envelope[j] + cutoffMod[j] - cutoffSmoothed) * a;
        c = juce::jlimit (1.0e-5f, 1.0f, cutoffSmoothed);
        // Coefficients are renewed every 32 samples. The countdown survives the call, so the
        // spacing does not depend on block size.
        if (--coefCountdown <= 0)
        {
            updateCoefs (c, rs);
            calcFiltOutFactors (morph);
            coefCountdown = 32;
        }

        for (int k = 0; k < numChannels; ++k)
        {
            float& x = ch[(size_t) k][j];
            float& z1 = s1[(size_t) k];
            float& z2 = s2[(size_t) k];
            // Solves the feedback loop without a unit delay, treating it as linear; saturation
            // follows in the next step. Leaving saturation aside, g = 1, R = 0.5, zero states and
            // x = 1 give h = 1/3 and hp = bp = lp = 1/3, and hp + 2R bp + lp returns x.
            const float hp = (x - g * z1 - (2.0f * R * z1 + z2)) * h;
            const float bp = fastTanh (g * hp + z1, 0.25f);
            // The state is built from the saturated bp, so the limiting also acts on the following
            // samples.
            z1 = g * hp + bp;
            const float lp = z2 + g * bp;
            z2 = lp + g * bp;
            x = wLP * lp + wBP * bp + wHP * hp;
        }
    }

    for (int k = 0; k < 2; ++k)
    {
        if (std::abs (s1[(size_t) k]) <= 1.0e-8f) s1[(size_t) k] = 0.0f;
        if (std::abs (s2[(size_t) k]) <= 1.0e-8f) s2[(size_t) k] = 0.0f;
    }
    curCutoff = numSamples > 0 ? c : 0.0f;
}

void ZuRackFx_SvfEngine::updateCoefs (float c, float rs) noexcept
{
    const float f = juce::jmin (cutoffCurve.processSample (c), topCutoff);
    // Full resonance would bring the damping to 0; the floor keeps a trace of it.
    R = juce::jmax (1.0e-4f, 1.0f - rs);
    // This is pi f / fs: 12000 Hz at 48000 Hz gives pi/4 and hence g of about 1.
    const float w = 6.2831855f * f * invTwoFs;
    g = padeTan (w) * invTwoFs * twoFs;
    h = 1.0f / (1.0f + g * (2.0f * R + g));
}

void ZuRackFx_SvfEngine::calcFiltOutFactors (float morph) noexcept
{
    const auto& root = curveTables->table[Tables::sqrtCurve];
    const auto T = [&root] (float x) { return juce::jlimit (0.0f, 1.0f, root.processSample (x)); };

    // Pure types get exact weights without a table lookup. In between, morph 0.25 passes 0.5 to
    // the curve for both LP and BP; a square root makes each about 0.707, whose squares add up to
    // 1.
    if (morph <= 0.0f)       { wLP = 1.0f; wBP = 0.0f; wHP = 0.0f; }
    else if (morph < 0.5f)   { wLP = T (1.0f - 2.0f * morph); wBP = T (2.0f * morph); wHP = 0.0f; }
    else if (morph == 0.5f)  { wLP = 0.0f; wBP = 1.0f; wHP = 0.0f; }
    else if (morph < 1.0f)   { const float m = 2.0f * (morph - 0.5f); wLP = 0.0f; wBP = T (1.0f - m); wHP = T (m); }
    else                     { wLP = 0.0f; wBP = 0.0f; wHP = 1.0f; }
}

void ZuRackFx_SvfEngine::calcGuiCoefs() noexcept
{
    // firstBlock forces a request after prepare() even if the values happen to match those last
    // sent.
    const bool changed = curType != sentType || curCutoff != sentCutoff || curReso != sentReso || firstBlock;
    // A request still waiting keeps the current values unsent; they go out once it is taken.
    if (changed && data.requestDisplay (curType, curCutoff, curReso))
    {
        firstBlock = false;
        sentType = curType;
        sentCutoff = curCutoff;
        sentReso = curReso;
    }
}
