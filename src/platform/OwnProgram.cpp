#include "platform/OwnProgram.h"

#include <unistd.h>

#include <climits>

namespace OwnProgram
{
juce::File path()
{
    char target[PATH_MAX];
    const auto length = ::readlink ("/proc/self/exe", target, sizeof (target) - 1);
    if (length <= 0)
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    // The kernel marks a program file that is gone since the start; the path is still its own.
    const auto text = juce::String::fromUTF8 (target, (int) length);
    return juce::File (text.endsWith (" (deleted)") ? text.dropLastCharacters (10) : text);
}

juce::File contents()
{
    return juce::File ("/proc/self/exe");
}
}
