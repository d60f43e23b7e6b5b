#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The processor needs the message manager; this thread plays the host's message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
