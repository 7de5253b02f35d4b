#pragma once

#include "platform/FileModes.h"

#include <juce_core/juce_core.h>

/** The Corvale One bundle below `parent`, as its package unpacks it: an executable library,
    the module info and a link inside. */
inline juce::File makeUnpackedBundle (const juce::File& parent)
{
    const auto bundle = parent.getChildFile ("Corvale One.vst3");
    const auto library = bundle.getChildFile ("Contents/x86_64-linux/Corvale One.so");
    library.getParentDirectory().createDirectory();
    library.replaceWithText ("library");
    FileModes::setMode (library, 0755);
    const auto moduleInfo = bundle.getChildFile ("Contents/Resources/moduleinfo.json");
    moduleInfo.getParentDirectory().createDirectory();
    moduleInfo.replaceWithText ("{ \"Version\": \"1.4.2\" }");
    FileModes::setMode (moduleInfo, 0644);
    juce::File::createSymbolicLink (bundle.getChildFile ("Contents/current"), "x86_64-linux", false);
    return bundle;
}
