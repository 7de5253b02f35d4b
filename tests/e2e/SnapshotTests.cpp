// --snapshot as a script uses it: one picture of the window, then the Hub quits. A name
// that is missing or names a folder writes nothing and is said on standard error.

#include "e2e/HubSession.h"
#include "support/Commands.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
/** Runs the Hub in `workingFolder` with its test folder inside it and `extra` words; its
    exit code, with what it printed in `output`. */
int runHubIn (const juce::File& workingFolder, const juce::StringArray& extra, juce::String& output)
{
    juce::StringArray words { "/usr/bin/env", "-C", workingFolder.getFullPathName(), "DISPLAY=" + HubSession::displayName(),
                              HubSession::hubProgram().getFullPathName(), "--test-folders",
                              workingFolder.getChildFile ("test").getFullPathName(), "--catalog",
                              MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").getFullPathName() };
    words.addArray (extra);
    return runCommand (words, &output, 60000);
}
}

TEST (EndToEndSnapshot, WritesOnePictureAndNeverTakesAFolder)
{
    TempFolder work;
    juce::String output;

    // Without a name the working folder itself was the picture's place, and went.
    ASSERT_EQ (runHubIn (work.get(), { "--snapshot" }, output), 1) << output;
    EXPECT_TRUE (output.contains ("--snapshot needs the name of the picture to write")) << output;
    EXPECT_TRUE (work.get().isDirectory());
    EXPECT_EQ (work.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing was started";

    const auto pictures = work / "pictures";
    ASSERT_TRUE (pictures.createDirectory());
    EXPECT_EQ (runHubIn (work.get(), { "--snapshot", "pictures" }, output), 1) << output;
    EXPECT_TRUE (output.contains ("--snapshot names the folder " + pictures.getFullPathName())) << output;
    EXPECT_TRUE (pictures.isDirectory());

    ASSERT_EQ (runHubIn (work.get(), { "--snapshot", "hub.png" }, output), 0) << output;
    const auto picture = juce::ImageFileFormat::loadFrom (work / "hub.png");
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (1240, 880));
}
