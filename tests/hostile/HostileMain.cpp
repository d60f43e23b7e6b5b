// The hostile-host suite's own entry point: JUCE's message manager for the whole run, and a
// throw-away home folder so that no instance reads or writes the real user's settings.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
struct TemporaryHomeEnvironment : ::testing::Environment
{
    void SetUp() override
    {
        if (const char* h = std::getenv ("HOME"))
            previousHome = h;

        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("vantor-hostile-home", {}, false);
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        if (previousHome.isNotEmpty())
            ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File home;
    juce::String previousHome;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
