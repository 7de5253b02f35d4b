#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Where the administrator step may take files from: the private hub temp folder of the
    user it works for. Anything else could let one user make the administrator copy files
    that user may not read, or place files another user controls. */
struct TrustedSource
{
    juce::File folder;         // the user's hub temp folder
    juce::uint32 ownerId = 0;  // the user who must own it

    /** The invoking user (PKEXEC_UID, else this process's user) and the hub temp folder of
        this process: the test folder's "temp" in test mode. For the worker applying a job
        itself. */
    static TrustedSource ofInvokingUser();

    /** What the administrator step trusts for the job file at `jobFilePath`: in test mode
        as ofInvokingUser; otherwise the job file's own folder, which must be named
        TevAudioHub, for the invoking user. pkexec clears the environment, so the step cannot
        work out where the user's cache is: the folder's checks (see holdsFolder) decide
        instead, wherever it lies. A default folder, which holds nothing, for any other path. */
    static TrustedSource forJobFile (const juce::String& jobFilePath);

    /** The parts of `path` below `folder` when it is an absolute path strictly inside it,
        without "." or ".." parts; empty otherwise. Looks only at the text. */
    juce::StringArray partsBelow (const juce::String& path) const;

    /** True when `path` is below `folder` and names a real folder there: `folder` is a
        directory (not a link) owned by `ownerId` with mode 0700 that no other user can
        swap (FileSystem::isFolderInsidePrivateFolder), and no part is a link. */
    bool holdsFolder (const juce::String& path) const;

    /** Copies the folder at `path` to `to` (which must not exist) after the same checks,
        keeping modes and copying links as links. False when a check or the copy fails. */
    bool copyFolder (const juce::String& path, const juce::File& to) const;

    /** The text of the file at `path` (a job file) under the same checks; the file itself
        may not be a link. Nothing when a check fails or it is unreasonably large. */
    std::optional<juce::String> readFile (const juce::String& path) const;

    /** Writes `text` as a new file at `path` (a result file) under the same checks, removing
        whatever was at that name first, a link included, without following it. */
    bool writeFile (const juce::String& path, const juce::String& text) const;
};
