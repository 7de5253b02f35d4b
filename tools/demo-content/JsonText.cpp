#include "JsonText.h"

juce::String toJsonText (const juce::var& value)
{
    juce::MemoryOutputStream out;
    out.setNewLineString ("\n");
    // Ten decimal places keep prices such as 24.99 free of binary rounding noise.
    juce::JSON::writeToStream (out, value, juce::JSON::FormatOptions {}.withSpacing (juce::JSON::Spacing::multiLine).withMaxDecimalPlaces (10));
    out << "\n";
    return out.toUTF8();
}
