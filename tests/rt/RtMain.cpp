#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "tests/TemporaryHomeEnvironment.h"

// The processor needs the message manager; this thread plays the host's message thread. A
// throw-away home keeps the processors from reading or writing the real user's settings.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-rt-home"));
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
