/*
 * Builds the text of the Hub's two desktop entries and puts them, with their icon, into the places
 * a HubPlaces names. Both entries come from one template and differ only in their description.
 * Writing goes icon first, then menu, then desktop, and no step depends on the one before having
 * worked. Writing and removing both do nothing in test mode, where those places are empty.
 */
#include "selfinstall/HubLaunchers.h"

#include "install/apply/MenuLauncher.h"
#include "platform/FileSystem.h"
#include "resources/HubResources.h"

namespace HubLaunchers
{
namespace
{
    juce::String launcherText (const juce::File& program, const juce::String& description)
    {
        const auto exec = MenuLauncher::execValueFor (program.getFullPathName());

        // Exec has quoting rules of its own, so the program's path goes through execValueFor
        // there, while Path takes the plain string escaping. The uninstall action reuses the same
        // Exec value with its argument added, so both start the same program.
        return juce::String ("[Desktop Entry]\n")
             + "Type=Application\n"
             + "Version=1.4\n"
             + "Name=VORN AUDIO Hub\n"
             + "Comment=" + MenuLauncher::escapedStringValue (description) + "\n"
             + "Icon=" + HubPlaces::iconName + "\n"
             + "Exec=" + exec + "\n"
             + "Path=" + MenuLauncher::escapedStringValue (program.getParentDirectory().getFullPathName()) + "\n"
             + "Terminal=false\n"
             + "Categories=AudioVideo;Audio;\n"
             + "StartupWMClass=" + HubPlaces::applicationName + "\n"
             + "Actions=uninstall;\n"
             + "\n"
             + "[Desktop Action uninstall]\n"
             + "Name=Uninstall\n"
             + "Exec=" + exec + " --uninstall-hub\n";
    }

    bool writeText (const juce::File& file, const juce::String& text, int mode)
    {
        const auto* bytes = text.toRawUTF8();
        // The parent folder comes first because a new account may have no applications folder yet;
        // if it can't be made, nothing is written.
        return file.getParentDirectory().createDirectory().wasOk()
            && FileSystem::replaceFileAtomically (file, juce::MemoryBlock (bytes, text.getNumBytesAsUTF8()), mode);
    }
}

juce::String menuLauncherText (const juce::File& program)
{
    return launcherText (program, "Install and update VORN AUDIO's plugins and Studio");
}

juce::String desktopLauncherText (const juce::File& program)
{
    return launcherText (program, "VORN AUDIO Hub");
}

bool canStart (const juce::File& program)
{
    // A line feed in the path, for one, would end the Exec line early and turn the rest into a
    // line of its own.
    for (auto character : program.getFullPathName())
        if (character < 0x20 || character == 0x7f)
            return false;
    return true;
}

void write (const HubPlaces& places)
{
    if (places.isTestMode() || ! canStart (places.program))
        return;

    int size = 0;
    if (const auto* mark = HubResources::find ("tev.svg", size))
        if (places.icon.getParentDirectory().createDirectory().wasOk())
            FileSystem::replaceFileAtomically (places.icon, juce::MemoryBlock (mark, (size_t) size), 0644);

    writeText (places.menuLauncher, menuLauncherText (places.program), 0644);

    // A desktop shows a launcher only when it may run it: the execute bit marks that.
    if (places.desktopLauncher.getParentDirectory().isDirectory())
        writeText (places.desktopLauncher, desktopLauncherText (places.program), 0755);
}

void remove (const HubPlaces& places)
{
    if (places.isTestMode())
        return;

    for (const auto& file : { places.menuLauncher, places.desktopLauncher, places.icon })
        if (file.existsAsFile())
            file.deleteFile();
}
}
