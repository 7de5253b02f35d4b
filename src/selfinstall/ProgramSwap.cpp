/*
 * Swaps a program file by renaming a finished copy over it, and falls back to moving the old one
 * aside when that rename fails. Each failing path deletes the copy before it returns.
 */
#include "selfinstall/ProgramSwap.h"

#include "platform/FileSystem.h"

namespace ProgramSwap
{
juce::File setAsideFileFor (const juce::File& program)
{
    return program.getSiblingFile (program.getFileName() + ".old");
}

Outcome replaceProgram (const juce::File& newProgram, const juce::File& target,
                        const std::function<bool (const juce::File& copy)>& isCopyUsable)
{
    const auto copy = FileSystem::writeCopyBeside (newProgram, target, 0755);
    if (copy == juce::File())
        return Outcome::notCopied;

    // Without a callback the copy counts as usable. The check comes before the first rename, so a
    // refusal leaves the target untouched.
    if (isCopyUsable && ! isCopyUsable (copy))
    {
        copy.deleteFile();
        return Outcome::notCopied;
    }

    if (FileSystem::renameOver (copy, target))
        return Outcome::replaced;

    // Only a place the rename can't take (a folder, say) gets here: move the old one out.
    if (! FileSystem::entryExists (target))
    {
        copy.deleteFile();
        return Outcome::notCopied;
    }

    const auto setAside = setAsideFileFor (target);
    if (setAside.existsAsFile())
        setAside.deleteFile();

    if (! FileSystem::renameEntry (target, setAside))
    {
        copy.deleteFile();
        return Outcome::notSetAside;
    }

    if (FileSystem::renameEntry (copy, target))
        return Outcome::replaced;

    FileSystem::renameEntry (setAside, target);
    copy.deleteFile();
    return Outcome::notCopied;
}
}
