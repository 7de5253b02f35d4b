#pragma once

#include <juce_core/juce_core.h>

/** This process's memory as the kernel counts it, for the install benchmark. */
namespace ProcessMemory
{
/** A field of /proc/self/status in kibibytes ("VmRSS", "VmHWM"); -1 when missing. */
juce::int64 statusKilobytes (const char* field);

/** Lowers the peak resident size (VmHWM) to the current one, so a later reading shows
    the peak of what ran in between. False when the kernel refused. */
bool resetPeak();
}
