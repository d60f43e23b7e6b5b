// The hostile-host suite's own entry point: JUCE's message manager for the whole run, and a
// throw-away home folder so that no instance reads or writes the real user's settings.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "tests/TemporaryHomeEnvironment.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-hostile-home"));
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
