#pragma once

#include "dsp/ZuSsePhasor.h"
#include "model/OscData.h"
#include "model/SynthGlobalData.h"

#include <juce_dsp/juce_dsp.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

/** The blocks a voice hands its oscillator engines, owned by a test: three output pairs,
    phase (8), scratch and width (1 each), modulation A (16) and B (1 x 7), shared (8), LFO (1),
    and the level and pan pairs. Views of n samples are taken per call, as the voice does. */
struct OscEngineTestRig
{
    static constexpr int maxBlock = 512;

    OscEngineTestRig()
    {
        out = make (outMem, 6);
        phase = make (phaseMem, 8);
        scratch = make (scratchMem, 1);
        width = make (widthMem, 1);
        modA = make (modAMem, 16);
        shared = make (sharedMem, 8);
        lfo = make (lfoMem, 1);
        level = make (levelMem, 2);
        pan = make (panMem, 2);
        modB = juce::dsp::AudioBlock<float> (modBMem, 1, 7);
        modB.clear();

        // Catalogue defaults the engines rely on.
        for (int k = 0; k < 3; ++k)
        {
            auto& r = osc.oscUnits[(size_t) k];
            r.synth_oscN_onoff = k < 2;
            r.synth_oscN_wid.value = 1.0f;
            r.synth_oscN_detune.value = 0.5f;
            r.synth_oscN_phpos = -1.0f;
        }
        g.synth_mixer_osc[0].value = 1.0f;
        g.synth_mixer_osc[1].value = 0.0f;
        g.synth_mixer_osc[2].value = 0.0f;
    }

    juce::dsp::AudioBlock<float> make (juce::HeapBlock<char>& mem, size_t channels)
    {
        juce::dsp::AudioBlock<float> b (mem, channels, (size_t) maxBlock, 16);
        b.clear();
        return b;
    }

    juce::dsp::ProcessSpec spec (double rate) const { return { rate, (juce::uint32) maxBlock, 2 }; }

    /** Every modulation A sample (channel by channel) from modAValue(), then the seven
        modulation B values from modBValue(): the draw order the fuzzing tests are seeded for. */
    template <typename ModAValue, typename ModBValue>
    void fillModulation (ModAValue&& modAValue, ModBValue&& modBValue)
    {
        for (size_t c = 0; c < modA.getNumChannels(); ++c)
            for (int i = 0; i < maxBlock; ++i)
                modA.setSample ((int) c, i, modAValue());
        for (int i = 0; i < 7; ++i)
            modB.setSample (0, i, modBValue());
    }

    /** n-sample views, as the voice passes them. */
    struct Views
    {
        juce::dsp::AudioBlock<float> pair[3], phase, scratch, width, modA, shared, lfo;
    };

    Views views (int n)
    {
        const auto s = (size_t) n;
        Views v;
        for (size_t k = 0; k < 3; ++k)
            v.pair[k] = out.getSubsetChannelBlock (2 * k, 2).getSubBlock (0, s);
        v.phase = phase.getSubBlock (0, s);
        v.scratch = scratch.getSubBlock (0, s);
        v.width = width.getSubBlock (0, s);
        v.modA = modA.getSubBlock (0, s);
        v.shared = shared.getSubBlock (0, s);
        v.lfo = lfo.getSubBlock (0, s);
        return v;
    }

    OscData osc;
    SynthGlobalData g;
    ZuSsePhasor<float> vibrato;
    juce::HeapBlock<char> outMem, phaseMem, scratchMem, widthMem, modAMem, modBMem, sharedMem, lfoMem, levelMem, panMem;
    juce::dsp::AudioBlock<float> out, phase, scratch, width, modA, modB, shared, lfo, level, pan;
};

/** Three engines of one kind on the rig, prepared as a voice prepares them, with what each
    renders collected per engine. The engine kinds differ in how they are called, so the
    section passes that call in and the block loop and collection stay common. */
template <typename Engine>
struct OscSectionRig : OscEngineTestRig
{
    explicit OscSectionRig (double sampleRate) : rate (sampleRate)
    {
        for (auto& e : engines)
        {
            e = std::make_unique<Engine> (osc);
            e->prepare (spec (rate));
            e->setScratchBlocks (level, pan);
        }
        vibrato.prepare (spec (rate));
    }

    /** Renders `total` samples in blocks of `block`: processOne (k, views, offset, n) runs
        engine k on the block, then its output pair is copied into left[k] and right[k]. */
    template <typename ProcessOne>
    void renderBlocks (int total, int block, ProcessOne&& processOne)
    {
        for (auto& c : left)
            c.assign ((size_t) total, 0.0f);
        for (auto& c : right)
            c.assign ((size_t) total, 0.0f);

        for (int done = 0; done < total; done += block)
        {
            const int n = std::min (block, total - done);
            auto v = views (n);

            for (int k = 0; k < 3; ++k)
            {
                processOne (k, v, done, n);

                for (int i = 0; i < n; ++i)
                {
                    left[(size_t) k][(size_t) (done + i)] = v.pair[k].getSample (0, i);
                    right[(size_t) k][(size_t) (done + i)] = v.pair[k].getSample (1, i);
                }
            }
        }
    }

    double rate;
    float glide = 0.0f;
    std::array<std::unique_ptr<Engine>, 3> engines;
    std::array<std::vector<float>, 3> left, right;
};

/** Parameter values a fuzzing test throws at an engine: 0, 1, +-100000 or anything in -1..1,
    and modulation slots with any source (valid or not), any depth and either activity. */
struct ExtremeAutomation
{
    explicit ExtremeAutomation (juce::Random& source) : rnd (source) {}

    float extreme()
    {
        switch (rnd.nextInt (5))
        {
            case 0:  return 0.0f;
            case 1:  return 1.0f;
            case 2:  return rnd.nextBool() ? 100000.0f : -100000.0f;
            default: return rnd.nextFloat() * 2.0f - 1.0f;
        }
    }

    void randomSlots (OscData::ModTarget& t)
    {
        t.value = extreme();
        t.modsrc1 = rnd.nextInt (25);
        t.modsrc2 = rnd.nextInt (25);
        t.moddep1 = rnd.nextFloat() * 2.0f - 1.0f;
        t.moddep2 = rnd.nextFloat() * 2.0f - 1.0f;
        t.modActive = rnd.nextBool();
    }

    juce::Random& rnd;
};

/** Random transposition, pitch bend (range +-48 semitones), vibrato rate and depth, and
    portamento mode, drawn from rnd in this order; the vibrato depth goes to OSC2 too when
    `bothDepths` is set. */
inline void randomPitchGlobals (SynthGlobalData& g, juce::Random& rnd, bool bothDepths)
{
    g.synth_transp = (float) rnd.nextInt ({ -24, 25 });
    g.pitchBend = rnd.nextFloat() * 2.0f - 1.0f;
    g.pbrange_hi = g.pbrange_lo = 48.0f;
    g.vibRateHz = rnd.nextFloat() * 20.0f;
    g.synth_vib_osc1dep.value = rnd.nextFloat();
    if (bothDepths)
        g.synth_vib_osc2dep.value = g.synth_vib_osc1dep.value;
    g.synth_portmode = rnd.nextInt (2);
}

/** Sum of squared differences between x and x one `period` later, and the energy of x, from
    sample `from` on: how far a signal is from repeating with that period. */
struct PeriodicityError
{
    PeriodicityError (const std::vector<float>& x, size_t period, size_t from)
    {
        for (size_t i = from; i + period < x.size(); ++i)
        {
            diff += juce::square ((double) x[i] - x[i + period]);
            energy += juce::square ((double) x[i]);
        }
    }

    double diff = 0.0, energy = 0.0;
};

/** Frequency in Hz from the upward zero crossings of x (linear interpolation between samples). */
inline double measureFrequency (const std::vector<float>& x, double rate)
{
    double first = -1.0, last = -1.0;
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++count;
        }
    }
    return count > 1 ? (count - 1) * rate / (last - first) : 0.0;
}

inline double centsBetween (double f, double reference) { return 1200.0 * std::log2 (f / reference); }

/** x under a four-term Blackman-Harris window, read at any frequency: a unit sine reads 1. */
struct WindowedSignal
{
    WindowedSignal (const std::vector<float>& x, double sampleRate) : rate (sampleRate), xw (x.size())
    {
        const auto n = x.size();
        for (size_t i = 0; i < n; ++i)
        {
            const double a = juce::MathConstants<double>::twoPi * (double) i / (double) (n - 1);
            const double win = 0.35875 - 0.48829 * std::cos (a) + 0.14128 * std::cos (2 * a) - 0.01168 * std::cos (3 * a);
            xw[i] = win * x[i];
            wsum += win;
        }
    }

    double magnitudeAt (double f) const
    {
        // A rotating phasor instead of a sin/cos per sample.
        const double w = juce::MathConstants<double>::twoPi * f / rate;
        const double cw = std::cos (w), sw = std::sin (w);
        double re = 0.0, im = 0.0, c = 1.0, s = 0.0;
        for (const double v : xw)
        {
            re += v * c;
            im -= v * s;
            const double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
        }
        return 2.0 * std::sqrt (re * re + im * im) / wsum;
    }

    double rate;
    std::vector<double> xw;
    double wsum = 0.0;
};

/** The strongest folded partial of a sawtooth at f (Hz) in x, in dB relative to its
    fundamental: every partial above Nyquist is folded back and read within +-6 Hz; folds that
    land within 20 Hz of a true harmonic cannot be told apart and are skipped, and so are folds
    above `bandTop` Hz. */
inline double strongestAliasDb (const std::vector<float>& x, double f, double rate, double bandTop = 1.0e9,
                                int partials = 240)
{
    const double nyquist = 0.5 * rate;
    const WindowedSignal spectrum (x, rate);
    const double fundamental = spectrum.magnitudeAt (f);
    double worst = 0.0;

    for (int k = 1; k <= partials; ++k)
    {
        const double p = k * f;
        if (p < nyquist)
            continue;

        double a = std::fmod (p, rate);
        if (a > nyquist)
            a = rate - a;

        const double nearestHarmonic = std::round (a / f) * f;
        if (std::abs (a - nearestHarmonic) < 20.0 || a < 20.0 || a > bandTop)
            continue;

        for (double d = -6.0; d <= 6.0; d += 1.0)
            worst = std::max (worst, spectrum.magnitudeAt (a + d));
    }
    return 20.0 * std::log10 (std::max (worst, 1.0e-12) / fundamental);
}

inline float peakOf (const std::vector<float>& x, size_t from = 0)
{
    float p = 0.0f;
    for (size_t i = from; i < x.size(); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}
