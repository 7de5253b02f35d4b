#include "app/HubApplication.h"

#include "app/ApplyMode.h"
#include "app/CommandLine.h"
#include "app/StartSettings.h"
#include "app/StartUp.h"
#include "catalog/CatalogPrefetch.h"
#include "commandport/Screenshot.h"
#include "commandport/TestPort.h"
#include "hub/HubComponent.h"
#include "install/download/PartialDownloads.h"
#include "platform/DesktopScale.h"
#include "platform/Folders.h"
#include "platform/ProcessSignals.h"
#include "platform/StartupTrace.h"
#include "selfinstall/SelfInstall.h"
#include "views/look/Palette.h"

#include <iostream>

namespace
{
// The box is handed back to be kept: a Hub told to quit while it is still open (by a
// script, or by closing the window) closes and frees it instead of leaving it behind.
juce::ScopedMessageBox showMessage (const juce::String& text)
{
    return juce::AlertWindow::showScopedAsync (juce::MessageBoxOptions()
                                                   .withIconType (juce::MessageBoxIconType::NoIcon)
                                                   .withTitle ("VORN AUDIO Hub")
                                                   .withMessage (text)
                                                   .withButton ("OK"),
                                               [] (int) {});  // without a callback JUCE would wait for the box here
}
}

HubApplication::HubApplication() = default;
HubApplication::~HubApplication() = default;

HubApplication::Window::Window (juce::Component* hub)
    : juce::DocumentWindow ("VORN AUDIO Hub", Palette::canvas, juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setContentOwned (hub, false);
    setResizable (true, true);
    setResizeLimits (820, 560, 3000, 2000);

    std::optional<juce::Rectangle<int>> area;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        area = display->userArea;
    const auto size = StartUp::initialWindowSize (area);
    centreWithSize (size.x, size.y);
    setVisible (true);
}

void HubApplication::Window::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void HubApplication::prepareForWindows()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    followDesktopScale();
}

void HubApplication::followDesktopScale()
{
    // The framework finds a scale only in the desktop's own settings service, and takes
    // GNOME's "automatic" (0) as 1 without looking at the resolution. Where it found none,
    // the scale the X resources or GDK_SCALE give applies to the whole window.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto scale = DesktopScale::ofThisDesktop();
    if (scale > 1.0 && (display == nullptr || display->scale < 1.01))
        juce::Desktop::getInstance().setGlobalScaleFactor ((float) scale);
}

void HubApplication::initialise (const juce::String& commandLine)
{
    StartupTrace::mark ("application started");
    const auto tokens = CommandLine::tokenize (commandLine);
    const auto mode = CommandLine::modeOf (tokens);

    // The administrator's step: nothing else on the line counts, and there is no window.
    if (mode == CommandLine::Mode::apply)
        return runApplyStep (tokens);

    const auto snapshot = tokens.contains ("--snapshot")
                            ? StartUp::snapshotTarget (tokens, juce::File::getCurrentWorkingDirectory())
                            : StartUp::SnapshotTarget {};
    if (snapshot.error.isNotEmpty())
        return refuseStart (snapshot.error);

    // Before anything starts a thread or a child, so that every child inherits both.
    StartUp::enterTestMode (tokens);
    StartUp::exportStudioAiAddress (tokens);
    ProcessSignals::ignoreBrokenPipes();

    if (mode == CommandLine::Mode::uninstallHub)
        return removeHub();

    if (SelfInstall::isSetupStart())
        return runSetup (tokens, snapshot.file);

    startHub (tokens, snapshot.file, {});
}

void HubApplication::runApplyStep (const juce::StringArray& tokens)
{
    setApplicationReturnValue (runApplyMode (CommandLine::applyJobPath (tokens)));
    quit();
}

void HubApplication::refuseStart (const juce::String& error)
{
    std::cerr << error << std::endl;
    setApplicationReturnValue (1);
    quit();
}

void HubApplication::runSetup (const juce::StringArray& tokens, const juce::File& snapshot)
{
    const auto error = SelfInstall::installHub ({ getApplicationVersion(), StartUp::downloadPage() }, getCommandLineParameterArray());
    if (error.isEmpty())
    {
        quit();  // the installed copy has started in this one's place
        return;
    }

    // Also for whoever started the setup from a terminal; the Hub then runs from where it is.
    std::cerr << error << std::endl;
    startHub (tokens, snapshot, error);
}

void HubApplication::startHub (const juce::StringArray& tokens, const juce::File& snapshot, const juce::String& setupError)
{
    SelfInstall::removeOldCopy();

    const auto settings = StartSettings::forStart (tokens, StartSettings::ofThisProgram (getApplicationVersion(),
                                                                                         getCommandLineParameterArray()));

    // The catalog loads while the look finds its fonts, the desktop's scale is found (which
    // asks its settings service, a child process or two) and the window's parts are made.
    auto firstCatalog = std::make_unique<Catalog::Prefetch> (settings.catalogSource);
    prepareForWindows();

    // What an earlier run left in the temp folder goes, but for downloads a job may continue.
    PartialDownloads::tidy (settings.tempFolder, juce::Time::getCurrentTime());

    mainWindow = std::make_unique<Window> (new HubComponent (settings, std::move (firstCatalog)));
    StartupTrace::mark ("window made");

    // Shown over the window, which the failed setup carries on as.
    if (setupError.isNotEmpty())
        messageBox = showMessage (setupError);

    startCommandPort (tokens, settings.isTestMode);
    StartupTrace::mark ("command port open");

    if (snapshot != juce::File())
        scheduleSnapshot (snapshot);
}

void HubApplication::removeHub()
{
    prepareForWindows();
    const auto places = HubPlaces::forThisUser();
    SelfInstall::removeLaunchersAndRecord (places);

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::InfoIcon)
                                      .withTitle ("VORN AUDIO Hub")
                                      .withMessage (SelfInstall::removedText)
                                      .withButton ("OK"),
                                  [places] (int) {
                                      if (const auto error = SelfInstall::removeInstallFolderAfterExit (places); error.isNotEmpty())
                                          std::cerr << error << std::endl;
                                      quit();
                                  });
}

void HubApplication::startCommandPort (const juce::StringArray& tokens, bool isTestMode)
{
    const int port = CommandLine::portOf (tokens);
    auto* hub = dynamic_cast<HubComponent*> (mainWindow->getContentComponent());
    if (port < 1 || ! isTestMode || hub == nullptr)
        return;

    commandPort = std::make_unique<TestPort> (hub->getCommandPortHost(), Folders::testFolder().getChildFile ("shots"));
    // A Hub started by an update may find its port still held for a moment by the Hub it
    // replaced, which is quitting.
    const auto attempts = tokens.contains ("--updated") ? 50 : 1;
    auto error = commandPort->start (port);
    for (int attempt = 1; attempt < attempts && error.isNotEmpty(); ++attempt)
    {
        juce::Thread::sleep (100);
        error = commandPort->start (port);
    }

    if (error.isNotEmpty())
    {
        commandPort.reset();
        messageBox = showMessage (error);
    }
}

void HubApplication::scheduleSnapshot (const juce::File& file)
{
    juce::Timer::callAfterDelay (6000, [this, file] {
        if (mainWindow != nullptr)
            if (auto* content = mainWindow->getContentComponent())
                if (juce::String error; Screenshot::write (*content, file, error).isEmpty())
                    std::cerr << error << std::endl;
        quit();
    });
}

void HubApplication::shutdown()
{
    messageBox.close();
    commandPort.reset();
    mainWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
