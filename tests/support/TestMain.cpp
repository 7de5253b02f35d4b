#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// One JUCE initialiser for the whole run: tests that need the message manager, fonts or
// images share it instead of each starting and stopping the framework.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
