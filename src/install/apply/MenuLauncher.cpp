/*
 * Builds the path and the text of a desktop launcher without writing anything to disk.
 * launcherText passes each variable value through escapedStringValue, and the program path through
 * execValueFor, which quotes it before that same escaping.
 */
#include "install/apply/MenuLauncher.h"

#include "platform/Folders.h"

namespace MenuLauncher
{
juce::File allUsersMenuFolder()
{
    if (Folders::hasVst3Override())
        return {};

    return juce::File ("/usr/local/share/applications");
}

juce::File launcherFileFor (const juce::File& menuFolder, const juce::String& appName)
{
    juce::String id;

    // Each character other than an ASCII letter or digit becomes its own "-": "Tape Echo 2" gives
    // tape-echo-2. Names that differ only in case or in such characters share one file.
    for (auto character : appName.toLowerCase())
        id << (juce::CharacterFunctions::isLetterOrDigit (character) && character < 0x80 ? juce::String::charToString (character)
                                                                                         : juce::String ("-"));

    return menuFolder.getChildFile ("vorn-audio-" + id + ".desktop");
}

juce::String escapedStringValue (const juce::String& text)
{
    return text.replace ("\\", "\\\\");
}

juce::String execValueFor (const juce::String& programPath)
{
    juce::String quoted ("\"");

    for (auto character : programPath)
    {
        // The backslash added here is doubled by the string escaping at the end: /opt/a$b is first
        // quoted as "/opt/a\$b" and stands in the file as "/opt/a\\$b".
        if (character == '"' || character == '`' || character == '$' || character == '\\')
            quoted << '\\';

        quoted << juce::String::charToString (character);
    }

    quoted << '"';

    // Field codes begin with "%", so a literal one is doubled, even inside quotes.
    return escapedStringValue (quoted.replace ("%", "%%"));
}

juce::String launcherText (const juce::String& appName, const juce::File& program)
{
    return juce::String ("[Desktop Entry]\n")
         + "Type=Application\n"
         + "Name=" + escapedStringValue (appName) + "\n"
         + "Comment=" + escapedStringValue (appName + " by VORN AUDIO") + "\n"
         + "Exec=" + execValueFor (program.getFullPathName()) + "\n"
         + "Path=" + escapedStringValue (program.getParentDirectory().getFullPathName()) + "\n"
         + "Terminal=false\n"
         + "Categories=AudioVideo;Audio;\n";
}
}
