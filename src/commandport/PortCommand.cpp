/*
 * Splits a command line into tokens for commands that take separate arguments, and keeps the raw
 * remainder for those that read free text. Quotes stay in both until unquote() or argument()
 * removes them.
 */
#include "commandport/PortCommand.h"

#include "platform/OutsideText.h"

PortCommand PortCommand::parse (const juce::String& line)
{
    PortCommand command;
    command.tokens.addTokens (line, " ", "\"");
    command.tokens.removeEmptyStrings (true);

    if (! command.tokens.isEmpty())
    {
        command.word = command.tokens[0].toLowerCase();
        // Tokens split only at spaces, so the first one starts where the leading spaces end.
        const auto fromFirstToken = line.trimCharactersAtStart (" ");
        // The token's length includes its quotes, so the cut falls right behind it: click "Install
        // all" @ page leaves "Install all" @ page, with the quotes still there.
        command.rest = fromFirstToken.substring (command.tokens[0].length()).trim();
    }
    return command;
}

juce::String PortCommand::unquote (const juce::String& token)
{
    if (token.length() >= 2 && token.startsWithChar ('"') && token.endsWithChar ('"'))
        return token.substring (1, token.length() - 1);
    return token;
}

juce::String PortCommand::argument (int index) const
{
    return unquote (tokens[index]);
}

int PortCommand::scrollTop (const juce::String& where, int currentTop, int visibleHeight, int contentHeight)
{
    // A view 400 high moves by 300, so a quarter of the old content stays in sight.
    const auto step = visibleHeight * 3 / 4;
    int top = 0;
    if (where == "top")
        top = 0;
    else if (where == "bottom")
        top = contentHeight;
    else if (where == "down")
        top = currentTop + step;
    else if (where == "up")
        top = currentTop - step;
    else
        top = OutsideText::intValue (where);
    return juce::jmax (0, top);
}

juce::Point<int> PortCommand::windowSize (const juce::String& width, const juce::String& height)
{
    // A request for 500 by 3000 becomes 820 by 2000.
    return { juce::jlimit (820, 3000, OutsideText::intValue (width)), juce::jlimit (560, 2000, OutsideText::intValue (height)) };
}
