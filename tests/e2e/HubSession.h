#pragma once

#include "support/MakerServerProcess.h"
#include "support/SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <memory>

/** One end-to-end session, as a user has it: a virtual display with a window manager
    (unless the tests run on a real one), the maker server with the demo content on a free
    loopback port, and the real Hub in test mode pointed at it, driven only through its
    command port. Everything is torn down at the end. */
class HubSession
{
public:
    HubSession();
    ~HubSession();

    /** True once the Hub answers on its command port. */
    bool isReady() const noexcept { return ready; }

    /** Sends one command line and returns the reply without its final line feed. */
    juce::String command (const juce::String& line, int timeoutMs = 70000) const;

    /** The Hub's state report, for assertions and for failure messages. */
    juce::String state() const { return command ("state"); }

    /** The value of one line of the state report ("status", "catalog", "installed", ...). */
    juce::String stateLine (const juce::String& name) const;

    int getPort() const noexcept { return port; }
    MakerServerProcess& server() noexcept { return *makerServer; }
    const juce::File& testFolder() const noexcept { return folder; }

    /** The Hub's own output (JUCE's messages), for failure messages. */
    juce::String hubLog() const;

private:
    juce::File folder;
    std::unique_ptr<MakerServerProcess> makerServer;
    std::unique_ptr<SpawnedProcess> hub;
    int port = 0;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE (HubSession)
};
