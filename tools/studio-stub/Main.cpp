// elvarin-studio: the stand-in Studio. The Studio package carries it, so the Hub can really
// install, start, find and bring forward a Studio window, and tests can see what it was
// started with (written to <--out>/launch.json). It is a plugin host too: it loads every
// VST3 plugin in the folders hosts look in and writes what it found to <--out>/plugins.json;
// with --scan-only it does only that, without a window, and exits.

#include "LaunchRecord.h"
#include "PluginScan.h"
#include "StubComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace
{
volatile std::sig_atomic_t terminationRequested = 0;

// How this process was started; set in main before anything else runs.
LaunchRecord launch;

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

        // A host looks for its plugins as it opens.
        if (const auto error = PluginScan::writeTo (PluginScan::scan (PluginScan::foldersFor (launch.arguments)), launch.outFolder);
            error.isNotEmpty())
            std::cerr << "elvarin-studio: " << error << std::endl;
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

/** --scan-only: the plugin scan alone, without a window (and so without a display). */
int scanOnly()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto result = PluginScan::scan (PluginScan::foldersFor (launch.arguments));
    for (const auto& plugin : result.plugins)
        std::cout << "loaded: " << plugin.name << " " << plugin.version << " (" << plugin.vendor << ") from "
                  << plugin.bundle.getFullPathName() << std::endl;
    for (const auto& failure : result.failures)
        std::cout << "didn't load: " << failure.bundle.getFullPathName() << ": " << failure.reason << std::endl;

    if (const auto error = PluginScan::writeTo (result, launch.outFolder); error.isNotEmpty())
    {
        std::cerr << "elvarin-studio: " << error << std::endl;
        return 1;
    }
    return 0;
}
}

int main (int argc, char* argv[])
{
    // The record is written before any window exists, so tests see the launch even when
    // no display is available.
    launch = LaunchRecord::fromCommandLine (argc, argv);
    if (const auto error = launch.writeToOutFolder(); error.isNotEmpty())
        std::cerr << "elvarin-studio: " << error << std::endl;

    if (launch.arguments.contains ("--scan-only"))
        return scanOnly();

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
