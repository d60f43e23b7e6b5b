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
} // namespace

// ---- audio-effect delay case: declaration (body at the end of the file) ----
int delayEchoMain (int argc, char** argv);
// ---- audio-effect every-type case: declaration (body at the end of the file) ----
int everyTypeMain (int argc, char** argv);

int main (int argc, char** argv)
{
    if (const int rc = delayEchoMain (argc, argv); rc >= 0)
        return rc;
    if (const int rc = everyTypeMain (argc, argv); rc >= 0)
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

    std::fprintf (stderr, "usage: voice_envelope_check write-midi FILE | check FILE.wav | pitch FILE.wav HZ"
                          " | chord FILE.wav KEY COUNT | fx-type TYPE BASE.wav FX.wav\n");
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

// ==== audio-effect every-type case ======================================================
//   voice_envelope_check fx-type TYPE BASE.wav FX.wav   FX shows what effect TYPE alone does to BASE
// Each type is held to what it is: delays to their echo spacing, filters to their attenuation
// above the cutoff, dynamics to their ceiling or gain curve, modulation effects to their rate,
// with the values worked out from each effect's own laws at the settings the case uses.
// Returns -1 for any other mode.
namespace
{
constexpr double keyHz = 130.8127826502993;   // key 48, the note every render plays

// The two plays of the case (the renders' timings): a short note for the effects that repeat
// or prolong it, and a long one for those that move over time or settle slowly.
constexpr double shortOnset = 0.3;
constexpr double longFrom = 1.0, longTo = 2.9;  // inside the held note, every effect settled

double monoRms (const Wav& w, double from, double to)
{
    const auto a = (size_t) std::lround (from * w.rate), b = std::min (w.left.size(), (size_t) std::lround (to * w.rate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i)
        sum += 0.25 * ((double) w.left[i] + w.right[i]) * ((double) w.left[i] + w.right[i]);
    return b > a ? std::sqrt (sum / (double) (b - a)) : 0.0;
}

double peakIn (const Wav& w, double from, double to)
{
    const auto a = (size_t) std::lround (from * w.rate), b = std::min (w.left.size(), (size_t) std::lround (to * w.rate));
    double peak = 0.0;
    for (size_t i = a; i < b; ++i)
        peak = std::max ({ peak, (double) std::abs (w.left[i]), (double) std::abs (w.right[i]) });
    return peak;
}

/** The side signal against the mid: 0 for a mono render. */
double sideRatio (const Wav& w, double from, double to)
{
    const auto a = (size_t) std::lround (from * w.rate), b = std::min (w.left.size(), (size_t) std::lround (to * w.rate));
    double side = 0.0, mid = 0.0;
    for (size_t i = a; i < b; ++i)
    {
        side += ((double) w.left[i] - w.right[i]) * ((double) w.left[i] - w.right[i]);
        mid += ((double) w.left[i] + w.right[i]) * ((double) w.left[i] + w.right[i]);
    }
    return mid > 0.0 ? std::sqrt (side / mid) : 0.0;
}

double dB (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1.0e-12)); }

/** The effect's gain at one frequency, in dB: the effect's render against the plain one. */
double gainAt (const Wav& base, const Wav& fx, double hz, double from, double to)
{
    return dB (magnitudeAt (fx, hz, from, to) / std::max (magnitudeAt (base, hz, from, to), 1.0e-12));
}

/** Levels over consecutive windows, in dB: the RMS (hz 0) or the magnitude at hz. */
std::vector<double> levelSeries (const Wav& w, double from, double to, double window, double hz = 0.0)
{
    std::vector<double> levels;
    for (double t = from; t + window <= to + 1.0e-9; t += window)
        levels.push_back (dB (hz > 0.0 ? magnitudeAt (w, hz, t, t + window) : monoRms (w, t, t + window)));
    return levels;
}

/** The period of a series' swing, in seconds: the lag of the best autocorrelation between
    minSeconds and maxSeconds, refined between its neighbours. */
double swingPeriod (const std::vector<double>& series, double window, double minSeconds, double maxSeconds)
{
    double mean = 0.0;
    for (double v : series)
        mean += v;
    mean /= (double) std::max<size_t> (1, series.size());
    const auto corr = [&] (size_t lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i + lag < series.size(); ++i)
            sum += (series[i] - mean) * (series[i + lag] - mean);
        return sum / (double) (series.size() - lag);
    };
    const auto lo = (size_t) std::ceil (minSeconds / window), hi = std::min (series.size() - 2, (size_t) (maxSeconds / window));
    size_t best = lo;
    for (size_t lag = lo; lag <= hi; ++lag)
        if (corr (lag) > corr (best))
            best = lag;
    const double a = corr (best - 1), b = corr (best), c = corr (best + 1);
    const double shift = (a - 2.0 * b + c) != 0.0 ? 0.5 * (a - c) / (a - 2.0 * b + c) : 0.0;
    return ((double) best + std::clamp (shift, -0.5, 0.5)) * window;
}

double spread (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()) - *std::min_element (v.begin(), v.end()); }

/** The echoes of the short note: their period (the best repeat of the 1 ms level envelope
    after the onset, 0.2 to 0.6 s) and each echo's level (the peak of the envelope around
    onset + k periods). */
struct Echoes
{
    double period = 0.0;
    std::vector<double> levels;     // the note itself first
};

Echoes echoesOf (const Wav& w, double skip = 0.0)
{
    std::vector<double> env;
    const auto onset = (size_t) std::lround ((shortOnset + skip) * w.rate), hop = (size_t) std::lround (0.001 * w.rate);
    for (size_t i = onset; i + hop <= w.left.size(); i += hop)
        env.push_back (monoRms (w, (double) i / w.rate, (double) (i + hop) / w.rate));
    Echoes e;
    e.period = swingPeriod (env, 0.001, 0.2, 0.6);
    for (int k = 0; k < 4; ++k)
    {
        double peak = 0.0;
        for (size_t i = (size_t) std::lround (k * e.period * 1000.0); i < std::min (env.size(), (size_t) std::lround ((k * e.period + 0.1) * 1000.0)); ++i)
            peak = std::max (peak, env[i]);
        e.levels.push_back (peak);
    }
    return e;
}

/** Noise between the harmonics against the harmonics themselves, above 3 kHz, in dB: how far
    the first echo of the short note is from a clean copy of it. */
double noiseBetweenHarmonics (const Wav& w, double from, double to)
{
    double at = 0.0, between = 0.0;
    for (double hz = 3000.0; hz < 12000.0; hz += 5.0)
    {
        const double k = hz / keyHz, off = std::abs (k - std::round (k));
        const double m = magnitudeAt (w, hz, from, to);
        (off < 0.15 ? at : between) += m * m;
    }
    return 10.0 * std::log10 (std::max (between, 1.0e-30) / std::max (at, 1.0e-30));
}

int fxType (int type, const char* basePath, const char* fxPath)
{
    Wav base, fx;
    if (! readWav (basePath, base) || ! readWav (fxPath, fx) || base.left.size() != fx.left.size())
    {
        std::printf ("FAILED: cannot compare %s with %s\n", basePath, fxPath);
        return 1;
    }
    const auto number = [] (const char* name, double v) { std::printf ("%s=%.4f\n", name, v); return v; };
    const auto harmonic = [&] (int k) { return gainAt (base, fx, k * keyHz, longFrom, longTo); };
    const auto level = [&] (double from, double to) { return dB (monoRms (fx, from, to) / std::max (monoRms (base, from, to), 1.0e-12)); };
    const auto echoPeriod = [&] (double expected, double tolerance, double skip = 0.0)
    {
        const auto e = echoesOf (fx, skip);
        number ("echo_period_s", e.period);
        number ("echo_1_level", e.levels[1] / std::max (e.levels[0], 1.0e-12));
        expect (std::abs (e.period - expected) <= tolerance, "the echoes repeat every " + std::to_string (expected) + " s");
        return e;
    };

    switch (type)
    {
        case 10:    // simple delay: dotted 1/8 at 120 BPM, feedback 0.5, a clean copy
        {
            const auto e = echoPeriod (0.375, 0.003);
            const double halving = number ("echo_2_to_1", e.levels[2] / std::max (e.levels[1], 1.0e-12));
            expect (halving > 0.4 && halving < 0.62, "each echo comes back at the feedback, half as loud");
            expect (number ("echo_noise_db", noiseBetweenHarmonics (fx, shortOnset + 0.38, shortOnset + 0.48)) < -22.0,
                    "the echo is a clean copy of the note");
            break;
        }
        case 11:    // reverse delay: echoes at the same spacing (counted past the note itself), each
        {           // played backwards: it rises into its loudest point and stops there
            echoPeriod (0.375, 0.005, 0.4);
            double loudest = 0.0, at = 0.0;
            for (double t = shortOnset + 0.375; t < shortOnset + 0.75; t += 0.005)
                if (const double v = monoRms (fx, t, t + 0.01); v > loudest)
                    loudest = v, at = t;
            const double before = monoRms (fx, at - 0.06, at - 0.05), after = monoRms (fx, at + 0.03, at + 0.04);
            expect (number ("rise_before_db", dB (before / loudest)) < -6.0, "the first echo rises into its loudest point");
            expect (number ("fall_after_db", dB (after / loudest)) < -6.0, "and ends there, the note's attack last");
            break;
        }
        case 12:    // modulated delay: the spacing, moved a little by its modulation, which bends the
            echoPeriod (0.375, 0.008);     // echo's pitch: its upper harmonics leave their lines
            expect (number ("echo_noise_db", noiseBetweenHarmonics (fx, shortOnset + 0.38, shortOnset + 0.48)) > -5.0,
                    "the echo's upper harmonics smeared by the moving delay");
            break;
        case 13:    // grain delay: the delay plus half the default 52.5 ms grain
            echoPeriod (0.375 + 0.5 * 0.0525, 0.004);
            break;
        case 14:    // lo-fi delay: the spacing, the echoes reduced to 8 bits (a steady delay, so
        {           // the noise between the harmonics is the quantiser's, not a bent pitch)
            echoPeriod (0.375, 0.003);
            const double noise = number ("echo_noise_db", noiseBetweenHarmonics (fx, shortOnset + 0.38, shortOnset + 0.48));
            expect (noise > -20.0 && noise < -8.0, "the echo carries the 8-bit grain between its harmonics");
            break;
        }
        case 15:    // state-variable low-pass at 0.3: two poles, 12 dB an octave above the cutoff
        {           // (measured over two octaves, harmonics 4 to 16: renders differ little there)
            const double g4 = harmonic (4), g16 = harmonic (16);
            number ("gain_h1_db", harmonic (1));
            expect (std::abs (number ("slope_db_per_octave", 0.5 * (g16 - g4)) + 12.0) < 2.5, "12 dB an octave above the cutoff");
            expect (g16 < -35.0, "the 16th harmonic is far below the cutoff's pass band");
            break;
        }
        case 16:    // formant filter, vowel "A": peaks near 650 Hz and 1.2 kHz, the fundamental cut
        {
            const double h1 = harmonic (1), h5 = harmonic (5), h7 = harmonic (7), h9 = harmonic (9), h15 = harmonic (15);
            number ("gain_h1_db", h1); number ("gain_h5_db", h5); number ("gain_h7_db", h7); number ("gain_h9_db", h9); number ("gain_h15_db", h15);
            expect (h5 > h1 + 15.0 && h9 > h1 + 15.0, "the formants stand far above the fundamental");
            expect (h5 > h7 + 6.0 && h9 > h7 + 6.0, "with a valley between the first and the second formant");
            expect (h9 > h15 + 8.0, "and falling above the second");
            break;
        }
        case 17:    // three-band EQ, low shelf at its full +12 dB (111.8 Hz, Q 0.75): worked +4.25 dB
        {           // at the fundamental, +0.27 dB at the second harmonic, flat above
            expect (std::abs (number ("gain_h1_db", harmonic (1)) - 4.249) < 0.2, "the shelf's gain at the fundamental");
            expect (std::abs (number ("gain_h2_db", harmonic (2)) - 0.271) < 0.2, "and at the second harmonic");
            for (int k : { 3, 4 })
                expect (std::abs (harmonic (k)) < 0.2, "harmonic " + std::to_string (k) + " unchanged");
            break;
        }
        case 18:    // comb filter: resonant teeth swept by its LFO, mono
        {
            expect (number ("peak_ratio", peakIn (fx, longFrom, longTo) / peakIn (base, longFrom, longTo)) > 1.3, "the feedback's resonance lifts the peaks");
            expect (number ("h3_swing_db", spread (levelSeries (fx, longFrom, longTo, 0.05, 3 * keyHz))) > 8.0, "the teeth sweep across the harmonics");
            expect (sideRatio (fx, longFrom, longTo) < 0.05, "at stereo 0 both sides alike");
            break;
        }
        case 19:    // dual comb: an uneven colour that holds still once its delays have glided in
        {           // (they settle within about 1.5 s)
            std::vector<double> gains;
            double drift = 0.0;
            for (int k = 1; k <= 12; ++k)
            {
                gains.push_back (gainAt (base, fx, k * keyHz, 1.6, longTo));
                const auto series = levelSeries (fx, 1.6, longTo, 0.1, k * keyHz), plain = levelSeries (base, 1.6, longTo, 0.1, k * keyHz);
                std::vector<double> diff;
                for (size_t i = 0; i < series.size(); ++i)
                    diff.push_back (series[i] - plain[i]);
                drift = std::max (drift, spread (diff));
            }
            expect (number ("colour_spread_db", spread (gains)) > 4.0, "the harmonics are coloured unevenly");
            // Its 3.6 ms delays (0.3 on the short range) put teeth every 277 Hz, next to the even
            // harmonics: each of the 2nd, 4th and 6th stands above both its neighbours.
            for (size_t k : { 2, 4, 6 })
                expect (gains[k - 1] > gains[k - 2] + 2.0 && gains[k - 1] > gains[k] + 2.0,
                        "harmonic " + std::to_string (k) + " on a tooth of the comb");
            expect (number ("drift_db", drift) < 0.5, "and the colour holds still");
            expect (sideRatio (fx, longFrom, longTo) < 0.05, "both sides alike");
            break;
        }
        case 20:    // chorus: a mono note comes out wide, at about its level
            number ("plain_side", sideRatio (base, longFrom, longTo));
            expect (number ("side", sideRatio (fx, longFrom, longTo)) > 0.3, "the voices spread the note across the sides");
            expect (std::abs (number ("level_db", level (longFrom, longTo))) < 3.0, "at about the note's level");
            break;
        case 21:    // flanger: its notch sweeps the fundamental at the rate 0.41 gives, 1.041 Hz
        {           // (the harmonics dip one after another, not together)
            const auto swing = levelSeries (fx, 0.2, 3.0, 0.05, keyHz), swing3 = levelSeries (fx, 0.2, 3.0, 0.05, 3.0 * keyHz);
            std::vector<double> apart;
            for (size_t i = 0; i < swing.size(); ++i)
                apart.push_back (swing[i] - swing3[i]);
            expect (number ("h1_swing_db", spread (swing)) > 10.0, "the notch passes the fundamental");
            expect (number ("h1_h3_apart_db", spread (apart)) > 10.0, "and the third harmonic at other times");
            expect (std::abs (number ("sweep_period_s", swingPeriod (swing, 0.05, 0.4, 1.6)) - 1.0 / 1.041) < 0.05, "once a cycle of the 1.041 Hz sweep");
            expect (sideRatio (fx, longFrom, longTo) < 0.05, "at stereo 0 both sides alike");
            break;
        }
        case 22:    // phaser: its notches sweep at the rate 0.45 gives, 0.05 x 400^0.45 = 0.741 Hz,
        {           // over a note that keeps its pitch
            const auto swing = levelSeries (fx, 0.2, 3.0, 0.05, keyHz);
            expect (number ("h1_swing_db", spread (swing)) > 10.0, "a notch passes the fundamental");
            expect (number ("gain_h1_db", harmonic (1)) > -12.0, "which is there between the notches");
            expect (std::abs (number ("sweep_period_s", swingPeriod (swing, 0.05, 0.8, 2.0)) - 1.0 / 0.7413) < 0.07, "once a cycle of the 0.741 Hz sweep");
            break;
        }
        case 23:    // tremolo: full depth at 1 Hz (rate 0.5 in free mode: 20^0)
        {
            const auto swing = levelSeries (fx, 0.2, 3.0, 0.05);
            expect (number ("swing_db", spread (swing)) > 26.0, "the level dips to nearly nothing at full depth");
            expect (std::abs (number ("period_s", swingPeriod (swing, 0.05, 0.5, 1.5)) - 1.0) < 0.03, "once a second");
            break;
        }
        case 24:    // frequency shifter at +0.5: every component 111.2 Hz up, the original gone
            expect (number ("shifted_line_db", gainAt (base, fx, keyHz + 111.2, longFrom, longTo)) > 30.0, "a line 111.2 Hz above the fundamental");
            expect (number ("shifted_h2_db", gainAt (base, fx, 2.0 * keyHz + 111.2, longFrom, longTo)) > 30.0, "and above the second harmonic");
            expect (number ("fundamental_db", harmonic (1)) < -30.0, "the unshifted fundamental gone");
            break;
        case 25:    // pitch shifter at +7 semitones: the note a fifth up (x 1.4983), the original gone
            expect (number ("fifth_line_db", gainAt (base, fx, keyHz * std::pow (2.0, 7.0 / 12.0), longFrom, longTo)) > 30.0, "the note sounds a fifth up");
            expect (number ("fundamental_db", harmonic (1)) < -25.0, "not at its own pitch");
            break;
        case 26:    // lo-fi low-pass at 0.1: two second-order low-passes at 100 x 210^0.1 = 171 Hz,
        {           // 24 dB an octave above it
            const double g4 = harmonic (4), g16 = harmonic (16);
            number ("gain_h1_db", harmonic (1));
            expect (std::abs (number ("slope_db_per_octave", 0.5 * (g16 - g4)) + 24.0) < 3.0, "24 dB an octave above the corner");
            expect (g16 < -70.0, "the 16th harmonic far below the pass band");
            break;
        }
        case 27:    // clipper, hard, drive 0.3: +16.8 dB into a ceiling of 1, -16.8 dB after it:
        {           // the peak held at 10^-0.84 = 0.145 (the oversampling filters ring a little)
            const double plainPeak = number ("plain_peak", peakIn (base, longFrom, longTo));
            const double peak = number ("peak", peakIn (fx, longFrom, longTo));
            expect (peak > 0.130 && peak < 0.165, "the peak held at the clipping ceiling");
            // Clipped, not just turned down: the peak falls further than the level.
            const double crest = peak / monoRms (fx, longFrom, longTo), plainCrest = plainPeak / monoRms (base, longFrom, longTo);
            expect (number ("crest_ratio", crest / plainCrest) < 0.8, "the waveform flattened at the ceiling");
            break;
        }
        case 28:    // overdrive, drive 0.6: x 2.71 into a curve that ends at +-0.362, so the note
        {           // swings over the curve's whole range, 0.724 from top to bottom (the post filter
                    // takes the offset away, the oversampling rings a little), not 2.71 times its own
            const auto a = (size_t) std::lround (longFrom * fx.rate), b = (size_t) std::lround (longTo * fx.rate);
            const auto [low, high] = std::minmax_element (fx.left.begin() + (long) a, fx.left.begin() + (long) b);
            number ("plain_peak_to_peak", 2.0 * peakIn (base, longFrom, longTo));
            const double span = number ("peak_to_peak", (double) *high - *low);
            expect (span > 0.70 && span < 0.82, "the curve's range from top to bottom");
            break;
        }
        case 29:    // compressor, threshold 0.2 (-38.6 dB) at 3:1: the gain is (T / peak)^(2/3)
        {
            const double threshold = std::pow (10.0, (66.0 * std::pow (0.2, 0.7) - 60.0) / 20.0);
            const double peak = peakIn (base, longFrom, longTo), worked = dB (std::pow (threshold / peak, 2.0 / 3.0));
            number ("worked_db", worked);
            expect (std::abs (number ("level_db", level (longFrom, longTo)) - worked) < 1.0, "the level the static curve gives");
            break;
        }
        case 30:    // noise gate, threshold 1 (0 dB): the note lies below it, the closed gate holds
                    // it at the floor ratio 0.5 gives, -8.4 dB
            expect (std::abs (number ("level_db", level (longFrom, longTo)) + 8.4) < 0.5, "the closed gate's floor");
            break;
        case 31:    // envelope shaper at its neutral settings: only its fixed x 1.1, +0.83 dB, everywhere
            for (int k : { 1, 2, 3, 4 })
                expect (std::abs (harmonic (k) - 0.828) < 0.1, "harmonic " + std::to_string (k) + " raised by the fixed 1.1");
            break;
        case 32:    // plate reverb: a wide tail that outlasts the short note and dies away
        {
            const double early = monoRms (fx, shortOnset + 0.7, shortOnset + 1.1), late = monoRms (fx, shortOnset + 1.5, shortOnset + 1.9);
            number ("plain_tail", monoRms (base, shortOnset + 0.7, shortOnset + 1.1));
            expect (number ("tail", early) > 0.003, "sound long after the note has ended");
            expect (number ("decay", late / early) < 0.7, "falling away");
            expect (number ("tail_side", sideRatio (fx, shortOnset + 0.7, shortOnset + 1.1)) > 0.3, "spread across the sides");
            break;
        }
        case 33:    // utility, gain 0.3: -4.8 dB, times the centred pan's 0.7071 and the output's 1.39
            for (int k : { 1, 2, 3, 4 })
                expect (std::abs (harmonic (k) + 4.95) < 0.1, "harmonic " + std::to_string (k) + " at -4.95 dB");
            break;
        case 34:    // oscilloscope: a tap, the sound untouched
            expect (std::abs (number ("level_db", level (longFrom, longTo))) < 0.05, "the level unchanged");
            expect (std::abs (harmonic (1)) < 0.1 && std::abs (harmonic (4)) < 0.1, "and the spectrum");
            break;
        default:
            std::printf ("FAILED: no expectation for effect type %d\n", type);
            return 1;
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int everyTypeMain (int argc, char** argv)
{
    if (argc == 5 && std::strcmp (argv[1], "fx-type") == 0)
        return fxType (std::atoi (argv[2]), argv[3], argv[4]);
    return -1;
}
// ==== end of audio-effect every-type case ===============================================
