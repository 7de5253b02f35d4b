/*
 * Splits the raw command line into tokens and answers what the start needs from them: the mode, an
 * option's value, the job path and the port. Tokens keep their quotes, so names are compared as
 * typed and only values go through unquote. A missing part is no error here: it reads as an empty
 * string, port 0 or the windowed mode.
 */
#include "app/CommandLine.h"

#include "platform/OutsideText.h"

namespace CommandLine
{
juce::StringArray tokenize (const juce::String& commandLine)
{
    juce::StringArray tokens;
    juce::String current;
    bool inQuotes = false;
    bool hasToken = false;

    for (auto character : commandLine)
    {
        const bool separator = character == ' ' || character == '\t' || character == '\r' || character == '\n';
        if (separator && ! inQuotes)
        {
            if (hasToken)
                tokens.add (current);
            current.clear();
            hasToken = false;
            continue;
        }
        if (character == '"')
            inQuotes = ! inQuotes;
        // The quote is kept too, so --shop "a b" gives two tokens, the second still quoted. An
        // unclosed quote takes the rest of the line into one token.
        current += character;
        hasToken = true;
    }
    if (hasToken)
        tokens.add (current);
    return tokens;
}

juce::String unquote (const juce::String& token)
{
    // A lone quote is no pair and stays as it is.
    if (token.length() >= 2)
    {
        const auto first = token[0];
        if ((first == '"' || first == '\'') && token.getLastCharacter() == first)
            return token.substring (1, token.length() - 1);
    }
    return token;
}

juce::String optionValue (const juce::StringArray& tokens, const juce::String& name)
{
    const auto index = tokens.indexOf (name);
    if (index < 0 || index + 1 >= tokens.size())
        return {};
    return unquote (tokens[index + 1]);
}

Mode modeOf (const juce::StringArray& tokens)
{
    if (tokens.isEmpty())
        return Mode::windowed;
    if (tokens[0] == "--apply")
        return Mode::apply;
    if (tokens[0] == "--uninstall-hub")
        return Mode::uninstallHub;
    return Mode::windowed;
}

juce::String applyJobPath (const juce::StringArray& tokens)
{
    return tokens.size() > 1 ? unquote (tokens[1]) : juce::String();
}

int portOf (const juce::StringArray& tokens)
{
    // Read like a decimal integer: leading digits count, anything else gives 0.
    return juce::jmax (0, OutsideText::intValue (optionValue (tokens, "--port").trimStart()));
}
}
