#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Components, looks and images need the message manager and the GUI side of the framework;
// one initialiser keeps them alive for the whole run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
