// The per-user desktop places the Hub's own launchers go to.

#include "platform/Folders.h"

#include <gtest/gtest.h>

TEST (Folders, DesktopFolderComesFromTheUsersDirsFile)
{
    const juce::File home ("/home/ann");
    struct Case
    {
        const char* text;
        const char* folder;  // empty: the file names none
    };
    // $HOME is replaced by the `home` passed in, so the result doesn't depend on who runs the
    // tests. An absolute path is taken as it stands, while the relative "Desktop" counts as naming
    // no folder. The last line may lack its newline.
    const Case cases[] = {
        { "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/ann/Desktop" },
        { "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/ann/Schreibtisch" },
        { "  XDG_DESKTOP_DIR=\"$HOME/My Desk\"", "/home/ann/My Desk" },
        { "XDG_DESKTOP_DIR=\"/srv/desks/ann\"", "/srv/desks/ann" },
        { "XDG_DESKTOP_DIR=\"$HOME\"", "/home/ann" },
        { "XDG_DESKTOP_DIR=\"Desktop\"", "" },
        { "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Folders::desktopFolderFromUserDirs (c.text, home).getFullPathName(), juce::String (c.folder)) << c.text;
}
