#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

/** A text picture of what lies in some places on disk, to compare before and after a step
    that must change nothing there: one line per file, folder or link with its path, kind,
    mode, size, modification time and (for links) target. Places that don't exist show as
    "(none)". Links are listed, never followed. */
inline juce::String folderSnapshot (const juce::Array<juce::File>& places)
{
    juce::StringArray lines;

    const auto describe = [&lines] (const juce::File& file, const juce::String& shownAs) {
        struct stat info = {};
        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        {
            lines.add (shownAs + "  (none)");
            return;
        }
        const auto kind = S_ISLNK (info.st_mode) ? "link -> " + file.getLinkedTarget().getFullPathName()
                        : S_ISDIR (info.st_mode) ? juce::String ("folder")
                                                 : "file " + juce::String ((juce::int64) info.st_size) + " bytes";
        lines.add (shownAs + "  " + kind + "  mode " + juce::String::formatted ("%04o", (unsigned) (info.st_mode & 07777))
                   + "  modified " + juce::String ((juce::int64) info.st_mtim.tv_sec) + "."
                   + juce::String ((juce::int64) info.st_mtim.tv_nsec));
    };

    for (auto& place : places)
    {
        describe (place, place.getFullPathName());
        if (! place.isDirectory() || place.isSymbolicLink())
            continue;

        juce::StringArray inside;
        for (auto& file : place.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            inside.add (file.getFullPathName());
        inside.sort (false);
        for (auto& path : inside)
            describe (juce::File (path), path);
    }
    return lines.joinIntoString ("\n");
}
