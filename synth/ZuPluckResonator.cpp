/*
 * Turns a note and a decay time into a recirculating delay and runs audio through it. The tuning
 * setters derive frequency and delayLength, setDacay derives feedback from that frequency, and
 * processSamples reads delayLength and feedback while carrying the ring, lastOutput and loopState
 * from block to block. prepare comes first, since tuning depends on the sample rate and maxDelay;
 * then tuning, then setDacay.
 */
#include "synth/ZuPluckResonator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float tiny = 1.0e-8f;             // states below this are flushed to 0
constexpr float sixtyDb = 6.9077554f;       // ln 1000
}

ZuPluckResonator::ZuPluckResonator (OscData& o) : oscData (o)
{
    delaySmoother.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
}

void ZuPluckResonator::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    spec.numChannels = 1;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    // One slot more than the longest delay: 44100 Hz gives 44101 slots, so a delay of 44100
    // reaches the oldest sample and not the one just written.
    maxDelay = (int) std::lround (spec.sampleRate);
    line.assign ((size_t) juce::jmax (4, maxDelay + 1), 0.0f);
    delaySmoother.prepare (spec);
    delaySmoother.setCutoffFrequency (0.5);
    midiNote = 48;
    prepared = true;
    reset();
}

void ZuPluckResonator::clearLine() noexcept
{
    std::fill (line.begin(), line.end(), 0.0f);
    linePos = 0;
}

void ZuPluckResonator::reset()
{
    clearLine();
    delaySmoother.reset (0.0);
    lastOutput = 0.0f;
    quietSamples = 0;
    lineCleared = true;
}

void ZuPluckResonator::updateDelayLength() noexcept
{
    const float rate = (float) spec.sampleRate;
    frequency = juce::jlimit (1.0f, 0.5f * rate, frequency);

    // One period of the loop is the sample of feedback, the averaging filter's phase delay and
    // the line's delay, all at the fundamental. The line interpolates linearly, whose phase
    // delay at high frequencies is not its fraction: the fraction is solved for exactly.
    const double w = juce::MathConstants<double>::twoPi * (double) frequency / (double) rate;
    const double sw = std::sin (w), cw = std::cos (w);
    // Phase lag of 0.5 / (1 - 0.5 z^-1) at w, in samples. For 440 Hz at 44100 Hz it is 0.996,
    // which leaves 100.227 - 1 - 0.996 = 98.231 for the line.
    const double averagingDelay = std::atan2 (0.5 * sw, 1.0 - 0.5 * cw) / w;
    const double wanted = juce::jlimit (0.0, (double) maxDelay, (double) rate / frequency - 1.0 - averagingDelay);

    const double whole = std::floor (wanted);
    // A linear read with fraction a lags by atan (a sw / (1 - a (1 - cw))). Setting that tangent
    // to u gives a = u / (sw + u (1 - cw)); if the divisor vanishes, the plain fraction is used.
    const double u = std::tan (w * (wanted - whole));
    const double denominator = sw + u * (1.0 - cw);
    const double fraction = (std::abs (denominator) > 1.0e-12 && std::isfinite (u))
                                ? juce::jlimit (0.0, 1.0, u / denominator) : wanted - whole;

    delayLength = (float) juce::jlimit (0.0, (double) maxDelay, whole + fraction);
}

void ZuPluckResonator::setMidiNote (SynthGlobalData&, int note) noexcept
{
    midiNote = juce::jlimit (0, 127, note);
    frequency = 440.0f * std::exp2 ((float) (midiNote - 69) / 12.0f);
    updateDelayLength();
    reset();
    // The smoother starts at the new length: a freshly tuned string does not sweep into pitch.
    delaySmoother.reset ((double) delayLength);
}

float ZuPluckResonator::setTuneFine (float tune, float fine) noexcept
{
    float semis = tune + fine;
    if (! std::isfinite (semis))
        semis = 0.0f;

    // The 200 semitone limit keeps exp2 finite. Unlike setMidiNote this leaves the line filled, so
    // a ringing string carries on at the new pitch.
    frequency = 440.0f * std::exp2 ((juce::jlimit (-200.0f, 200.0f, semis) + (float) midiNote - 69.0f) / 12.0f);
    updateDelayLength();
    delaySmoother.reset ((double) delayLength);
    return delayLength;
}

float ZuPluckResonator::setDacay (float seconds) noexcept
{
    const float passes = std::isfinite (seconds) ? seconds * frequency : 0.0f;
    // One second at 100 Hz is 100 passes, so the gain is exp (-6.9078 / 100) = 0.933. The floor
    // avoids a division by zero: zero, negative or non-finite times give a feedback of 0.
    feedback = std::exp (-sixtyDb / juce::jmax (passes, 0.000001f));
    return feedback;
}

void ZuPluckResonator::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& in = context.getInputBlock();
    auto& out = context.getOutputBlock();

    if (in.getNumChannels() == 0 || out.getNumChannels() == 0)
        return;

    const int n = (int) juce::jmin (in.getNumSamples(), out.getNumSamples());
    processSamples (in.getChannelPointer (0), out.getChannelPointer (0), n);
}

void ZuPluckResonator::processSamples (const float* input, float* output, int numSamples) noexcept
{
    if (! prepared || numSamples <= 0)
        return;

    const int size = (int) line.size();
    const float limit = (float) juce::jmin (maxDelay, size - 1);
    float* const ring = line.data();
    int pos = linePos;
    float last = lastOutput, state = loopState, peak = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        // The input is read before output[i] is written, which is what lets the two buffers alias.
        // Writing v to the ring before the read makes a delay of 0 return v itself.
        const float v = input[i] + last;
        const auto d = (float) delaySmoother.processSample (0, (double) delayLength);

        ring[pos] = v;
        const int readPos = pos;
        pos = pos == 0 ? size - 1 : pos - 1;

        const float delay = juce::jlimit (0.0f, limit, d);
        const int delayInt = (int) std::floor (delay);
        const float delayFrac = delay - (float) delayInt;
        // Older samples lie at higher indices because pos counts down. With 44101 slots, position
        // 44050 and delay 98 give 44148, which wraps to 47.
        int index1 = readPos + delayInt;
        int index2 = index1 + 1;
        if (index2 >= size)
        {
            index1 %= size;
            index2 %= size;
        }
        const float value1 = ring[index1];
        const float y = value1 + delayFrac * (ring[index2] - value1);

        const float s = 0.5f * (feedback * y + state);
        state = s;
        last = s;
        output[i] = s;
        peak = juce::jmax (peak, std::abs (v));
    }

    linePos = pos;
    lastOutput = std::abs (last) < tiny ? 0.0f : last;
    loopState = std::abs (state) < tiny ? 0.0f : state;
    delaySmoother.snapToZero();

    // Once nothing audible has entered the line for longer than the line is long, what it
    // still holds can only decay into denormals: clear it once.
    if (peak < tiny)
    {
        // The cap stops the count from overflowing, yet stays above the largest threshold,
        // maxDelay + 2. A delay of 98.2 needs more than 100 quiet samples, so with blocks of 64
        // the second quiet block clears the line.
        quietSamples = juce::jmin (quietSamples + numSamples, maxDelay + 4);
        if (! lineCleared && quietSamples > (int) delayLength + 2)
        {
            clearLine();
            lastOutput = loopState = 0.0f;
            lineCleared = true;
        }
    }
    else
    {
        quietSamples = 0;
        lineCleared = false;
    }
}
