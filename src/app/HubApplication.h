#pragma once

#include "app/BuildInfo.h"
#include "app/HubLookAndFeel.h"
#include "selfinstall/HubPlaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TestPort;

/** The program's entry: decides the start mode from the command line and the program's
    own name, then runs it. The modes: the administrator's apply step (`--apply`, no
    window), the Hub's removal (`--uninstall-hub`, a message box), the setup copy (installs
    the Hub and starts the installed one, or carries on as the Hub when that fails) and the
    windowed Hub. */
class HubApplication final : public juce::JUCEApplication
{
public:
    HubApplication();
    ~HubApplication() override;

    const juce::String getApplicationName() override { return HubPlaces::applicationName; }
    const juce::String getApplicationVersion() override { return BuildInfo::version(); }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override {}

    /** The main window: closing it quits the program. */
    class Window final : public juce::DocumentWindow
    {
    public:
        explicit Window (juce::Component* hub);
        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
    };

private:
    HubLookAndFeel lookAndFeel;
    std::unique_ptr<Window> mainWindow;
    std::unique_ptr<TestPort> commandPort;
    juce::ScopedMessageBox messageBox;  // the start-up message, while it is open

    /** The look every window takes, and the desktop's scale: before the first window. */
    void prepareForWindows();
    /** Draws everything at the desktop's scale when the framework didn't find it. */
    static void followDesktopScale();

    /** `--apply <job file>`: applies the job and quits with its exit code. */
    void runApplyStep (const juce::StringArray& tokens);
    /** `--uninstall-hub`: no main window, only the message box, after which the install
        folder goes. */
    void removeHub();
    /** A setup copy: installs the Hub for this user and quits, or shows why it could not
        and runs as the Hub from where it is. */
    void runSetup (const juce::StringArray& tokens, const juce::File& snapshot);
    /** The windowed Hub; `setupError` is shown over it when a failed setup carries on. */
    void startHub (const juce::StringArray& tokens, const juce::File& snapshot, const juce::String& setupError);
    /** Quits with exit code 1, the reason on standard error. */
    void refuseStart (const juce::String& error);
    void startCommandPort (const juce::StringArray& tokens, bool isTestMode);
    void scheduleSnapshot (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubApplication)
};
