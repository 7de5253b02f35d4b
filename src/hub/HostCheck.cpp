// Asking before a job while music software runs: a host may hold plugins it has loaded.

#include "hub/HubComponent.h"

#include "install/RunningHosts.h"
#include "platform/Folders.h"
#include "platform/RunningProcesses.h"
#include "views/Dialogs.h"

void HubComponent::checkRunningHostsThenStart (const Job& job)
{
    // Test folders hold nothing a host on this computer could have loaded.
    if (Folders::hasVst3Override())
    {
        startJob (job);
        return;
    }

    juce::StringArray programNames;
    for (const auto& process : RunningProcesses::snapshot())
        programNames.add (process.executableName);

    const auto host = RunningHosts::firstRunningHost (programNames);
    if (host.isEmpty())
    {
        startJob (job);
        return;
    }

    Dialogs::warnBeforeGoingOn (host + " is open",
                                "Plugins " + host + " has loaded can't be replaced while it runs. "
                                    "Close it first, or carry on for plugins it isn't using.",
                                { "Carry on", "Cancel" }, *this,
                                [this, job] {
                                    // Another job may have begun while the question was open.
                                    if (! working)
                                        startJob (job);
                                });
}
