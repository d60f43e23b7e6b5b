// vantor-soak: random MIDI and automation against one processor for a given wall-clock time,
// with the invariants checked all the way through (see SoakSession.h).
//
//   vantor-soak [--seconds N] [--seed S] [--rate HZ] [--release-keys-first] [--avoid ID=VALUE]...
//
// --seconds is wall-clock time spent playing rounds (default 60; an hour is --seconds 3600);
// the round under way when the time runs out is finished, with its release and state checks.
// --release-keys-first sends a note-off for every key still down before each all-notes-off, so
// the release check does not rest on all-notes-off alone. --avoid keeps the automation from
// setting a parameter to one plain value, to soak around a known fault until it is mended.
// Exit status 0 when every check passed; 1 on the first failure (the state at that moment is
// written to soak-failure-<seed>.bin in the working folder); 2 for a bad command line.
#include "tools/common/RunWithTemporaryHome.h"
#include "tools/vantor-soak/SoakSession.h"

#include <cstdio>

namespace
{
int usage()
{
    std::fprintf (stderr, "usage: vantor-soak [--seconds N] [--seed S] [--rate HZ] [--release-keys-first] [--avoid ID=VALUE]...\n"
                          "  --seconds N  wall-clock seconds of random play (default 60)\n"
                          "  --seed S     seed of the random session (default 1)\n"
                          "  --rate HZ    sample rate (default 48000)\n"
                          "  --release-keys-first  note-offs for the keys still down before each all-notes-off\n"
                          "  --avoid ID=VALUE      the automation never sets parameter ID to the plain VALUE\n");
    return 2;
}

bool parseNumber (const char* text, double& out)
{
    const juce::String s (text);
    if (s.isEmpty() || ! s.containsOnly ("0123456789.") || s.getDoubleValue() <= 0.0)
        return false;
    out = s.getDoubleValue();
    return true;
}

int run (int argc, char** argv)
{
    double seconds = 60.0, seed = 1.0, rate = 48000.0;
    bool releaseKeys = false;
    juce::StringArray avoided;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--release-keys-first")
        {
            releaseKeys = true;
            continue;
        }
        if (arg == "--avoid")
        {
            if (i + 1 >= argc || ! juce::String (argv[i + 1]).containsChar ('='))
                return usage();
            avoided.add (argv[++i]);
            continue;
        }
        double* target = arg == "--seconds" ? &seconds : arg == "--seed" ? &seed : arg == "--rate" ? &rate : nullptr;
        if (target == nullptr || i + 1 >= argc || ! parseNumber (argv[++i], *target))
            return usage();
    }
    if (rate < 8000.0 || rate > 384000.0)
        return usage();

    const auto seedValue = (juce::int64) seed;
    SoakSession session (seedValue, rate, releaseKeys);
    for (const auto& a : avoided)
    {
        const auto id = a.upToFirstOccurrenceOf ("=", false, false);
        if (! session.avoid (id, a.fromFirstOccurrenceOf ("=", false, false).getFloatValue()))
        {
            std::fprintf (stderr, "unknown parameter '%s'\n", id.toRawUTF8());
            return 2;
        }
    }
    const auto problem = session.run (seconds);
    const auto& f = session.getFigures();

    std::printf ("seed=%lld rounds=%d blocks=%lld audio_seconds=%.1f note_ons=%lld other_midi=%lld "
                 "automation_moves=%lld longest_decay_seconds=%.2f\n",
                 (long long) seedValue, f.rounds, (long long) f.blocks, f.audioSeconds, (long long) f.noteOns,
                 (long long) f.otherMidi, (long long) f.automationMoves, f.longestDecay);

    if (problem.isNotEmpty())
    {
        const auto name = "soak-failure-" + juce::String (seedValue) + ".bin";
        juce::File::getCurrentWorkingDirectory().getChildFile (name)
            .replaceWithData (session.failureChunk.getData(), session.failureChunk.getSize());
        std::printf ("FAIL %s (state written to %s)\n", problem.toRawUTF8(), name.toRawUTF8());
        return 1;
    }
    std::printf ("ok\n");
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    return runWithTemporaryHome ("vantor-soak-home", run, argc, argv);
}
