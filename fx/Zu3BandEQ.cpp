/*
 * Filters the block through five IIR stages and keeps a magnitude curve of the result for display.
 * For each block, process first lets updateParams move the ramps and redesign the stages
 * concerned, then runs the chain, and only then rebuilds the curve if a design changed. The curve
 * stays pending until the model accepts it. prepare has to come before process, because it sets
 * the rate, the ramp lengths and the number of curve points that the later steps rely on.
 */
#include "fx/Zu3BandEQ.h"

namespace
{
constexpr float lowShelfQ = 0.75f, peakQ = 0.71f, highShelfQ = 0.75f;
constexpr double designRateBeforePrepare = 44100.0;
} // namespace

Zu3BandEQ::Zu3BandEQ (EqData& model) : data (model)
{
    initialize();
}

float Zu3BandEQ::freqLaw (float v, float lo, float hi) noexcept
{
    // Interpolates linearly between the logarithms of the two ends, so equal steps of v are equal
    // musical intervals. On 20..350 Hz, v = 0.5 gives about 83.7 Hz, the geometric mean.
    const double lnLo = std::log ((double) lo);
    return juce::jmax (20.0f, (float) std::exp ((double) v * (std::log ((double) hi) - lnLo) + lnLo));
}

float Zu3BandEQ::gainFactor (float g) noexcept
{
    // 10^(12 g / 20) written as an exponential: g = 0 gives 1 and g = 1 about 3.98. The cut to 0
    // at -100 dB lies outside the -1..1 range that updateParams passes on.
    return 12.0f * g <= -100.0f ? 0.0f : std::exp (g * 0.6f * 2.3025851f);
}

void Zu3BandEQ::initialize()
{
    spec = { designRateBeforePrepare, 32, 2 };
    halfRate = 0.5f * (float) spec.sampleRate;
    lpMax = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);

    curveFreqs.resize (80);
    curveFreqs[0] = 20.0;
    // The exponent runs from ln 20 in steps of ln (1050) / 80, so k = 79 stops one step short of
    // 21 kHz.
    for (int k = 1; k < 80; ++k)
        curveFreqs[(size_t) k] = (float) std::exp ((double) ((float) k * 0.0125f) * 6.956545443151569 + 2.995732273553991);
    // Both buffers get their full size here, so rebuilding the curve during processing does not
    // allocate.
    scratchMags.assign ((size_t) EqData::curveSize, 0.0);
    curve.assign ((size_t) EqData::curveSize, 0.0);

    restoreInitialState();
    chain.prepare (spec);
}

void Zu3BandEQ::restoreInitialState() noexcept
{
    // Designs at the middle of every range, flat bands; the first block redesigns every stage
    // from its ramp at the unit's own rate.
    const double r = designRateBeforePrepare;
    *chain.get<0>().state = Coefs::makeFirstOrderHighPass (r, freqLaw (0.5f, hpMin, hpMax));
    *chain.get<1>().state = Coefs::makeLowShelf (r, freqLaw (0.5f, lowMin, lowMax), lowShelfQ, 1.0f);
    *chain.get<2>().state = Coefs::makePeakFilter (r, freqLaw (0.5f, midMin, midMax), 0.8f, 1.0f);
    *chain.get<3>().state = Coefs::makeHighShelf (r, freqLaw (0.5f, highMin, highMax), highShelfQ, 1.0f);
    *chain.get<4>().state = Coefs::makeFirstOrderLowPass (r, freqLaw (0.5f, lpMin, 20000.0f));
    chain.setBypassed<0> (false);
    chain.setBypassed<1> (false);
    chain.setBypassed<2> (false);
    chain.setBypassed<3> (false);
    chain.setBypassed<4> (false);

    for (auto* g : { &lowGainRamp, &midGainRamp, &highGainRamp })
        g->setCurrentAndTargetValue (0.0f);
    for (auto* f : { &lowFreqRamp, &midFreqRamp, &highFreqRamp })
        f->setCurrentAndTargetValue (0.5f);
    hpRamp.setCurrentAndTargetValue (0.1f);
    lpRamp.setCurrentAndTargetValue (0.99f);

    curveChanged = false;
    curvePending = false;
    firstBlock = true;
    processedSinceReset = false;
}

void Zu3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    halfRate = 0.5f * (float) spec.sampleRate;
    // The top of the low-pass range follows the rate: 20000 Hz at 44.1 kHz, but 15968 Hz at 32
    // kHz.
    lpMax = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);

    // Counts the leading display points up to half the rate, as the filters have no response to
    // report above it. At 44.1 kHz all 80 remain; at 32 kHz 77 do.
    numCurvePoints = 0;
    while (numCurvePoints < curveFreqs.size() && curveFreqs[numCurvePoints] <= (double) halfRate)
        ++numCurvePoints;

    // One filter per channel; at least two, the rack's blocks being stereo.
    auto chainSpec = spec;
    chainSpec.numChannels = juce::jmax<juce::uint32> (2, spec.numChannels);
    // The designs go in before chain.prepare because a JUCE IIR filter sizes its memory by the
    // order of its coefficients. Later redesigns keep each stage's order, first at the two ends
    // and second in between.
    restoreInitialState();
    chain.prepare (chainSpec);

    // These steps are counted in blocks, since updateParams draws one value per block: at 44.1 kHz
    // 0.0004 x 44100 truncates to 17, so a glide lasts 17 blocks whatever their size.
    const int steps = (int) std::floor (0.0004 * spec.sampleRate);
    for (auto* r : { &lowGainRamp, &midGainRamp, &highGainRamp, &lowFreqRamp, &midFreqRamp, &highFreqRamp, &hpRamp, &lpRamp })
        r->reset (steps);

    reset();
}

// Clears the filter memories only; ramps, designs and a pending curve carry on.
void Zu3BandEQ::reset()
{
    chain.reset();
}

// The chain takes its stage index as a template argument, so a run-time index needs this switch.
// Numbers outside 0..4 report false.
bool Zu3BandEQ::isStageBypassed (int stage) const noexcept
{
    switch (stage)
    {
        case 0: return chain.isBypassed<0>();
        case 1: return chain.isBypassed<1>();
        case 2: return chain.isBypassed<2>();
        case 3: return chain.isBypassed<3>();
        case 4: return chain.isBypassed<4>();
        default: return false;
    }
}

float Zu3BandEQ::slotOffset (int slot, int numSamples) const noexcept
{
    return getModulated (data.slotRecord (slot), numSamples);   // the record's value is 0
}

// Draws one step from both ramps, even if only one of them is moving, and redesigns the stage from
// the pair. Assigning through the state pointer updates the coefficient object that all channels
// of the stage share.
void Zu3BandEQ::designBand (int stage, Smoother& gainRamp, Smoother& freqRamp) noexcept
{
    const double r = spec.sampleRate;
    const float factor = gainFactor (gainRamp.getNextValue());
    const float v = freqRamp.getNextValue();
    switch (stage)
    {
        case 1: *chain.get<1>().state = Coefs::makeLowShelf (r, freqLaw (v, lowMin, lowMax), lowShelfQ, factor); break;
        case 2: *chain.get<2>().state = Coefs::makePeakFilter (r, freqLaw (v, midMin, midMax), peakQ, factor); break;
        // The limit takes effect only below a rate of about 32064 Hz, where 0.499 times the rate
        // drops under the 16000 Hz top of the range.
        default:
            // A shelf at Nyquist puts a double pole on the unit circle: keep it just below.
            *chain.get<3>().state = Coefs::makeHighShelf (r, juce::jmin (freqLaw (v, highMin, highMax), halfRate, 0.499f * (float) r),
                                                          highShelfQ, factor);
            break;
    }
    ++designCount;
}

void Zu3BandEQ::updateParams (int numSamples) noexcept
{
    // The first block after prepare redesigns every stage that is in use, even with all ramps at
    // rest, because the starting designs were made for 44.1 kHz.
    const bool force = firstBlock;
    bool changed = false;

    hpRamp.setTargetValue (data.highPass);
    if (hpRamp.isSmoothing() || force)
    {
        const float v = hpRamp.getNextValue();
        if (v == 0.0f)
        {
            chain.get<0>().reset();
            chain.setBypassed<0> (true);
        }
        else
        {
            chain.setBypassed<0> (false);
            *chain.get<0>().state = Coefs::makeFirstOrderHighPass (spec.sampleRate, freqLaw (v, hpMin, hpMax));
            ++designCount;
        }
        changed = true;
    }

    lpRamp.setTargetValue (data.lowPass);
    if (lpRamp.isSmoothing() || force)
    {
        const float v = lpRamp.getNextValue();
        if (v == 1.0f)
        {
            chain.get<4>().reset();
            chain.setBypassed<4> (true);
        }
        else
        {
            // Strictly below Nyquist: the first-order design has its pole there.
            chain.setBypassed<4> (false);
            *chain.get<4>().state = Coefs::makeFirstOrderLowPass (spec.sampleRate, juce::jmin (freqLaw (v, lpMin, lpMax), halfRate, lpMax));
            ++designCount;
        }
        changed = true;
    }

    struct Band { int stage; float gain, freq; int gainSlot, freqSlot; Smoother& gainRamp; Smoother& freqRamp; };
    // Modulation slots 0..2 offset the band gains and 3..5 the band frequencies. The ramps are
    // held by reference, so the loop advances the members themselves.
    const Band bands[] { { 1, data.lowGain, data.lowFreq, 0, 3, lowGainRamp, lowFreqRamp },
                         { 2, data.midGain, data.midFreq, 1, 4, midGainRamp, midFreqRamp },
                         { 3, data.highGain, data.highFreq, 2, 5, highGainRamp, highFreqRamp } };
    for (const auto& b : bands)
    {
        // The sum of knob and modulation is held just inside the range: 0.9 + 0.3 becomes
        // 0.999999, a little under +12 dB.
        b.gainRamp.setTargetValue (juce::jlimit (-0.999999f, 0.999999f, b.gain + slotOffset (b.gainSlot, numSamples)));
        b.freqRamp.setTargetValue (juce::jlimit (1.0e-8f, 0.999999f, b.freq + slotOffset (b.freqSlot, numSamples)));
        if (b.gainRamp.isSmoothing() || b.freqRamp.isSmoothing() || force)
        {
            designBand (b.stage, b.gainRamp, b.freqRamp);
            changed = true;
        }
    }

    curveChanged = changed;
    // The model value has the last word on bypassing, whatever the ramp branches above chose. With
    // highPass at 0 the stage is out in this block even if hpRamp is still gliding. updateMagList
    // tests the same two parameters, so the curve leaves out the same stages.
    chain.setBypassed<0> (data.highPass <= 0.0f);
    chain.setBypassed<1> (false);
    chain.setBypassed<2> (false);
    chain.setBypassed<3> (false);
    chain.setBypassed<4> (data.lowPass >= 1.0f);
    firstBlock = false;
}

void Zu3BandEQ::process (const Context& context)
{
    juce::ScopedNoDenormals noDenormals;
    auto block = context.getOutputBlock();

    runUnitBlock (data, block, false, [this] (juce::dsp::AudioBlock<float>& b)
    {
        updateParams ((int) b.getNumSamples());

        // The chain holds one filter per prepared channel, at least two; channels beyond that are
        // left unfiltered.
        auto voice = b.getSubsetChannelBlock (0, juce::jmin<size_t> (b.getNumChannels(), juce::jmax<juce::uint32> (2, spec.numChannels)));
        chain.process (juce::dsp::ProcessContextReplacing<float> (voice));

        if (curveChanged)
        {
            updateMagList();
            // A curve not yet handed over is overwritten by a newer one, so the model receives the
            // latest.
            curvePending = true;
            curveChanged = false;
        }
        // The editor may hold the curve lock; the audio thread never waits, it retries next block.
        if (curvePending && data.tryDepositMagList (curve))
            curvePending = false;
    });
}

void Zu3BandEQ::updateMagList() noexcept
{
    const auto n = numCurvePoints;
    const double rate = spec.sampleRate;
    // Stages in series multiply their linear magnitudes. The first contributing stage has to
    // overwrite instead, because the curve starts at 0 and a product with it would stay 0.
    auto multiplyBy = [this, n, rate] (const Stage& stage, bool first)
    {
        stage.state->getMagnitudeForFrequencyArray (curveFreqs.data(), scratchMags.data(), n, rate);
        for (size_t i = 0; i < n; ++i)
            curve[i] = first ? scratchMags[i] : curve[i] * scratchMags[i];
    };

    // Entries from numCurvePoints upward keep this 0.
    std::fill (curve.begin(), curve.end(), 0.0);
    const bool withHighPass = data.highPass > 0.0f;
    if (withHighPass)
        multiplyBy (chain.get<0>(), true);
    multiplyBy (chain.get<1>(), ! withHighPass);
    multiplyBy (chain.get<2>(), false);
    multiplyBy (chain.get<3>(), false);
    if (data.lowPass < 1.0f)
        multiplyBy (chain.get<4>(), false);
}
