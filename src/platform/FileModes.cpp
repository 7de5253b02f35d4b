/*
 * Thin wrappers over the system calls that read and set permission bits and inspect links, with
 * failure passed back in the return value.
 */
#include "platform/FileModes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace FileModes
{
int getMode (const juce::File& file)
{
    struct stat info = {};
    if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return -1;
    // Drops the file type bits, so 0100644 becomes 0644.
    return (int) (info.st_mode & 07777);
}

bool setMode (const juce::File& file, int mode)
{
    return chmod (file.getFullPathName().toRawUTF8(), (mode_t) (mode & 07777)) == 0;
}

bool isSymbolicLink (const juce::File& file)
{
    struct stat info = {};
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

juce::String readLink (const juce::File& file)
{
    std::vector<char> buffer (4096);
    const auto length = readlink (file.getFullPathName().toRawUTF8(), buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    // readlink adds no terminating zero, so the length it returned marks the end.
    return juce::String::fromUTF8 (buffer.data(), (int) length);
}
}
