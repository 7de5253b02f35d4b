#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

/** File operations the install engine needs beyond what juce::File offers: exact
    renames, copies that keep Unix modes and symbolic links, crash-safe replacement of a
    file, and checks on who owns a folder. Failures come back as false or as nothing. */
namespace FileSystem
{
/** True when something is at `path`, a dangling symbolic link included. */
bool entryExists (const juce::File& path);

/** True when both paths lead to one and the same file (links followed); false when
    either is missing. */
bool isSameFile (const juce::File& first, const juce::File& second);

/** Renames in one step, never falling back to copy and delete (a failed rename must
    leave the source where it was). False when the target exists or the rename fails. */
bool renameEntry (const juce::File& from, const juce::File& to);

/** Swaps two existing entries in one step (each name then holds what the other held), so
    no moment exists when either name is empty; both folders are flushed after. */
enum class ExchangeOutcome
{
    exchanged,
    notSupported,  // the file system can't swap in one step
    failed
};
ExchangeOutcome exchangeEntries (const juce::File& first, const juce::File& second);

/** Writes `bytes` to a new file in the same folder, flushes it to the disk and renames
    it over `file`, so a reader or a crash sees the old file or the new one, never half
    of one. The file is readable by everyone (mode 0644). */
bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& bytes);
bool replaceFileAtomically (const juce::File& file, const juce::String& utf8Text);

/** As above, with the given permission bits; the new content is never readable with looser
    ones, so 0600 keeps a secret from other users from the first byte on. */
bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& bytes, int mode);

/** Copies the regular file `source` into a new hidden file in `target`'s folder, flushed
    to the disk and given `mode`, ready to be renamed over `target`. Returns the new file,
    or a default File when it could not be made whole (nothing is left behind then). */
juce::File writeCopyBeside (const juce::File& source, const juce::File& target, int mode);

/** Renames `from` over `to` in one step: an existing file at `to` is replaced, so a
    reader finds the old file or the new one there, never none. The folder's entry list
    is flushed too. False when the system refused (nothing changed then). */
bool renameOver (const juce::File& from, const juce::File& to);

/** Flushes a folder's own entry list to the disk, so the renames made in it survive a
    crash. Nothing happens when it can't be opened. */
void flushFolder (const juce::File& folder);

/** Makes `folder` with mode 0700 when it is missing (its missing parents get the usual
    mode); an existing folder is left as it is. True when the folder exists afterwards. */
bool createPrivateFolder (const juce::File& folder);

/** True when `parts`, a path below `privateFolder`, names a real folder: the private
    folder is no link, belongs to `ownerId` and has mode 0700, no part is a link, and no
    other user can swap the private folder for another: every real folder above it belongs
    to the administrator or to `ownerId` and is not writable by others (unless sticky). */
bool isFolderInsidePrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId, const juce::StringArray& parts);

/** Copies the folder `parts` names below a private folder (checked as for
    isFolderInsidePrivateFolder) with everything in it to `to`, which must not exist yet.
    The checks and the copy use the same open folders, and nothing inside is followed,
    so the owner of the private folder cannot redirect the copy by swapping in a link.

    Symbolic links are copied as links (their targets are never read). Files keep their
    execute bits; everything becomes readable by all users and writable only by its
    owner, and set-user-id, set-group-id and sticky bits are dropped, so a copy made by
    the administrator never becomes a privileged program or a place another user may
    change. Device files, pipes and sockets make the copy fail, and so does an entry that
    vanishes or a folder that can't be read to its end: a copy never succeeds with
    entries missing that it was shown. A failed copy may leave a partial tree; a copy that
    succeeds is on the disk, its folders' entries too. */
bool copyOutOfPrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId, const juce::StringArray& parts,
                             const juce::File& to);

/** The bytes of the regular file `parts` names below a private folder (checked as for
    isFolderInsidePrivateFolder; the file itself may not be a link). Nothing when a check
    fails or the file is larger than `maximumSize`. */
std::optional<juce::MemoryBlock> readFileInsidePrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId,
                                                              const juce::StringArray& parts, size_t maximumSize);

/** Writes a new file (mode 0644, handed to `ownerId` when this process may) at the place
    `parts` names below a private folder, after removing whatever was there. A link left
    at that name is removed, never written through. */
bool writeFileInsidePrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId,
                                   const juce::StringArray& parts, const juce::MemoryBlock& bytes);

/** The names in the folder open as `folderDescriptor` ("." and ".." left out), read to
    the end; nothing when reading failed part-way or the folder was removed meanwhile
    (which the system reports as an early end, not as an error). */
std::optional<std::vector<std::string>> namesInOpenFolder (int folderDescriptor);

/** The bytes an ordinary user may still write on the file system that holds `folder` (an
    existing one); nothing when the system can't say. */
std::optional<juce::int64> freeBytesAt (const juce::File& folder);
}
