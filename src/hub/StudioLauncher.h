#pragma once

#include "hub/HubModel.h"
#include "hub/Notices.h"

/** Opening the installed Studio: brings the copy that already runs to the front, or starts
    it on its own (detached from the Hub) and marks it as starting for a while. Message
    thread only. */
class StudioLauncher final
{
public:
    /** @param appsFolder     where the Studio is installed for everyone (its app folder lies inside)
        @param userAppsFolder where it is installed just for this user
        @param arguments      the words the Studio is started with
        @param startingTimeMs how long the Studio counts as starting after a launch */
    StudioLauncher (HubModel& model, Notices& notices, const juce::File& appsFolder, const juce::File& userAppsFolder,
                    const juce::StringArray& arguments, int startingTimeMs = 12000);
    ~StudioLauncher();

    /** Opens the catalog's Studio; does nothing when the catalog has none. */
    void openStudio();

private:
    HubModel& model;
    Notices& notices;
    const juce::File appsFolder, userAppsFolder;
    const juce::StringArray arguments;
    const int startingTimeMs;
    int launches = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (StudioLauncher)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioLauncher)
};
