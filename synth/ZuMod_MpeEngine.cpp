#include "synth/ZuMod_MpeEngine.h"
#include "model/SynthGlobalData.h"

#include <climits>
#include <cmath>

namespace
{
constexpr float endTracePosition = 0.999999f;   // trace position of an envelope at its end

int saturatingAdd (int a, int b) noexcept
{
    const auto sum = (long long) a + (long long) b;
    return sum > INT_MAX ? INT_MAX : (sum < 0 ? 0 : (int) sum);
}
} // namespace

ZuMod_MpeEngine::ZuMod_MpeEngine (StepSeqData& d, SynthGlobalData& g, int unitIdx, int voice)
    : Vantor_ModEngineBase (unitIdx, voice), data (d), globalData (g),
      slot (juce::jlimit (0, StepSeqData::numUnits - 1, unitIdx))
{
    displayEntry = 10 + slot;

    // The synthesiser builds its units before the data models exist: size the lookup table
    // only, and leave the rate, which reads the model, to prepare.
    envLookup.initialise (tableSize);
}

void ZuMod_MpeEngine::initialize()
{
    envLookup.initialise (tableSize);
    updateLoopSpd();
}

void ZuMod_MpeEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    refreshInterval = juce::jmax (1, (int) (0.3 * newSpec.sampleRate));
    masterPhasor.prepare (newSpec);

    phaseCapacity = (int) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);
    phaseMemory.allocate ((size_t) phaseCapacity, true);

    smoother.prepare (newSpec.sampleRate);
    fade.settle();
    updateLoopSpd();
}

void ZuMod_MpeEngine::syncToHost (float ppq)
{
    masterPhasor.syncToHost ((double) ppq);
}

void ZuMod_MpeEngine::setBpm (float newBpm)
{
    masterPhasor.setBpm (newBpm > 0.0f ? newBpm : 120.0f);
    if (masterPhasor.getSyncedState())
        updateLoopSpd();
}

//==============================================================================
void ZuMod_MpeEngine::updateLoopSpd() noexcept
{
    const auto& u = unit();
    const float rateValue = u.stepseqmenvN_rate;
    const float rate = std::isnan (rateValue) ? 0.0f : juce::jlimit (0.0f, 1.0f, rateValue);
    float hz;

    if (u.stepseqmenvN_sync == 0)
    {
        const auto power = (float) std::exp ((double) rate * std::log (108.0));
        hz = 0.05f + 9.95f * (power - 1.0f) / 107.0f;
    }
    else
    {
        hz = getSyncedLfoRate (rate, juce::jmax (0, u.stepseqmenvN_sync - 1), masterPhasor.getBpm());
    }

    masterPhasor.setFrequency (hz);
}

void ZuMod_MpeEngine::updateEnvTable() noexcept
{
    auto& u = unit();

    // The writer fills the table before it moves the version (release), so a version read
    // with acquire ordering comes with a table at least that new. A write overlapping this
    // copy moves the version again, and the next check takes the finished shape.
    const int version = u.tableVersion.load (std::memory_order_acquire);
    if (version == knownTableVersion)
        return;

    knownTableVersion = version;

    for (size_t i = 0; i < envCopy.size(); ++i)
    {
        const float v = u.envTable[i];
        envCopy[i] = v > 1.0f ? 1.0f
                              : (v >= StepSeqData::minTableValue ? v : StepSeqData::minTableValue);   // NaN reads as the bottom
    }

    envLookup.setTableFromArray (envCopy.data(), tableSize);
}

int ZuMod_MpeEngine::thresholdSamples (float stopPoint) const noexcept
{
    const float f = juce::jmax (masterPhasor.getFrequency(), 0.009f);
    const float period = 1.0f / f;
    const double samples = std::nearbyint (spec.sampleRate * (double) stopPoint * (double) period);
    return samples >= (double) INT_MAX ? INT_MAX : (int) juce::jmax (0.0, samples);
}

float ZuMod_MpeEngine::limitedSustainPos() const noexcept
{
    const float p = unit().stepseqmenvN_sustainpos;
    return std::isnan (p) ? 0.5f : juce::jlimit (0.01f, 0.99f, p);
}

void ZuMod_MpeEngine::appendTrace (float value) noexcept
{
    if (! data.traceRecording.load (std::memory_order_relaxed))
        return;

    auto& trace = unit().envTrace;
    if (trace.size() < trace.capacity())    // never grows on the audio thread
        trace.push_back (value);
}

//==============================================================================
void ZuMod_MpeEngine::startNote (int)
{
    const auto& u = unit();

    if (! u.stepseqmenvN_retrig)
    {
        delayCounter = 0;
        envAtEnd = false;
        return;
    }

    heldCount = heldCount < INT_MAX ? heldCount + 1 : heldCount;
    noteHeld = true;
    smoother.clearStates();
    masterPhasor.reset();
    updateEnvTable();
    refreshCounter = 0;
    knownTableVersion = -1;
    delayCounter = retriggerDelaySamples (u.stepseqmenvN_delay, spec.sampleRate);
    fade.start (u.stepseqmenvN_fade, spec.sampleRate);
    envAtEnd = false;
    elapsedSamples = 0;
    sustainHold = releaseSeen = false;
}

void ZuMod_MpeEngine::stopNote (int)
{
    noteHeld = false;
    const int before = heldCount;
    heldCount = juce::jmax (0, heldCount - 1);

    if (before > 1)
        return;     // another retriggered note still holds the envelope

    if (! unit().stepseqmenvN_sustainonoff || releaseSeen)
        return;

    releaseSeen = true;

    if (sustainHold)
        return;     // waiting at the sustain point: the next block runs on from there

    // Released before the sustain point: continue from it towards the end.
    sustainHold = true;
    const float sp = limitedSustainPos();
    masterPhasor.setPos (sp);
    elapsedSamples = saturatingAdd (thresholdSamples (sp), 1);
}

//==============================================================================
void ZuMod_MpeEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    const bool publish = displayRuleHolds (unit().stepseqmenvN_trig, globalData);
    processInChunks (block, numSamples, phaseCapacity,
                     [&] (juce::dsp::AudioBlock<float>& part, int n) { processChunk (part, n, publish); });
}

void ZuMod_MpeEngine::processChunk (juce::dsp::AudioBlock<float>& block, int n, bool publish) noexcept
{
    const auto& u = unit();
    auto out = block.getSingleChannelBlock (0);
    float* y = out.getChannelPointer (0);

    const auto publishFirst = [&]
    {
        if (publish)
            globalData.srcDisplayValues[(size_t) displayEntry] = y[0];
    };

    const auto finish = [&]
    {
        for (size_t c = 1; c < block.getNumChannels(); ++c)
            juce::FloatVectorOperations::copy (block.getChannelPointer (c), y, n);
    };

    if (! u.stepseqmenvN_onoff)
    {
        writeSwitchedOff (block, wasOn, publish, globalData, displayEntry);
        return;
    }

    masterPhasor.setBpm (globalData.bpm);
    masterPhasor.setSyncedState (u.stepseqmenvN_sync != 0 ? 1.0f : 0.0f);
    updateLoopSpd();
    wasOn = true;

    refreshCounter = saturatingAdd (refreshCounter, n);
    if (refreshCounter >= refreshInterval)
    {
        refreshCounter = 0;
        updateEnvTable();
    }

    if (delayCounter > 0)
    {
        delayCounter = juce::jmax (0, delayCounter - n);

        if (delayCounter > 0)
        {
            block.clear();
            if (envAtEnd)
                appendTrace (endTracePosition);
            else if (sustainHold)
                appendTrace (limitedSustainPos());
            publishFirst();
            return;
        }
    }

    const bool bipolar = u.stepseqmenvN_bipolar;

    if (envAtEnd)
    {
        juce::FloatVectorOperations::fill (y, heldValue, n);
        finish();
        appendTrace (endTracePosition);
        publishFirst();
        return;
    }

    const bool sustainOn = u.stepseqmenvN_sustainonoff;
    const bool singlePass = u.stepseqmenvN_retrig && u.stepseqmenvN_oneshot;

    // Holding needs sustain still on: switching it off while waiting lets the envelope run on
    // instead of leaving it stuck until the next retriggered note.
    if (sustainHold && ! releaseSeen && sustainOn)
    {
        // The held value stays within the output range of the current polarity.
        const float held = bipolar ? juce::jlimit (-1.0f, 1.0f, heldValue) : juce::jlimit (0.0f, 1.0f, heldValue);
        juce::FloatVectorOperations::fill (y, held, n);
    }
    else
    {
        // Counted only while an end check can use it, and never past the largest int.
        if (sustainOn || singlePass)
            elapsedSamples = saturatingAdd (elapsedSamples, n);

        // Locked to the song position once per host block: the sub-blocks of one host block
        // share its start position, and locking again would throw the phase back.
        if (u.stepseqmenvN_sync > 0 && ! u.stepseqmenvN_retrig && takeNewHostPosition (globalData.hostPpqPosition))
            syncToHost (globalData.hostPpqPosition);

        updateLoopSpd();
        masterPhasor.setOneshotState (singlePass);

        float* phaseChannels[1] { phaseMemory.get() };
        juce::dsp::AudioBlock<float> phases (phaseChannels, 1, (size_t) n);
        masterPhasor.process (phases, n);
        envLookup.processBlock (out, phases, n);

        if (bipolar)
        {
            juce::FloatVectorOperations::add (y, -0.5f, n);
            juce::FloatVectorOperations::multiply (y, 2.0f, n);
        }
    }

    if (sustainOn || singlePass)
    {
        const float stopPoint = (releaseSeen || ! sustainOn) ? 0.99f : limitedSustainPos();
        const int threshold = thresholdSamples (stopPoint);

        if (elapsedSamples >= threshold)
        {
            const auto past = (long long) elapsedSamples - (long long) threshold;
            const int idx = (int) juce::jlimit (0LL, (long long) n - 1, (long long) n - past);

            if (sustainOn)
            {
                if (! sustainHold)
                    sustainHold = true;
                else if (releaseSeen)
                    envAtEnd = true;
            }

            heldValue = y[idx];
            juce::FloatVectorOperations::fill (y + idx, heldValue, n - idx);
        }
    }

    smoother.process (out, u.stepseqmenvN_smth, n);
    fade.apply (y, n);
    finish();

    const float r = random.nextFloat();
    if (envAtEnd || (sustainHold && noteHeld))
        appendTrace (limitedSustainPos());
    else
        appendTrace (juce::jlimit (0.0f, 1.0f, masterPhasor.getCurPhasePos() + r * 0.00001f));

    publishFirst();
}
