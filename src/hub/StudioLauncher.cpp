/*
 * Works out the Studio's program file from the model, looks for a process already running it, and
 * starts a new one only when none is found. Lasting state, such as the opening mark or a failed
 * start, goes to the model, while passing messages go to the notices. A delayed callback takes the
 * opening mark back, matched to its launch by a counter.
 */
#include "hub/StudioLauncher.h"

#include "local/StudioProcess.h"
#include "platform/DetachedLaunch.h"
#include "platform/RunningProcesses.h"
#include "platform/WindowFront.h"
#include "views/look/Palette.h"

namespace
{
constexpr int noticeMs = 9000;
}

StudioLauncher::StudioLauncher (HubModel& modelToChange, Notices& noticesToShow, const juce::File& folder,
                                const juce::File& userFolder, const juce::StringArray& launchArguments, int startingMs)
    : model (modelToChange),
      notices (noticesToShow),
      appsFolder (folder),
      userAppsFolder (userFolder),
      arguments (launchArguments),
      startingTimeMs (startingMs)
{
}

StudioLauncher::~StudioLauncher()
{
    // A delayed callback can outlive this object; clearing here makes its weak reference read
    // null.
    masterReference.clear();
}

void StudioLauncher::openStudio()
{
    const auto* studio = model.getStudioProduct();
    if (studio == nullptr)
        return;

    // The copy the Hub reports: the user's own when there is one.
    const auto& folder = model.installedOf (*studio).scope == InstallScope::justMe ? userAppsFolder : appsFolder;
    const auto program = folder.getChildFile (studio->appFolder).getChildFile (studio->localExe());
    // With an empty program name, `program` would be the app folder itself, so this gates both the
    // search and the start.
    const bool hasProgram = studio->isApp() && studio->localExe().isNotEmpty();

    if (hasProgram)
    {
        if (const auto running = StudioProcess::findRunning (RunningProcesses::snapshot(), program))
        {
            // Without a window manager or a window yet, Studio still counts as open.
            WindowFront::bringProcessWindowToFront (*running);
            notices.flash ("Studio is already open: it's in front now", Palette::accent, {}, noticeMs);
            return;
        }
    }

    const auto error = hasProgram && program.existsAsFile() ? DetachedLaunch::start (program, arguments)
                                                            : juce::String ("not installed");
    // A missing program and a failed start end alike for the user; only the debug log tells them
    // apart.
    if (error.isNotEmpty())
    {
        DBG ("Studio launch failed: " << error);
        model.setStatus ("Studio didn't start: install it again from here", true);
        return;
    }

    model.setStudioOpening (true);
    notices.flash ("Opening Studio...", Palette::accent, {}, noticeMs);

    // Only the latest start clears the card, so a quick second start keeps its full time.
    const int thisLaunch = ++launches;
    juce::Timer::callAfterDelay (startingTimeMs, [weak = juce::WeakReference<StudioLauncher> (this), thisLaunch] {
        // With 12000 ms and starts at 0 s and 5 s, the callback at 12 s holds 1 against 2 and does
        // nothing; the one at 17 s clears the mark.
        if (auto* launcher = weak.get(); launcher != nullptr && launcher->launches == thisLaunch)
            launcher->model.setStudioOpening (false);
    });
}
