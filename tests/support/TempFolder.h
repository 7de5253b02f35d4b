#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder under the system's temp folder, removed with everything in it at the end. */
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("vorn-hub-test", {}, false))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

    /** Writes text (as is, no line-end changes) to a file below the folder, making its parents. */
    juce::File write (const juce::String& relative, const juce::String& text) const
    {
        auto file = folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
