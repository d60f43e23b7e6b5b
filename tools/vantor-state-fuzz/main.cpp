// vantor-state-fuzz: feeds damaged and hostile state chunks to the processor's restore path
// and checks what each one leaves behind. Chunk files named on the command line are replayed
// first (a saved failure, for instance); then --iterations generated inputs follow.
//
//   vantor-state-fuzz [--iterations N] [--seed S] [--render-every K] [chunk files...]
//
// Exit status 0 when every input passed, 1 on the first failing input (written next to the
// working folder as fuzz-failure-<seed>-<iteration>.bin), 2 for a bad command line.
#include "tools/common/RunWithTemporaryHome.h"
#include "tools/vantor-state-fuzz/StateFuzzer.h"

#include <cstdio>

namespace
{
bool parseCount (const char* text, juce::int64& out)
{
    const juce::String s (text);
    if (s.isEmpty() || ! s.containsOnly ("0123456789"))
        return false;
    out = s.getLargeIntValue();
    return true;
}

int run (int argc, char** argv)
{
    juce::int64 iterations = 1000, seed = 1, renderEvery = 25;
    juce::StringArray files;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        juce::int64* target = arg == "--iterations" ? &iterations : arg == "--seed" ? &seed
                            : arg == "--render-every" ? &renderEvery : nullptr;
        if (target != nullptr)
        {
            if (i + 1 >= argc || ! parseCount (argv[++i], *target))
            {
                std::fprintf (stderr, "%s needs a whole number\n", arg.toRawUTF8());
                return 2;
            }
        }
        else if (arg.startsWith ("-"))
        {
            std::fprintf (stderr, "usage: vantor-state-fuzz [--iterations N] [--seed S] [--render-every K] [chunk files...]\n");
            return 2;
        }
        else
        {
            files.add (arg);
        }
    }

    VantorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const auto seedDocument = processor.getXmlStateForSaveingPreset();

    for (const auto& path : files)
    {
        juce::MemoryBlock chunk;
        if (! juce::File (path).loadFileAsData (chunk))
        {
            std::fprintf (stderr, "cannot read '%s'\n", path.toRawUTF8());
            return 2;
        }
        if (const auto problem = StateFuzzer::restoreAndCheck (processor, chunk, true); problem.isNotEmpty())
        {
            std::printf ("FAIL %s: %s\n", path.toRawUTF8(), problem.toRawUTF8());
            return 1;
        }
        std::printf ("ok %s\n", path.toRawUTF8());
    }

    StateFuzzer fuzzer (seedDocument, seed);
    for (juce::int64 n = 0; n < iterations; ++n)
    {
        fuzzer.shuffleLocks (processor);
        const auto chunk = fuzzer.nextChunk();
        const bool render = renderEvery > 0 && n % renderEvery == 0;

        if (const auto problem = StateFuzzer::restoreAndCheck (processor, chunk, render); problem.isNotEmpty())
        {
            const auto name = "fuzz-failure-" + juce::String (seed) + "-" + juce::String (n) + ".bin";
            juce::File::getCurrentWorkingDirectory().getChildFile (name).replaceWithData (chunk.getData(), chunk.getSize());
            std::printf ("FAIL iteration %lld: %s (input written to %s)\n", (long long) n, problem.toRawUTF8(), name.toRawUTF8());
            return 1;
        }
    }

    std::printf ("inputs_passed=%lld\n", (long long) (iterations + files.size()));
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    return runWithTemporaryHome ("vantor-state-fuzz-home", run, argc, argv);
}
