#pragma once
// The processor keeps user-wide settings under the home folder; a tool run gets a home of its
// own, so it never touches the user's settings.
#include <juce_events/juce_events.h>

#include <cstdlib>

/** Points HOME at a fresh temporary folder named after folderPrefix, runs run (argc, argv)
    with JUCE's message manager alive, removes the folder and returns run's exit status. */
inline int runWithTemporaryHome (const char* folderPrefix, int (*run) (int, char**), int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile (folderPrefix, {}, false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        status = run (argc, argv);
    }
    home.deleteRecursively();
    return status;
}
