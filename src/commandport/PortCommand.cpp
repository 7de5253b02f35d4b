#include "commandport/PortCommand.h"

const juce::String PortCommand::helpText =
    "COMMANDS  state | list | click WORDS [@ CONTEXT] | open PRODUCT | profile | back | type FIELD TEXT | key escape|left|right\n"
    "          scroll top|bottom|up|down|PIXELS | shot [NAME] | checkout | window WIDTH HEIGHT | enlarge PICTURE\n"
    "          wait idle|signed-in|purchase|installed PRODUCT|status WORDS [SECONDS] | quit\n"
    "CONTEXT   a product id (marlow, studio), or header, toolbar, notice, page, profile\n"
    "FIELDS    search, email, password, name, code";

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

bool PortCommand::isKnown() const
{
    static const juce::StringArray known { "help", "state", "list", "click", "open", "profile", "back", "key", "type",
                                           "scroll", "shot", "checkout", "window", "enlarge", "wait", "quit" };
    return known.contains (word);
}

juce::String PortCommand::unknownCommandReply (const juce::String& word)
{
    return "error: unknown command '" + word + "'\n" + helpText;
}

int PortCommand::scrollTop (const juce::String& where, int currentTop, int visibleHeight, int contentHeight)
{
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
        top = where.getIntValue();
    return juce::jmax (0, top);
}

juce::Point<int> PortCommand::windowSize (const juce::String& width, const juce::String& height)
{
    return { juce::jlimit (820, 3000, width.getIntValue()), juce::jlimit (560, 2000, height.getIntValue()) };
}
