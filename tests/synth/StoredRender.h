#pragma once
// Stored renders: the references renders are compared with on every machine.
//
// A render's last bits depend on the machine (LastBitsFingerprint.h: the maths library's
// variant, the processor's estimate instructions, the compiler). So a reference is kept as
// samples, every `step`-th frame of each channel as float, in tests/data/renders, and a render
// matches it when it lies within absolute and RMS bounds (renderBounds) set a wide margin above
// the spread those differences make and far below what a small real change makes: each
// reference has a self-check beside it that renders with a cent of detune, a filter
// coefficient moved by a part in a thousand or one voice's phase moved, and expects a failure.
// Bit-exact prints of the full renders (tests/data/renders/prints.txt) are an extra that
// applies only under the fingerprint they were recorded under and says so where it does not.
// Every comparison prints how far the render lay from its reference, so that a run on another
// machine shows the spread there.
//
// Regenerating after an intended change of the sound, never to make a failure go away:
//     VANTOR_WRITE_RENDERS=1 build/tests/vantor_tests --gtest_filter='*StoredRender*'
// rewrites the stored renders from this build and replaces all recorded prints of those renders
// with this machine's. To add this machine's prints (or another maths-library variant's, e.g.
// under GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA) and leave the renders as they are:
//     VANTOR_WRITE_RENDERS=prints build/tests/vantor_tests --gtest_filter='*StoredRender*'
// A writing test reports itself skipped with what it wrote, so a writing run never reads as a
// pass.
#include "tests/synth/LastBitsFingerprint.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace storedrender
{
/** How far a render may lie from its stored reference, in full-scale units, at any one sample
    and as RMS over the render. Calibrated on one machine by changing what differs between
    machines. The maths library's variants (without AVX2 and FMA, without AVX, without AVX-512)
    render every reference to the bit. Other implementations of the reciprocal square root in
    the filter's curves (exact, a 14-bit estimate, estimates off by their whole error bound
    either way, truncated to 12 bits) moved the references by at most 9.5e-7 at one sample and
    2.0e-7 RMS, before the curves took exact operations: the bounds are 100 and 50 times those.
    The changes the self-checks make (a part in a thousand of the filter's frequency, one
    voice's phase moved by a hundredth of a cycle, a cent of detune) move a reference by 1.3e-3
    and 2.4e-4 RMS or more, thirteen and twenty-four times the bounds. A last bit that differs
    in an oscillator's increment is another matter: the phase carries it on, and the reciprocal
    estimate's bias there moved a render with a moving tune by 1.3e-3 (3.7e-5 RMS), which is why
    pitch takes exact operations only. */
struct Bounds
{
    float maxAbs, rms;
};
inline constexpr Bounds renderBounds { 1.0e-4f, 1.0e-5f };

/** A render at the full rate: `channels` interleaved channels. */
struct Render
{
    int channels = 2;
    std::vector<float> samples;

    int frames() const { return channels > 0 ? (int) samples.size() / channels : 0; }

    void append (const juce::AudioBuffer<float>& b, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < channels; ++ch)
                samples.push_back (b.getSample (ch, i));
    }

    float peak() const
    {
        float p = 0.0f;
        for (const float v : samples)
            p = std::max (p, std::abs (v));
        return p;
    }

    /** FNV-1a over the bits of every sample: a render that moves by one bit changes it. */
    uint64_t print() const
    {
        uint64_t h = 14695981039346656037ull;
        lastbits::mixBytes (h, samples.data(), samples.size() * sizeof (float));
        return h;
    }
};

/** What is kept of a render: every `step`-th frame, from the first. */
struct Stored
{
    int channels = 2, step = 1, fullFrames = 0;
    std::vector<float> samples;
};

inline Stored keepEvery (const Render& r, int step)
{
    Stored s { r.channels, step, r.frames(), {} };
    for (int f = 0; f < r.frames(); f += step)
        for (int ch = 0; ch < r.channels; ++ch)
            s.samples.push_back (r.samples[(size_t) (f * r.channels + ch)]);
    return s;
}

inline std::string folder()
{
    return std::string (VANTOR_TEST_DATA_DIR) + "/renders";
}

inline std::string pathOf (const std::string& name)
{
    return folder() + "/" + name + ".f32";
}

// File: "VRND", then version, channels, step and full-length frames as 32-bit little-endian
// integers, then the kept samples as 32-bit little-endian floats, frame by frame.
constexpr char magic[4] = { 'V', 'R', 'N', 'D' };
constexpr uint32_t formatVersion = 1;

inline bool save (const std::string& name, const Stored& s)
{
    std::ofstream out (pathOf (name), std::ios::binary | std::ios::trunc);
    const uint32_t header[4] = { formatVersion, (uint32_t) s.channels, (uint32_t) s.step, (uint32_t) s.fullFrames };
    out.write (magic, sizeof magic);
    out.write (reinterpret_cast<const char*> (header), sizeof header);
    out.write (reinterpret_cast<const char*> (s.samples.data()), (std::streamsize) (s.samples.size() * sizeof (float)));
    return out.good();
}

/** The stored render `name`, or nothing with the reason in `error`. */
inline std::optional<Stored> load (const std::string& name, std::string& error)
{
    std::ifstream in (pathOf (name), std::ios::binary);
    char m[4] {};
    uint32_t header[4] {};
    if (! in.read (m, sizeof m) || std::memcmp (m, magic, sizeof m) != 0 || ! in.read (reinterpret_cast<char*> (header), sizeof header))
    {
        error = "no stored render at " + pathOf (name);
        return std::nullopt;
    }
    if (header[0] != formatVersion || header[1] < 1 || header[1] > 8 || header[2] < 1 || header[3] > (1u << 24))
    {
        error = "unreadable header in " + pathOf (name);
        return std::nullopt;
    }
    Stored s { (int) header[1], (int) header[2], (int) header[3], {} };
    s.samples.resize ((size_t) ((s.fullFrames + s.step - 1) / s.step * s.channels));
    if (! in.read (reinterpret_cast<char*> (s.samples.data()), (std::streamsize) (s.samples.size() * sizeof (float)))
        || in.peek() != std::ifstream::traits_type::eof())
    {
        error = "wrong length of " + pathOf (name);
        return std::nullopt;
    }
    return s;
}

/** How far a render lies from what was stored of it, over the stored frames. */
struct Distance
{
    double maxAbs = 0.0, rms = 0.0;
    int frame = 0, channel = 0;     // where the largest difference is
};

inline Distance distance (const Render& r, const Stored& s)
{
    Distance d;
    double sum = 0.0;
    size_t count = 0;
    for (int f = 0, k = 0; f < r.frames(); f += s.step, ++k)
        for (int ch = 0; ch < r.channels; ++ch)
        {
            const double diff = std::abs ((double) r.samples[(size_t) (f * r.channels + ch)]
                                          - (double) s.samples[(size_t) (k * s.channels + ch)]);
            sum += diff * diff;
            ++count;
            if (diff > d.maxAbs || ! std::isfinite (diff))
            {
                d.maxAbs = std::isfinite (diff) ? diff : HUGE_VAL;
                d.frame = f;
                d.channel = ch;
            }
        }
    d.rms = count > 0 ? std::sqrt (sum / (double) count) : 0.0;
    return d;
}

/** The render lies within `bounds` of the stored render `name` (same length and channels). */
inline ::testing::AssertionResult matchesStored (const std::string& name, const Render& r, Bounds bounds = renderBounds)
{
    std::string error;
    const auto s = load (name, error);
    if (! s)
        return ::testing::AssertionFailure() << name << ": " << error;
    if (s->channels != r.channels || s->fullFrames != r.frames())
        return ::testing::AssertionFailure() << name << ": the render has " << r.frames() << " frames of " << r.channels
                                             << " channels, the stored one " << s->fullFrames << " of " << s->channels;
    const auto d = distance (r, *s);
    std::ostringstream text;
    text << name << ": max abs " << d.maxAbs << " (frame " << d.frame << ", channel " << d.channel << "), RMS " << d.rms
         << "; bounds " << bounds.maxAbs << " and " << bounds.rms;
    if (d.maxAbs <= bounds.maxAbs && d.rms <= bounds.rms)
        return ::testing::AssertionSuccess() << text.str();
    return ::testing::AssertionFailure() << text.str();
}

//==============================================================================
// Writing mode and the bit-exact prints.

enum class Writing { no, rendersAndPrints, printsOnly };

inline Writing writing()
{
    const char* v = std::getenv ("VANTOR_WRITE_RENDERS");
    if (v == nullptr || *v == 0)
        return Writing::no;
    return std::string (v) == "prints" ? Writing::printsOnly : Writing::rendersAndPrints;
}

inline std::string printsPath()
{
    return folder() + "/prints.txt";
}

struct PrintLine
{
    uint64_t fingerprint, print;
    std::string render;
};

inline std::vector<PrintLine> readPrints()
{
    std::vector<PrintLine> lines;
    std::ifstream in (printsPath());
    std::string line;
    while (std::getline (in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s (line);
        PrintLine p {};
        if (s >> std::hex >> p.fingerprint >> p.render >> p.print)
            lines.push_back (p);
    }
    return lines;
}

/** Records `prints` (render name to print) under this machine's fingerprint. With
    `othersToo`, the recorded prints of those renders under every other fingerprint go as
    well: they were of renders that no longer exist. */
inline bool recordPrints (const std::map<std::string, uint64_t>& prints, bool othersToo)
{
    const auto here = lastbits::fingerprint().combined;
    auto lines = readPrints();
    lines.erase (std::remove_if (lines.begin(), lines.end(),
                                 [&] (const PrintLine& p)
                                 { return prints.count (p.render) > 0 && (othersToo || p.fingerprint == here); }),
                 lines.end());
    for (const auto& [name, print] : prints)
        lines.push_back ({ here, print, name });
    std::sort (lines.begin(), lines.end(), [] (const PrintLine& a, const PrintLine& b)
               { return std::tie (a.fingerprint, a.render) < std::tie (b.fingerprint, b.render); });

    std::ofstream out (printsPath(), std::ios::trunc);
    out << "# Bit-exact prints (FNV-1a over every sample's bits) of the full renders whose samples\n"
           "# are stored beside this file, by the fingerprint of what moves last bits (see\n"
           "# tests/synth/LastBitsFingerprint.h). Written by the tests in writing mode (StoredRender.h).\n"
           "# fingerprint render print\n";
    for (const auto& p : lines)
        out << std::hex << p.fingerprint << " " << p.render << " " << p.print << "\n";
    return out.good();
}

/** Why the bit-exact prints do not apply here (none recorded under this machine's
    fingerprint), or nothing when they do. */
inline std::optional<std::string> printsDoNotApply()
{
    const auto here = lastbits::fingerprint().combined;
    for (const auto& p : readPrints())
        if (p.fingerprint == here)
            return std::nullopt;
    return "no bit-exact prints recorded under this machine's fingerprint " + lastbits::fingerprint().describe()
         + "; the stored-render comparison gates the render here";
}

/** The print recorded for `render` under this machine's fingerprint, if any. */
inline std::optional<uint64_t> recordedPrint (const std::string& render)
{
    const auto here = lastbits::fingerprint().combined;
    for (const auto& p : readPrints())
        if (p.fingerprint == here && p.render == render)
            return p.print;
    return std::nullopt;
}

/** Writes the stored renders (unless only prints are wanted) and records the prints, from
    `renders` (name to full render); returns what it did, for the test's skip message. */
inline std::string write (const std::map<std::string, Render>& renders, int step)
{
    const auto mode = writing();
    std::map<std::string, uint64_t> prints;
    for (const auto& [name, r] : renders)
    {
        prints[name] = r.print();
        if (mode == Writing::rendersAndPrints && ! save (name, keepEvery (r, step)))
            return "could not write " + pathOf (name);
    }
    if (! recordPrints (prints, mode == Writing::rendersAndPrints))
        return "could not write " + printsPath();
    std::ostringstream s;
    s << "wrote " << (mode == Writing::rendersAndPrints ? "the stored renders and " : "") << "the prints of "
      << renders.size() << " renders under fingerprint " << lastbits::fingerprint().describe() << "; not a check";
    return s.str();
}
} // namespace storedrender
