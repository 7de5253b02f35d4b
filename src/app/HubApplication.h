#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's entry: decides the start mode from the command line and runs it. */
class HubApplication final : public juce::JUCEApplication
{
public:
    HubApplication() = default;

    const juce::String getApplicationName() override { return "VORN AUDIO Hub"; }
    const juce::String getApplicationVersion() override { return "0.6.2"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubApplication)
};
