/*
 * Picks a whole set of folders per scope, so that files, installed list and menu entry belong
 * together; anything but justMe gets the system-wide set.
 */
#include "install/apply/ScopeFolders.h"

#include "install/apply/MenuLauncher.h"
#include "platform/Folders.h"

InstallFolders foldersFor (InstallScope scope)
{
    if (scope == InstallScope::justMe)
        return { Folders::userVst3Folder(), Folders::userAppsFolder(), Folders::userInstalledListFile(), Folders::userMenuFolder() };
    return { Folders::vst3Folder(), Folders::appsFolder(), Folders::installedListFile(), MenuLauncher::allUsersMenuFolder() };
}
