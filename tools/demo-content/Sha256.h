#pragma once

#include <juce_core/juce_core.h>

/** SHA-256 of some bytes as 64 lower-case hexadecimal digits, the form catalogs carry. */
juce::String sha256Hex (const void* data, size_t size);
juce::String sha256Hex (const juce::MemoryBlock& data);
