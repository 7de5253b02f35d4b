// elvarin-studio: the stand-in Studio. The Studio package carries it, so the Hub can really
// install, start, find and bring forward a Studio window, and tests can see what it was
// started with (written to <--out>/launch.json).

#include "LaunchRecord.h"
#include "StubComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace
{
volatile std::sig_atomic_t terminationRequested = 0;

void requestTermination (int) { terminationRequested = 1; }

class StudioWindow final : public juce::DocumentWindow
{
public:
    explicit StudioWindow (const juce::StringArray& arguments)
        : DocumentWindow ("Elvarin Studio", juce::Colour (0xFF0B0A12), DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (new StubComponent (arguments), true);
        setResizable (true, false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioWindow)
};

class StudioStubApplication final : public juce::JUCEApplication,
                                    private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "Elvarin Studio"; }
    const juce::String getApplicationVersion() override { return "1.9.0"; }
    // No single-instance rule: tests may start several copies at once.
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::cerr << "elvarin-studio: the X display can't be opened" << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;
        }

        window = std::make_unique<StudioWindow> (getCommandLineParameterArray());
        // A signal handler may only set a flag; the message thread acts on it.
        startTimer (100);
    }

    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<StudioWindow> window;

    void timerCallback() override
    {
        if (terminationRequested != 0)
            systemRequestedQuit();
    }
};

juce::JUCEApplicationBase* createStudioStub() { return new StudioStubApplication(); }
}

int main (int argc, char* argv[])
{
    // The record is written before any window exists, so tests see the launch even when
    // no display is available.
    if (const auto error = LaunchRecord::fromCommandLine (argc, argv).writeToOutFolder(); error.isNotEmpty())
        std::cerr << "elvarin-studio: " << error << std::endl;

    // Without a display JUCE can't make a window at all; say so instead of failing inside it.
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
    {
        std::cerr << "elvarin-studio: no display (DISPLAY is not set)" << std::endl;
        return 1;
    }

    std::signal (SIGTERM, requestTermination);
    juce::JUCEApplicationBase::createInstance = &createStudioStub;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
