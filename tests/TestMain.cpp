#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE objects (timers, value trees with listeners, the processor) need the message
// manager; one initialiser for the whole run keeps it alive across tests.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
