/*
 * Works out start-up choices from the command-line tokens and a few facts passed in, such as
 * folders and the display area. Most functions only compute a value; enterTestMode and
 * exportStudioAiAddress change the process itself, so they have to run before whatever depends on
 * the folders or starts the Studio. Test mode is not stored here: a non-empty --test-folders is
 * looked up in the tokens again wherever it matters.
 */
#include "app/StartUp.h"

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "platform/Folders.h"

namespace StartUp
{
bool enterTestMode (const juce::StringArray& tokens)
{
    const auto folderText = CommandLine::optionValue (tokens, "--test-folders");
    if (folderText.isEmpty())
        return false;

    // A relative folder is taken from the working directory, while an absolute path is used as it
    // stands.
    Folders::enterTestMode (juce::File::getCurrentWorkingDirectory().getChildFile (folderText));
    return true;
}

void exportStudioAiAddress (const juce::StringArray& tokens)
{
    const auto ai = CommandLine::optionValue (tokens, "--ai");
    if (ai.isNotEmpty() && CommandLine::optionValue (tokens, "--test-folders").isNotEmpty())
        Folders::setEnvironmentVariable (studioAiAddressVariable, ai);
}

juce::String defaultCatalogSource (const juce::File& executable, const juce::File& buildFolder)
{
    const auto developerCatalog = buildFolder.getChildFile ("_hub").getChildFile ("catalog.json");
    // A program copied out of the build folder takes the web catalog even while the developer
    // catalog still exists.
    if (buildFolder != juce::File() && executable.isAChildOf (buildFolder) && developerCatalog.existsAsFile())
        return developerCatalog.getFullPathName();
    return juce::String (makerWebServer) + "/hub/catalog.json";
}

juce::String defaultCatalogSource()
{
    return defaultCatalogSource (juce::File::getSpecialLocation (juce::File::currentExecutableFile),
                                 juce::File (BuildInfo::buildFolder()));
}

juce::String defaultShopAddress()
{
    return juce::String (makerWebServer) + "/shop-sim";
}

juce::String defaultAiAddress()
{
    return juce::String (makerWebServer) + "/ai";
}

juce::String downloadPage()
{
    return juce::String (makerWebServer) + "/download/";
}

juce::Point<int> initialWindowSize (std::optional<juce::Rectangle<int>> displayArea)
{
    if (! displayArea.has_value())
        return { 1240, 880 };
    // Leaves 60 pixels free in each direction, within fixed limits: a 1366 x 768 area gives 1240 x
    // 708. The lower limits of 820 and 560 win over a smaller area.
    return { juce::jmax (820, juce::jmin (1240, displayArea->getWidth() - 60)),
             juce::jmax (560, juce::jmin (880, displayArea->getHeight() - 60)) };
}

juce::String studioLaunchArguments (int port, const juce::File& testFolder)
{
    // In 64 bits: the port comes from the command line, and the largest int has no next one.
    return "--port " + juce::String ((juce::int64) port + 1) + " --out \""
         + testFolder.getChildFile ("studio-out").getFullPathName() + "\"";
}

juce::StringArray updatedArguments (const juce::StringArray& arguments, bool isTestMode)
{
    juce::StringArray words;
    if (isTestMode)
        for (const auto& word : arguments)
            if (word != "--updated")
                words.add (word);
    words.add ("--updated");
    return words;
}

juce::StringArray studioLaunchWords (const juce::StringArray& tokens, const juce::File& testFolder)
{
    const int port = CommandLine::portOf (tokens);
    // A port below 1 counts as no command port, and the empty list then means no extra words.
    if (port < 1 || CommandLine::optionValue (tokens, "--test-folders").isEmpty())
        return {};

    // The text is split while its quotes are still there and unquoted afterwards, so a test folder
    // with a space in its path stays one word.
    juce::StringArray words;
    for (const auto& token : CommandLine::tokenize (studioLaunchArguments (port, testFolder)))
        words.add (CommandLine::unquote (token));
    return words;
}

SnapshotTarget snapshotTarget (const juce::StringArray& tokens, const juce::File& workingFolder)
{
    // The working folder itself would be the picture's place otherwise, and a folder is
    // never replaced by a picture.
    const auto name = CommandLine::optionValue (tokens, "--snapshot");
    // In "--snapshot --port 9000" the next option would otherwise be taken as the picture's name.
    if (name.trim().isEmpty() || name.startsWith ("--"))
        return { {}, "--snapshot needs the name of the picture to write: nothing was written" };

    const auto file = workingFolder.getChildFile (name);
    if (file.isDirectory())
        return { {}, "--snapshot names the folder " + file.getFullPathName() + ": nothing was written" };
    return { file, {} };
}
}
