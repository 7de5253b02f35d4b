// The Hub's own menu and desktop launchers: their texts, that any install path survives
// the desktop-entry quoting, and that they come and go with the install.

#include "selfinstall/HubLaunchers.h"
#include "platform/FileModes.h"
#include "resources/HubResources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
/** The words a desktop reads from an Exec value: the string escapes first, then the
    quoting rules of the Exec key, "%%" standing for "%". */
juce::StringArray execWords (const juce::String& value)
{
    // This first pass undoes the string escapes: "\s" becomes a space, "\n" a line break and any
    // other escaped character itself, so two backslashes become one. It must finish before the
    // quoting pass, because a backslash inside a quoted argument is escaped once for the quoting
    // and then again for the string. In the file it stands as four.
    juce::String exec;
    for (int i = 0; i < value.length(); ++i)
    {
        // A backslash at the very end has nothing after it to escape, so it falls to the else
        // branch and is kept.
        if (value[i] == '\\' && i + 1 < value.length())
        {
            // Stepping over the escaped character here keeps the second of two backslashes from
            // opening another escape.
            const auto next = value[++i];
            exec << (next == 's' ? juce::String (" ") : next == 'n' ? juce::String ("\n")
                                                                    : juce::String::charToString (next));
        }
        else
            exec << juce::String::charToString (value[i]);
    }

    juce::StringArray words;
    juce::String word;
    // hasWord is kept apart from the text of word so that a quoted empty argument still counts as
    // a word, while a run of spaces gives none.
    bool inQuotes = false, hasWord = false;
    for (int i = 0; i < exec.length(); ++i)
    {
        const auto character = exec[i];
        // This holds inside and outside quotes. At the last character exec[i + 1] reads the
        // terminating zero, so a single "%" there is kept as it stands. A "%f" that had not been
        // doubled would also come through unchanged, so it is the validator test below that can
        // object to a stray field code.
        if (character == '%' && exec[i + 1] == '%')
        {
            word << "%";
            ++i;
        }
        else if (inQuotes && character == '\\' && juce::String ("\"`$\\").containsChar (exec[i + 1]))
            word << juce::String::charToString (exec[++i]);
        else if (character == '"')
            inQuotes = ! inQuotes;
        else if (character == ' ' && ! inQuotes)
        {
            if (hasWord)
                words.add (word);
            word.clear();
            hasWord = false;
            // Skips the hasWord line at the end of the loop. Without it a separating space would
            // itself count as a word, and two spaces in a row would add an empty one.
            continue;
        }
        else
            word << juce::String::charToString (character);
        hasWord = true;
    }
    // The last word has no space after it to close it.
    if (hasWord)
        words.add (word);
    return words;
}

/** The value of `key` in the group `group` of a launcher text. */
juce::String valueOf (const juce::String& text, const juce::String& group, const juce::String& key)
{
    // The group header is compared with its brackets, so "Name" of the main group and "Name" of
    // the uninstall action are told apart. The key is matched together with its "=", which keeps a
    // longer key with the same beginning from matching. The value runs from the first "=" to the
    // end of the line, later "=" signs included. A missing key or group gives an empty string,
    // which fails a comparison with the expected text.
    juce::String current;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (line.startsWith ("["))
            current = line;
        else if (current == "[" + group + "]" && line.startsWith (key + "="))
            return line.fromFirstOccurrenceOf ("=", false, false);
    }
    return {};
}

// Each path strains another part of the quoting: plain spaces; a semicolon, both kinds of quotes
// and a "$(...)"; backticks, a backslash, a bare "%" and the field code "%f"; and letters outside
// ASCII, which need fromUTF8 because a plain literal is taken as ASCII.
const juce::String awkwardPaths[] = {
    "/home/ann/.local/share/VORN AUDIO Hub/VORN AUDIO Hub",
    "/tmp/a b;'\"$(x)/.local/share/VORN AUDIO Hub/VORN AUDIO Hub",
    "/tmp/`id` \\ 100% %f/VORN AUDIO Hub/VORN AUDIO Hub",
    juce::String::fromUTF8 ("/tmp/M\xc3\xbcller & S\xc3\xb6hne/VORN AUDIO Hub/VORN AUDIO Hub"),
};
}

TEST (HubLaunchers, MenuAndDesktopLaunchersNameTheHubAndItsUninstallAction)
{
    // The texts are made from the path alone; nothing is installed there.
    const juce::File program ("/home/ann/.local/share/VORN AUDIO Hub/VORN AUDIO Hub");
    const auto menu = HubLaunchers::menuLauncherText (program);
    const auto desktop = HubLaunchers::desktopLauncherText (program);

    EXPECT_TRUE (menu.startsWith ("[Desktop Entry]\n"));
    for (const auto& text : { menu, desktop })
    {
        EXPECT_EQ (valueOf (text, "Desktop Entry", "Type"), "Application");
        EXPECT_EQ (valueOf (text, "Desktop Entry", "Name"), "VORN AUDIO Hub");
        EXPECT_EQ (valueOf (text, "Desktop Entry", "Icon"), "vorn-audio-hub");
        EXPECT_EQ (valueOf (text, "Desktop Entry", "Path"), "/home/ann/.local/share/VORN AUDIO Hub");
        // The id in this list has to be the one in the header "[Desktop Action uninstall]", or
        // desktops would not find the action. The check of that group's Name below covers the
        // other half.
        EXPECT_EQ (valueOf (text, "Desktop Entry", "Actions"), "uninstall;");
        EXPECT_EQ (valueOf (text, "Desktop Entry", "StartupWMClass"), "VORN AUDIO Hub");
        EXPECT_EQ (valueOf (text, "Desktop Action uninstall", "Name"), "Uninstall");
    }
    // The comment is the one value in which the two launchers are expected to differ here.
    EXPECT_EQ (valueOf (menu, "Desktop Entry", "Comment"), "Install and update VORN AUDIO's plugins and Studio");
    EXPECT_EQ (valueOf (desktop, "Desktop Entry", "Comment"), "VORN AUDIO Hub");
}

TEST (HubLaunchers, EveryPathComesBackWholeFromTheExecLines)
{
    for (const auto& path : awkwardPaths)
    {
        const auto text = HubLaunchers::menuLauncherText (juce::File (path));

        // A round trip: the launcher text quotes the path and execWords undoes it. Comparing with
        // a list of one entry also proves that the spaces in the path did not split it. The
        // uninstall line must give exactly two words, the path and the switch.
        EXPECT_EQ (execWords (valueOf (text, "Desktop Entry", "Exec")), juce::StringArray (path)) << text;
        EXPECT_EQ (execWords (valueOf (text, "Desktop Action uninstall", "Exec")), juce::StringArray (path, "--uninstall-hub")) << text;
    }
}

TEST (HubLaunchers, TheDesktopEntryValidatorAcceptsThem)
{
    // The tool is optional on a build machine, so its absence skips the test instead of failing
    // it. GTEST_SKIP returns from the test at once.
    if (! juce::File ("/usr/bin/desktop-file-validate").existsAsFile())
        GTEST_SKIP() << "desktop-file-validate (Debian's desktop-file-utils) is not installed";

    TempFolder temp;
    for (const auto& path : awkwardPaths)
        for (const auto& text : { HubLaunchers::menuLauncherText (juce::File (path)), HubLaunchers::desktopLauncherText (juce::File (path)) })
        {
            // The same file is written anew in each round: four paths with two texts each make
            // eight runs of the validator.
            const auto launcher = temp.write ("vorn-audio-hub.desktop", text);
            juce::ChildProcess validator;
            ASSERT_TRUE (validator.start (juce::StringArray { "/usr/bin/desktop-file-validate", launcher.getFullPathName() }));
            // Reads until the validator closes its output, and so comes before the exit code is
            // asked for, which is meaningful only once the process has ended.
            const auto output = validator.readAllProcessOutput();
            EXPECT_EQ (validator.getExitCode(), 0u) << output << text;
            // The one remark allowed: the desktop launcher's description is the Hub's name.
            for (const auto& line : juce::StringArray::fromLines (output.trim()))
                EXPECT_TRUE (line.isEmpty() || line.endsWith ("key \"Comment\" in group \"Desktop Entry\" looks the same as that of key \"Name\"")) << line;
        }
}

TEST (HubLaunchers, WrittenWithTheIconAndRemovedWithoutTouchingTheirNeighbours)
{
    TempFolder temp;
    temp.write ("data/applications/someone-else.desktop", "[Desktop Entry]\n");
    temp.write ("data/icons/hicolor/scalable/apps/someone-else.svg", "<svg/>");
    (temp / "Desktop").createDirectory();
    // The Desktop folder is made beforehand because write() leaves out the desktop launcher when
    // that folder is missing, as the last test here checks.
    const auto places = HubPlaces::forProgram (temp / "data/VORN AUDIO Hub/VORN AUDIO Hub", temp / "data", temp / "Desktop");

    HubLaunchers::write (places);

    EXPECT_EQ (places.menuLauncher, temp / "data/applications/vorn-audio-hub.desktop");
    EXPECT_EQ (places.menuLauncher.loadFileAsString(), HubLaunchers::menuLauncherText (places.program));
    EXPECT_EQ (places.desktopLauncher.loadFileAsString(), HubLaunchers::desktopLauncherText (places.program));
    EXPECT_EQ (FileModes::getMode (places.menuLauncher), 0644);
    EXPECT_EQ (FileModes::getMode (places.desktopLauncher), 0755) << "desktops start only launchers marked executable";
    int size = 0;
    const auto* mark = HubResources::find ("tev.svg", size);
    ASSERT_NE (mark, nullptr);
    EXPECT_EQ (places.icon, temp / "data/icons/hicolor/scalable/apps/vorn-audio-hub.svg");
    // The installed icon is a byte-for-byte copy of the embedded mark, under the name the
    // launchers give in their Icon key.
    EXPECT_EQ (places.icon.loadFileAsString(), juce::String::fromUTF8 (mark, size));

    HubLaunchers::remove (places);

    for (const auto& file : { places.menuLauncher, places.desktopLauncher, places.icon })
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
    EXPECT_TRUE ((temp / "data/applications/someone-else.desktop").existsAsFile());
    EXPECT_TRUE ((temp / "data/icons/hicolor/scalable/apps/someone-else.svg").existsAsFile());
}

TEST (HubLaunchers, NoDesktopFolderNoTestModeAndNoUnsayablePathMeanNoLauncher)
{
    TempFolder temp;
    // "no desktop" is never created. The menu launcher must still be written, so one missing place
    // does not stop the other.
    const auto withoutDesktop = HubPlaces::forProgram (temp / "a/VORN AUDIO Hub/VORN AUDIO Hub", temp / "a", temp / "no desktop");
    HubLaunchers::write (withoutDesktop);
    EXPECT_TRUE (withoutDesktop.menuLauncher.existsAsFile());
    EXPECT_FALSE ((temp / "no desktop").exists()) << "a missing desktop folder is not made";

    // A line break in the path can't be written on a launcher line.
    const auto unsayable = HubPlaces::forProgram (temp / "b\nc/VORN AUDIO Hub/VORN AUDIO Hub", temp / "b\nc", temp.get());
    EXPECT_FALSE (HubLaunchers::canStart (unsayable.program));
    // The desktop folder passed here is the temporary folder itself, which exists. If no launcher
    // appears in it, the reason can only be the path that canStart() refused.
    HubLaunchers::write (unsayable);
    EXPECT_FALSE ((temp / "b\nc").exists());
    EXPECT_FALSE ((temp / "vorn-audio-hub.desktop").exists());

    // Places with nothing but the program set count as test mode, and write() must then do
    // nothing. Checking "t" shows that not even a parent folder was made.
    HubPlaces testMode;
    testMode.program = temp / "t/Programs/VORN AUDIO Hub/VORN AUDIO Hub";
    ASSERT_TRUE (testMode.isTestMode());
    HubLaunchers::write (testMode);
    EXPECT_FALSE ((temp / "t").exists());
}
