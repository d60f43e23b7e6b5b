// Helper of the end-to-end case that plays a MIDI file: writes the file, then measures the
// rendered WAV for the number of sounding voices and the envelope timing.
//
//   voice_envelope_check write-midi FILE
//   voice_envelope_check check FILE.wav
//   voice_envelope_check pitch FILE.wav HZ        the held note sounds at HZ within one cent
//   voice_envelope_check chord FILE.wav KEY COUNT  COUNT adjacent keys from KEY all sound
//   voice_envelope_check set-midifx-order IN OUT ORDER   rewrites a state chunk's MIDI-effect order
//
// The MIDI file (120 BPM, 480 ticks per beat) plays key 60 at 0 s, key 64 at 0.5 s and key 67
// at 1 s, and releases all three at 2 s. The render uses an amplifier attack of about 133 ms
// and a release of about 285 ms. Exit status 0 when every check holds, 1 otherwise.
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr double noteOffSeconds = 2.0;
constexpr double releaseSeconds = 0.2854;

void put32 (std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((unsigned char) (v >> shift));
}

int writeMidi (const char* path)
{
    std::vector<unsigned char> track;
    auto event = [&track] (std::uint32_t delta, std::initializer_list<unsigned char> bytes)
    {
        // Variable-length delta time.
        unsigned char buf[4];
        int n = 0;
        buf[n++] = (unsigned char) (delta & 0x7f);
        while ((delta >>= 7) > 0)
            buf[n++] = (unsigned char) ((delta & 0x7f) | 0x80);
        while (n > 0)
            track.push_back (buf[--n]);
        track.insert (track.end(), bytes);
    };

    event (0, { 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20 });     // 500,000 us per beat: 120 BPM
    event (0, { 0x90, 60, 100 });
    event (480, { 0x90, 64, 100 });                       // 0.5 s
    event (480, { 0x90, 67, 100 });                       // 1.0 s
    event (960, { 0x80, 60, 0 });                         // 2.0 s
    event (0, { 0x80, 64, 0 });
    event (0, { 0x80, 67, 0 });
    event (0, { 0xff, 0x2f, 0x00 });

    std::vector<unsigned char> file { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0, 'M', 'T', 'r', 'k' };
    put32 (file, (std::uint32_t) track.size());
    file.insert (file.end(), track.begin(), track.end());

    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (file.data()), (std::streamsize) file.size());
    return out ? 0 : 1;
}

struct Wav
{
    int rate = 0;
    std::vector<float> left, right;
};

bool readWav (const char* path, Wav& wav)
{
    std::ifstream in (path, std::ios::binary);
    std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        return false;

    auto u32 = [&bytes] (size_t at) { std::uint32_t v; std::memcpy (&v, bytes.data() + at, 4); return v; };
    int channels = 0;

    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const auto size = u32 (at + 4);
        if (std::memcmp (bytes.data() + at, "fmt ", 4) == 0 && size >= 16)
        {
            channels = bytes[at + 10] | (bytes[at + 11] << 8);
            wav.rate = (int) u32 (at + 12);
        }
        else if (std::memcmp (bytes.data() + at, "data", 4) == 0 && channels == 2)
        {
            const size_t frames = std::min<size_t> (size, bytes.size() - at - 8) / 8;
            for (size_t f = 0; f < frames; ++f)
            {
                float l, r;
                std::memcpy (&l, bytes.data() + at + 8 + f * 8, 4);
                std::memcpy (&r, bytes.data() + at + 12 + f * 8, 4);
                wav.left.push_back (l);
                wav.right.push_back (r);
            }
            return wav.rate > 0;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

int failures = 0;

void expect (bool ok, const std::string& what)
{
    std::printf ("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (! ok)
        ++failures;
}

int check (const char* path)
{
    Wav wav;
    if (! readWav (path, wav))
    {
        std::printf ("FAILED: cannot read %s as a stereo float WAV\n", path);
        return 1;
    }

    auto span = [&wav] (double from, double to, bool peakOnly)
    {
        const auto a = (size_t) std::lround (from * wav.rate);
        const auto b = std::min (wav.left.size(), (size_t) std::lround (to * wav.rate));
        double sum = 0.0, peak = 0.0;
        for (size_t i = a; i < b; ++i)
        {
            const double s = 0.5 * (wav.left[i] + wav.right[i]);
            sum += s * s;
            peak = std::max (peak, (double) std::max (std::abs (wav.left[i]), std::abs (wav.right[i])));
        }
        return peakOnly ? peak : (b > a ? std::sqrt (sum / (double) (b - a)) : 0.0);
    };
    auto rms = [&span] (double a, double b) { return span (a, b, false); };
    auto peak = [&span] (double a, double b) { return span (a, b, true); };

    const double onset = rms (0.0, 0.02), one = rms (0.25, 0.45), two = rms (0.75, 0.95), three = rms (1.25, 1.95);
    std::printf ("rms_onset=%f rms_one_voice=%f rms_two_voices=%f rms_three_voices=%f\n", onset, one, two, three);

    expect (one > 1.0e-3, "one held note is audible");
    expect (onset < 0.6 * one, "the attack is still rising over the first 20 ms");
    expect (std::abs (rms (0.2, 0.3) - rms (0.35, 0.45)) < 0.1 * one, "the first note has reached its sustain by 0.2 s");
    expect (two > 1.2 * one && two < 1.6 * one, "a second held note adds a voice");
    expect (three > 1.1 * two && three < 1.4 * two, "a third held note adds a voice");

    const double tailStart = rms (noteOffSeconds + 0.01, noteOffSeconds + 0.05);
    expect (tailStart > 0.05 * three, "the release tail follows the note-offs");
    expect (tailStart < three, "the release starts falling at the note-offs");
    expect (peak (noteOffSeconds + releaseSeconds + 0.1, (double) wav.left.size() / wav.rate) < 1.0e-4,
            "every voice has ended after the release time");

    std::printf ("failures=%d\n", failures);
    return failures == 0 ? 0 : 1;
}
/** Average frequency of the left channel between two times, from the first and the last
    upward zero crossing (with hysteresis, so a ripple near zero is not a crossing) and the
    number of periods between them. */
double measureFrequency (const Wav& wav, double from, double to)
{
    const auto a = (size_t) std::lround (from * wav.rate);
    const auto b = std::min (wav.left.size(), (size_t) std::lround (to * wav.rate));
    double first = -1.0, last = -1.0;
    int periods = -1;
    bool armed = false;

    for (size_t i = a + 1; i < b; ++i)
    {
        const float x0 = wav.left[i - 1], x1 = wav.left[i];
        if (x1 < -0.02f)
            armed = true;
        if (armed && x0 < 0.0f && x1 >= 0.0f)
        {
            const double t = (double) (i - 1) + x0 / (x0 - x1);   // linear interpolation of the crossing
            if (first < 0.0)
                first = t;
            last = t;
            ++periods;
            armed = false;
        }
    }
    return periods > 0 ? periods * wav.rate / (last - first) : 0.0;
}

int pitch (const char* path, double expectedHz)
{
    Wav wav;
    if (! readWav (path, wav))
    {
        std::printf ("FAILED: cannot read %s as a stereo float WAV\n", path);
        return 1;
    }

    const double hz = measureFrequency (wav, 0.2, 1.2);
    const double cents = hz > 0.0 ? 1200.0 * std::log2 (hz / expectedHz) : 1.0e9;
    std::printf ("measured_hz=%.4f cents_off=%.3f\n", hz, cents);
    expect (std::abs (cents) < 1.0, "the note sounds at its pitch within one cent");
    return failures == 0 ? 0 : 1;
}

/** Magnitude of the mono mix at one frequency over a Hann-windowed stretch (Goertzel). */
double magnitudeAt (const Wav& wav, double hz, double from, double to)
{
    const auto a = (size_t) std::lround (from * wav.rate);
    const auto b = std::min (wav.left.size(), (size_t) std::lround (to * wav.rate));
    const double w = 2.0 * M_PI * hz / wav.rate, coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = a; i < b; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) (i - a) / (double) (b - a));
        const double s0 = window * 0.5 * (wav.left[i] + wav.right[i]) + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt (s1 * s1 + s2 * s2 - coeff * s1 * s2);
}

int chord (const char* path, int firstKey, int count)
{
    Wav wav;
    if (! readWav (path, wav))
    {
        std::printf ("FAILED: cannot read %s as a stereo float WAV\n", path);
        return 1;
    }

    // Adjacent keys below an octave above the first: no key's fundamental is a harmonic of
    // another, so each one shows only when its own voice sounds.
    int sounding = 0;
    for (int k = 0; k < count; ++k)
    {
        const double hz = 440.0 * std::pow (2.0, (firstKey + k - 69) / 12.0);
        const double peak = magnitudeAt (wav, hz, 0.3, 1.3);
        const double between = magnitudeAt (wav, hz * std::pow (2.0, 1.0 / 24.0), 0.3, 1.3);
        std::printf ("key=%d hz=%.2f magnitude=%.4f between=%.4f\n", firstKey + k, hz, peak, between);
        sounding += peak > 10.0 * between ? 1 : 0;
    }
    expect (sounding == count, std::to_string (sounding) + " of " + std::to_string (count) + " keys sound");
    return failures == 0 ? 0 : 1;
}
/** A state chunk is the framework's binary XML: the magic "VC2!", a little-endian byte
    count, then the document text and a terminating zero. Rewrites the value of the attribute
    whose text up to the opening quote is key (what names the order in the failure message). */
int setChunkOrder (const char* inPath, const char* outPath, const std::string& key, const char* what,
                   const std::string& order)
{
    std::ifstream in (inPath, std::ios::binary);
    std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 9 || std::memcmp (bytes.data(), "VC2!", 4) != 0)
    {
        std::printf ("FAILED: %s is not a state chunk\n", inPath);
        return 1;
    }

    std::string text (bytes.begin() + 8, bytes.end());
    text = text.substr (0, text.find ('\0'));
    const auto at = text.find (key);
    if (at == std::string::npos)
    {
        std::printf ("FAILED: no %s order in the chunk\n", what);
        return 1;
    }
    const auto end = text.find ('"', at + key.size());
    text.replace (at + key.size(), end - (at + key.size()), order);

    std::vector<unsigned char> out { 'V', 'C', '2', '!' };
    const auto size = (std::uint32_t) text.size() + 1;
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((unsigned char) (size >> shift));
    out.insert (out.end(), text.begin(), text.end());
    out.push_back (0);

    std::ofstream file (outPath, std::ios::binary);
    file.write (reinterpret_cast<const char*> (out.data()), (std::streamsize) out.size());
    return file ? 0 : 1;
}
/** Whether an effect changed a single held note: the note's level moved by more than 1.5 %
    or sound remains after the plain render has fallen silent. The voices start at random
    phases, so renders are compared by level, not sample by sample. */
int effectAudible (const char* basePath, const char* fxPath, bool expectAudible)
{
    Wav base, fx;
    if (! readWav (basePath, base) || ! readWav (fxPath, fx) || base.left.size() != fx.left.size() || base.rate <= 0)
    {
        std::printf ("FAILED: cannot compare %s with %s\n", basePath, fxPath);
        return 1;
    }
    auto rms = [] (const Wav& w, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += 0.5 * ((double) w.left[i] * w.left[i] + (double) w.right[i] * w.right[i]);
        return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
    };
    const size_t n = base.left.size();
    const size_t tailStart = std::min (n, (size_t) (0.95 * base.rate));
    const double baseLevel = rms (base, 0, tailStart), fxLevel = rms (fx, 0, tailStart);
    const double baseTail = rms (base, tailStart, n), fxTail = rms (fx, tailStart, n);
    const double ratio = baseLevel > 0.0 ? fxLevel / baseLevel : 0.0;
    const bool audible = std::abs (ratio - 1.0) > 0.015 || fxTail > std::max (1.0e-4, 4.0 * baseTail);
    std::printf ("level_ratio=%.4f tail=%.6f base_tail=%.6f\n", ratio, fxTail, baseTail);
    if (baseLevel < 1.0e-3)
    {
        std::printf ("FAILED: the plain render is silent\n");
        return 1;
    }
    if (audible != expectAudible)
    {
        std::printf ("FAILED: the effect is %s\n", audible ? "audible" : "inaudible");
        return 1;
    }
    return 0;
}
} // namespace

// ---- audio-effect delay case: declaration (body at the end of the file) ----
int delayEchoMain (int argc, char** argv);

int main (int argc, char** argv)
{
    if (const int rc = delayEchoMain (argc, argv); rc >= 0)
        return rc;
    if (argc == 3 && std::strcmp (argv[1], "write-midi") == 0)
        return writeMidi (argv[2]);
    if (argc == 3 && std::strcmp (argv[1], "check") == 0)
        return check (argv[2]);
    if (argc == 4 && std::strcmp (argv[1], "pitch") == 0)
        return pitch (argv[2], std::atof (argv[3]));
    if (argc == 5 && std::strcmp (argv[1], "set-midifx-order") == 0)
        return setChunkOrder (argv[2], argv[3], "midifx_order=\"", "MIDI-effect", argv[4]);
    if (argc == 5 && std::strcmp (argv[1], "chord") == 0)
        return chord (argv[2], std::atoi (argv[3]), std::atoi (argv[4]));
    if (argc == 4 && std::strcmp (argv[1], "effect-audible") == 0)
        return effectAudible (argv[2], argv[3], true);
    if (argc == 4 && std::strcmp (argv[1], "effect-inaudible") == 0)
        return effectAudible (argv[2], argv[3], false);

    std::fprintf (stderr, "usage: voice_envelope_check write-midi FILE | check FILE.wav | pitch FILE.wav HZ"
                          " | chord FILE.wav KEY COUNT | effect-audible|effect-inaudible BASE.wav FX.wav\n");
    return 2;
}

// ==== audio-effect delay case ===========================================================
//   voice_envelope_check set-fx-order IN OUT ORDER      rewrites a state chunk's audio-effect order
//   voice_envelope_check echo-spacing FILE.wav SECONDS  the echoes of a short note repeat every SECONDS
// Returns -1 for any other mode, so main goes on with its own.
namespace
{
/** The echo period of a short note: the lag (0.2 .. 0.6 s) at which the level envelope after
    the note's onset repeats best, and the level at the first echo against the gap before it. */
int echoSpacing (const char* path, double expectedSeconds)
{
    Wav wav;
    if (! readWav (path, wav))
    {
        std::printf ("FAILED: cannot read %s as a stereo float WAV\n", path);
        return 1;
    }

    const size_t hop = (size_t) std::lround (wav.rate * 0.001);    // 1 ms envelope steps
    float top = 0.0f;
    for (size_t i = 0; i < wav.left.size(); ++i)
        top = std::max (top, std::abs (wav.left[i]) + std::abs (wav.right[i]));
    size_t onset = 0;
    while (onset < wav.left.size() && std::abs (wav.left[onset]) + std::abs (wav.right[onset]) < 0.01f * top)
        ++onset;

    std::vector<double> env;
    for (size_t i = onset; i + hop <= wav.left.size(); i += hop)
    {
        double sum = 0.0;
        for (size_t k = i; k < i + hop; ++k)
            sum += 0.5 * ((double) wav.left[k] * wav.left[k] + (double) wav.right[k] * wav.right[k]);
        env.push_back (std::sqrt (sum / (double) hop));
    }

    double mean = 0.0;
    for (double v : env)
        mean += v;
    mean /= (double) std::max<size_t> (1, env.size());

    int bestLag = 0;
    double best = -1.0e300;
    for (int lag = 200; lag <= 600 && (size_t) lag < env.size(); ++lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i + (size_t) lag < env.size(); ++i)
            sum += (env[i] - mean) * (env[i + (size_t) lag] - mean);
        sum /= (double) (env.size() - (size_t) lag);
        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }

    const auto level = [&env] (double from, double to)
    {
        double peak = 0.0;
        for (size_t i = (size_t) (from * 1000.0); i < std::min (env.size(), (size_t) (to * 1000.0)); ++i)
            peak = std::max (peak, env[i]);
        return peak;
    };
    const double echo = level (expectedSeconds - 0.005, expectedSeconds + 0.05);
    const double gap = level (expectedSeconds - 0.08, expectedSeconds - 0.02);

    std::printf ("onset_s=%.4f echo_period_s=%.4f echo_level=%.5f gap_level=%.5f\n",
                 (double) onset / wav.rate, bestLag * 0.001, echo, gap);
    expect (std::abs (bestLag * 0.001 - expectedSeconds) <= 0.003, "the echoes repeat at the delay time");
    expect (echo > 2.0 * gap, "the first echo stands out of the gap before it");
    return failures == 0 ? 0 : 1;
}
} // namespace

int delayEchoMain (int argc, char** argv)
{
    if (argc == 5 && std::strcmp (argv[1], "set-fx-order") == 0)
        return setChunkOrder (argv[2], argv[3], " fx_order=\"", "audio-effect", argv[4]);
    if (argc == 4 && std::strcmp (argv[1], "echo-spacing") == 0)
        return echoSpacing (argv[2], std::atof (argv[3]));
    return -1;
}
// ==== end of audio-effect delay case ====================================================
