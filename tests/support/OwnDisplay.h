#pragma once

#include "support/SpawnedProcess.h"
#include "support/X11Probe.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A virtual X display of a test's own (Xvfb on a free number), with the desktop's X
    resources a test gives it, as a desktop session sets them (Xft.dpi, say). Stopped with
    the object. */
class OwnDisplay
{
public:
    OwnDisplay (const juce::String& screen, const juce::String& resources, const juce::File& logFolder)
    {
        for (int number = 150; number < 200 && name.isEmpty(); ++number)
        {
            const auto socket = juce::File ("/tmp/.X11-unix/X" + juce::String (number));
            if (socket.exists() || juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists())
                continue;

            server = std::make_unique<SpawnedProcess> (juce::StringArray { "/usr/bin/Xvfb", ":" + juce::String (number), "-screen", "0", screen, "-nolisten", "tcp", "-noreset" },
                                                       logFolder.getChildFile ("xvfb-" + juce::String (number) + ".log"));
            for (int i = 0; i < 100 && server->isRunning() && ! socket.exists(); ++i)
                juce::Thread::sleep (50);
            if (socket.exists())
                name = ":" + juce::String (number);
        }

        // Kept after the setting client goes: the server runs with -noreset.
        resourcesSet = name.isNotEmpty() && X11Probe (name).setResources (resources);
    }

    /** ":N", or empty when no display could be started. */
    const juce::String& getName() const noexcept { return name; }
    bool hasResources() const noexcept { return resourcesSet; }

private:
    std::unique_ptr<SpawnedProcess> server;
    juce::String name;
    bool resourcesSet = false;

    JUCE_DECLARE_NON_COPYABLE (OwnDisplay)
};
