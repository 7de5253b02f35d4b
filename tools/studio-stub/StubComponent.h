#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The stand-in Studio's only view: says what it is and lists what it was started with. */
class StubComponent final : public juce::Component
{
public:
    explicit StubComponent (const juce::StringArray& arguments);

    void paint (juce::Graphics& g) override;

private:
    juce::StringArray arguments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StubComponent)
};
