#pragma once

#include <juce_core/juce_core.h>

/** The command line as the Hub reads it: tokens, option values and the start mode. */
namespace CommandLine
{
/** Splits at spaces, tabs, carriage returns and newlines; a run in double quotes stays
    one token, quotes included. */
juce::StringArray tokenize (const juce::String& commandLine);

/** Removes one pair of surrounding double or single quotes. */
juce::String unquote (const juce::String& token);

/** The token after the first token equal to `name` (case-sensitive), unquoted; empty
    when the option is absent or last. */
juce::String optionValue (const juce::StringArray& tokens, const juce::String& name);

enum class Mode
{
    windowed,     // the normal Hub with its window
    apply,        // the elevated job runner: "--apply <job file>"
    uninstallHub  // the Hub's own removal
};

/** `--apply` and `--uninstall-hub` count only as the first token. */
Mode modeOf (const juce::StringArray& tokens);

/** The job file of the apply mode: the second token, unquoted. */
juce::String applyJobPath (const juce::StringArray& tokens);

/** A decimal port number from `--port`; 0 when absent or not a number. */
int portOf (const juce::StringArray& tokens);
}
