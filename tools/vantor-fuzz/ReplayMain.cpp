// vantor-fuzz-replay: runs saved fuzz inputs through the same entry points as the libFuzzer
// executables, with any compiler. The test suite replays the seed corpus with it.
//
//   vantor-fuzz-replay <target> <file or folder>...   inputs of one target
//   vantor-fuzz-replay --all <corpus folder>          every sub-folder named after a target
//   vantor-fuzz-replay --list                         the target names
//   vantor-fuzz-replay --write-seeds <corpus folder>  writes the seed inputs anew
//
// Exit status 0 when every input passed; a broken invariant aborts with a message naming the
// target (the input's path is printed before it runs); 2 for a bad command line or a missing file.
#include "tools/vantor-fuzz/FuzzTargets.h"

#include <juce_core/juce_core.h>
#include <cstdio>
#include <cstring>

namespace
{
const VantorFuzzTarget* findTarget (const juce::String& name)
{
    int count = 0;
    const auto* targets = vantorFuzzTargets (count);
    for (int i = 0; i < count; ++i)
        if (name == targets[i].name)
            return targets + i;
    return nullptr;
}

/** The files of a folder (sorted, so runs repeat), or the path itself when it is a file. */
juce::Array<juce::File> inputsAt (const juce::File& path)
{
    juce::Array<juce::File> files;
    if (path.isDirectory())
    {
        files = path.findChildFiles (juce::File::findFiles, false, "*");
        files.sort();
    }
    else if (path.existsAsFile())
    {
        files.add (path);
    }
    return files;
}

int replay (const VantorFuzzTarget& target, const juce::File& path)
{
    const auto files = inputsAt (path);
    if (files.isEmpty())
    {
        std::fprintf (stderr, "no inputs at '%s'\n", path.getFullPathName().toRawUTF8());
        return 2;
    }

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
        {
            std::fprintf (stderr, "cannot read '%s'\n", file.getFullPathName().toRawUTF8());
            return 2;
        }
        std::printf ("%s %s\n", target.name, file.getFileName().toRawUTF8());
        std::fflush (stdout);
        target.entry (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
    }
    std::printf ("%s: %d inputs passed\n", target.name, files.size());
    return 0;
}

int usage()
{
    std::fprintf (stderr, "usage: vantor-fuzz-replay <target> <file or folder>...\n"
                          "       vantor-fuzz-replay --all <corpus folder>\n"
                          "       vantor-fuzz-replay --list\n"
                          "       vantor-fuzz-replay --write-seeds <corpus folder>\n");
    return 2;
}
} // namespace

static int runDriver (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--list") == 0)
    {
        int count = 0;
        const auto* targets = vantorFuzzTargets (count);
        for (int i = 0; i < count; ++i)
            std::printf ("%s\n", targets[i].name);
        return 0;
    }
    if (argc < 3)
        return usage();

    vantorFuzzSetUp();

    if (std::strcmp (argv[1], "--write-seeds") == 0)
    {
        if (argc != 3)
            return usage();
        vantorFuzzWriteSeeds (argv[2]);
        return 0;
    }

    if (std::strcmp (argv[1], "--all") == 0)
    {
        if (argc != 3)
            return usage();

        int count = 0;
        const auto* targets = vantorFuzzTargets (count);
        const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        for (int i = 0; i < count; ++i)
            if (const auto folder = root.getChildFile (targets[i].name); folder.isDirectory())
                if (const int status = replay (targets[i], folder); status != 0)
                    return status;
        return 0;
    }

    const auto* target = findTarget (argv[1]);
    if (target == nullptr)
    {
        std::fprintf (stderr, "unknown target '%s' (see --list)\n", argv[1]);
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        if (const int status = replay (*target, juce::File::getCurrentWorkingDirectory().getChildFile (argv[i])); status != 0)
            return status;
    return 0;
}

int main (int argc, char** argv)
{
    const int status = runDriver (argc, argv);
    vantorFuzzTearDown();
    return status;
}
