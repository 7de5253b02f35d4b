#pragma once

#include <juce_core/juce_core.h>

/** The program file this process runs, as the system knows it. */
namespace OwnProgram
{
/** The full path the running program was started from, links resolved. A program file
    that was replaced or removed since keeps the path it had. */
juce::File path();

/** A file that reads as the bytes of the running program, also after its file was
    replaced or removed: the source for copying this program elsewhere. */
juce::File contents();
}
