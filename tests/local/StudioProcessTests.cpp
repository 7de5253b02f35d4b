/*
 * Checks that a running studio is recognised by the full path of its program, and that a matching
 * name alone is not enough.
 */
#include "local/StudioProcess.h"

#include <gtest/gtest.h>

TEST (StudioProcess, OnlyTheInstalledProgramCountsAsTheRunningStudio)
{
    const juce::File installed ("/opt/vorn-audio/Elvarin Studio/elvarin-studio");
    const std::vector<RunningProcess> processes {
        { 10, "/usr/bin/bash", "bash" },
        { 20, "/home/me/builds/elvarin-studio", "elvarin-studio" },  // a copy from another folder
        { 30, "", "elvarin-studio" },                                // path hidden from us
        { 40, "/opt/vorn-audio/Elvarin Studio/elvarin-studio", "elvarin-studio" },
        { 50, "/opt/vorn-audio/Elvarin Studio/elvarin-studio", "elvarin-studio" },
    };

    // Both 40 and 50 match, and the first in the list is returned. Without them, the same name
    // under another path or an empty path finds nothing.
    EXPECT_EQ (StudioProcess::findRunning (processes, installed), std::optional<int> (40));
    EXPECT_EQ (StudioProcess::findRunning ({ processes[0], processes[1], processes[2] }, installed), std::nullopt);
    EXPECT_EQ (StudioProcess::findRunning ({}, installed), std::nullopt);
}
