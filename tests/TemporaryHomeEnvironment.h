#pragma once
// Every processor built in a test run reads and writes its user-wide settings under the home
// folder; this environment points HOME at a throw-away folder for the whole run, so no test
// reads or writes the real user's settings.
#include <gtest/gtest.h>
#include "tools/common/RunWithTemporaryHome.h"

#include <cstdlib>
#include <utility>

struct TemporaryHomeEnvironment : ::testing::Environment
{
    /** folderPrefix: name of the temporary folder (made unique with a suffix). */
    explicit TemporaryHomeEnvironment (juce::String folderPrefix) : prefix (std::move (folderPrefix)) {}

    void SetUp() override
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        home = createTemporaryHome (prefix);
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        if (previousHome.isNotEmpty())
            ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::String prefix;       // name of the temporary home folder, before the unique suffix
    juce::File home;           // the temporary home while the run lasts
    juce::String previousHome; // HOME as it was before the run (empty when unset)
};
