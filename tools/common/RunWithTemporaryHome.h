#pragma once
// The processor keeps user-wide settings under the home folder; a tool run gets a home of its
// own, so it never touches the user's settings.
#include <juce_events/juce_events.h>

#include <cstdlib>

/** Creates a fresh temporary folder whose name starts with folderPrefix. The name carries the
    process id and a random part: test runs start many processes at once, and two that picked
    the same free name would share the folder and delete it under each other. The folder goes
    into parent when that is a writable folder, otherwise into the system's temporary folder. */
inline juce::File createTemporaryHome (const juce::String& folderPrefix, const juce::File& parent = {})
{
    // The process id, as /proc/self names it: getpid() would need <unistd.h>, whose plain C
    // names would then reach every file compiled after this header in the same unity batch.
    const auto processId = juce::File ("/proc/self").getLinkedTarget().getFileName();
    const auto unique = folderPrefix + "-" + processId + "-"
                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto folder = parent.isDirectory() && parent.hasWriteAccess()
                            ? parent : juce::File::getSpecialLocation (juce::File::tempDirectory);
    auto home = folder.getNonexistentChildFile (unique, {}, false);
    home.createDirectory();
    return home;
}

/** Points HOME at a fresh temporary folder named after folderPrefix, runs run (argc, argv)
    with JUCE's message manager alive, removes the folder and returns run's exit status. */
inline int runWithTemporaryHome (const char* folderPrefix, int (*run) (int, char**), int argc, char** argv)
{
    const auto home = createTemporaryHome (folderPrefix);
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        status = run (argc, argv);
    }
    home.deleteRecursively();
    return status;
}
