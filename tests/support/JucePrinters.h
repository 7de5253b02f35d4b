#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Lets GoogleTest print JUCE values in failure messages.
namespace juce
{
inline void PrintTo (const File& file, std::ostream* stream) { *stream << "File (\"" << file.getFullPathName() << "\")"; }
}
