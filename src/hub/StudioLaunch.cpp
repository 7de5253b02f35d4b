// Opening the installed Studio, or bringing the copy that already runs to the front.

#include "hub/HubComponent.h"

#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "local/StudioProcess.h"
#include "platform/DetachedLaunch.h"
#include "platform/Folders.h"
#include "platform/RunningProcesses.h"
#include "platform/WindowFront.h"
#include "views/Palette.h"

namespace
{
    constexpr int noticeMs = 9000;
    constexpr int openingMs = 12000;

    /** The launch-argument text as separate words, each without its surrounding quotes. */
    juce::StringArray launchWords (const juce::String& arguments)
    {
        juce::StringArray words;
        for (const auto& token : CommandLine::tokenize (arguments))
            words.add (CommandLine::unquote (token));
        return words;
    }
}

void HubComponent::openStudio()
{
    const int index = indexOfProduct ("studio");
    if (index < 0)
        return;

    const auto& studio = catalog.products[(size_t) index];
    const auto program = Folders::appsFolder().getChildFile (studio.appFolder).getChildFile (studio.localExe());
    const bool hasProgram = studio.isApp() && studio.localExe().isNotEmpty();

    if (hasProgram)
    {
        if (const auto running = StudioProcess::findRunning (RunningProcesses::snapshot(), program))
        {
            // Without a window manager or a window yet, Studio still counts as open.
            WindowFront::bringProcessWindowToFront (*running);
            const juce::String text ("Studio is already open: it's in front now");
            flash (text, Palette::accent, {}, noticeMs);
            setStatus (text, false);
            return;
        }
    }

    const auto error = hasProgram && program.existsAsFile() ? DetachedLaunch::start (program, launchWords (StartUp::getStudioLaunchArguments()))
                                 : juce::String ("not installed");
    if (error.isNotEmpty())
    {
        DBG ("Studio launch failed: " << error);
        setStatus ("Studio didn't start: install it again from here", true);
        return;
    }

    if (studioCard != nullptr)
        studioCard->setOpening (true);
    flash ("Opening Studio...", Palette::accent, {}, noticeMs);

    // Only the latest start clears the card, so a quick second start keeps its full time.
    const int generation = ++studioOpeningGeneration;
    juce::Timer::callAfterDelay (openingMs, [safeThis = juce::WeakReference<HubComponent> (this), generation] {
        if (safeThis != nullptr && safeThis->studioOpeningGeneration == generation && safeThis->studioCard != nullptr)
            safeThis->studioCard->setOpening (false);
    });
}
