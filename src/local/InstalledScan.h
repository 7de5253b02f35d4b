#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The places of one way of installing: the three the installed-products scan reads, and
    the menu folder the apply step puts an application's launcher in. The controller fills
    them from the folder accessors (for everyone: `vst3Folder`, `appsFolder`,
    `installedListFile`; just for the user: `userVst3Folder`, ...); tests point them at
    temporary folders. */
struct InstallFolders
{
    juce::File vst3Folder;         // plugin bundles: vst3Folder + bundle
    juce::File appsFolder;         // applications: appsFolder + appFolder
    juce::File installedListFile;  // "installed.json"
    juce::File menuFolder;         // where an application's menu launcher goes; none when empty
};

/** Decides what is on this computer for every catalog product, in catalog order, by
    looking at the disk (the first half of `rescanInstalled`; publishing to the
    views is the controller's).

    - Application (`appFolder` non-empty): present when appsFolder + appFolder +
      `localExe()` is an existing file; its version is the "version" of the folder's
      "hub-install.json" marker. Never under an old name.
    - Plugin: present when vst3Folder + `bundle` is an existing folder, or else the last
      name in `replaces` that is one (then `underOldName`). Its version comes from the
      bundle's module info (`readBundleVersion`), else from the product's "version" in
      "installed.json".

    Unreadable or malformed files give an empty version; nothing is reported and nothing
    on the disk changes (the apply step sets an unreadable installed.json aside when it
    next writes one). A name that
    is empty or is not a single plain file name (it holds "/" or "\", or is "." or "..")
    never exists, so a product without a bundle name never counts the VST3 folder itself.
    "installed.json" is read at most once per call, and only when a present bundle has no
    version of its own. Message thread or any thread: it touches no shared state. */
[[nodiscard]] InstalledMap scanInstalled (const std::vector<Catalog::Product>& products,
                                          const InstallFolders& folders);

/** What is on this computer when a product may be installed both ways. Each product is
    the copy hosts load: the user's own when there is one (hosts search ~/.vst3 before the
    system folders; the Studio's own launcher goes first in the user's menu), else the one
    for everyone. When both are there, the one for everyone is noted as hidden, with its
    version. */
[[nodiscard]] InstalledMap scanInstalled (const std::vector<Catalog::Product>& products,
                                          const InstallFolders& everyone, const InstallFolders& justMe);

/** The version text in bundle + "Contents/Resources/moduleinfo.json", found by a text
    search, not by parsing JSON: after the first "\"Version\"" (quotes included,
    case-sensitive), past the next ":", the text between the next two double quotes.
    Empty when the file is missing or any of those pieces is not found (also when the
    value's closing quote is missing). */
[[nodiscard]] juce::String readBundleVersion (const juce::File& bundle);

/** The same search over module info text already in memory. */
[[nodiscard]] juce::String findModuleInfoVersion (const juce::String& moduleInfoText);
