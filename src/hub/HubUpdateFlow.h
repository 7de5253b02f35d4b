#pragma once

#include "hub/HubModel.h"
#include "hub/Notices.h"
#include "hub/ShopConnection.h"
#include "install/PackageDownload.h"

#include <functional>

/** The Hub replacing itself: offers the newer Hub a signed catalog names, and on "Update the
    Hub" downloads its package on the network thread (in turn with the shop calls), puts the
    new program in place of the running one, starts it and asks the application to quit.
    On failure the running Hub carries on, says why in the status line and offers the update
    again. Message thread only; the work runs on the connection's network thread. */
class HubUpdateFlow final
{
public:
    /** The parts that touch the disk and other processes, so the flow is tested without them. */
    struct Steps
    {
        /** Fetches, checks and unpacks the Hub's package (the Hub as a product of the catalog
            at `catalogSource`); the unpacked folder holds the program. */
        std::function<PackageDownloadResult (const juce::String& catalogSource, const Catalog::Product& hub)> download;
        /** Puts the new program in place of the running one; a text for the user on failure. */
        std::function<juce::String (const juce::File& newProgram)> replaceRunningProgram;
        /** Notes the new version where this computer keeps the installed Hub's details (only
            when the running Hub is the installed copy). */
        std::function<void (const juce::String& version)> recordVersion;
        /** Removes what the download left in the temp folder. */
        std::function<void()> cleanUp;
        /** Starts the program now in place, with "--updated"; false when it didn't start. */
        std::function<bool()> startNewProgram;
    };

    HubUpdateFlow (HubModel& model, ShopConnection& connection, Notices& notices, const juce::String& runningVersion, Steps steps);

    /** Works out the offer again for the model's catalog. */
    void catalogReplaced();

    /** "Update the Hub". */
    void updateHub();

    /** The new Hub is starting: the application should quit. */
    std::function<void()> onQuit;

private:
    HubModel& model;
    ShopConnection& connection;
    Notices& notices;
    const juce::String runningVersion;
    const std::shared_ptr<const Steps> steps;

    static juce::String update (const Catalog::Contents& catalog, const juce::String& runningVersion, const Steps& steps);
    void setUpdating (bool isUpdating);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubUpdateFlow)
};
