/*
 * Turns plain button and field values into the command port's text, and resolves a click back to
 * one button. The words and context from splitClickTarget() go to choose(), which answers with an
 * index into the vector it was given, so that vector must stay unchanged until the index is used.
 * Nothing is kept between calls.
 */
#include "commandport/ScreenListing.h"

#include "commandport/PortCommand.h"

#include <map>

namespace ScreenListing
{
namespace
{
    juce::String quoted (const juce::String& text) { return "\"" + text + "\""; }
}

juce::String labelFor (const juce::String& text, bool isTextButton)
{
    if (isTextButton && text.isNotEmpty() && text == text.toUpperCase())
        return text.substring (0, 1) + text.substring (1).toLowerCase();
    return text;
}

juce::String format (const std::vector<Button>& buttons, const std::vector<Field>& fields)
{
    // std::map keeps the contexts in plain text order.
    std::map<juce::String, juce::StringArray> byContext;
    for (const auto& button : buttons)
        byContext[button.context].add ("[" + button.label + "]" + (button.isEnabled ? "" : " (disabled)"));

    juce::String list;
    for (const auto& [context, entries] : byContext)
        list << context << ": " << entries.joinIntoString ("  ") << "\n";

    for (const auto& field : fields)
    {
        // An empty password field still shows as "", so a client can tell whether something was
        // typed without seeing it.
        const auto shown = field.isPassword && field.text.isNotEmpty() ? juce::String ("(hidden)") : field.text;
        list << "field " << field.name << ": " << quoted (shown) << "\n";
    }
    return list.trimEnd();
}

Choice choose (const std::vector<Button>& buttons, const juce::String& words, const juce::String& context)
{
    Choice choice;
    juce::StringArray labelsLookedAt;

    // With matches at 2 (out of sight), 5 and 7 (both visible), 5 replaces 2 and then stands.
    // Whether a button is enabled plays no part here.
    for (int index = 0; index < (int) buttons.size(); ++index)
    {
        const auto& button = buttons[(size_t) index];
        if (context.isNotEmpty() && ! button.context.equalsIgnoreCase (context))
            continue;

        // Collected before the words are compared, so the error can list what the context does
        // offer.
        labelsLookedAt.addIfNotAlreadyThere (button.label);

        if (! button.text.equalsIgnoreCase (words) && ! button.label.equalsIgnoreCase (words))
            continue;

        // The first match stands, unless it is scrolled out of sight and a later one is not.
        if (choice.index < 0 || (button.isVisibleInHub && ! buttons[(size_t) choice.index].isVisibleInHub))
            choice.index = index;
    }

    if (choice.index < 0)
    {
        choice.error = "error: no button " + quoted (words) + (context.isNotEmpty() ? " @ " + context : juce::String())
                     + ". Shown: " + labelsLookedAt.joinIntoString (", ");
        return choice;
    }

    const auto& chosen = buttons[(size_t) choice.index];
    if (! chosen.isEnabled)
    {
        choice.error = "error: " + quoted (chosen.label) + " is disabled"
                     + (chosen.tooltip.isNotEmpty() ? " (" + chosen.tooltip + ")" : juce::String());
        // The index is cleared along with setting the error, so a caller testing either one won't
        // press a disabled button.
        choice.index = -1;
    }
    return choice;
}

std::pair<juce::String, juce::String> splitClickTarget (const juce::String& rest)
{
    // Searching from the end lets a label contain the separator when a context follows: Mail @
    // home @ page gives "Mail @ home" and "page".
    const auto separator = rest.lastIndexOf (" @ ");
    if (separator < 0)
        return { PortCommand::unquote (rest.trim()), {} };
    return { PortCommand::unquote (rest.substring (0, separator).trim()),
             PortCommand::unquote (rest.substring (separator + 3).trim()) };
}

juce::String clickedReply (const Button& button)
{
    return "clicked " + quoted (button.label) + " @ " + button.context;
}
}
