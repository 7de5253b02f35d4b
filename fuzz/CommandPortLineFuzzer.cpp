// The bytes of one command port connection, read into a line as the server reads it, then
// through the command parser and the readers of each command's arguments, all without a
// window: the click target and its choice among buttons, the product, the scroll position,
// the picture's file name, the window size and the wait.

#include "commandport/CommandServer.h"
#include "commandport/PortCommand.h"
#include "commandport/ScreenListing.h"
#include "commandport/Screenshot.h"
#include "commandport/TestPort.h"
#include "commandport/WaitRequest.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const std::vector<ScreenListing::Button>& someButtons()
{
    static const std::vector<ScreenListing::Button> buttons {
        { "INSTALL", "Install", "marlow", {}, true, true },
        { "INSTALL", "Install", "corvale-one", "Already installed", false, true },
        { "Profile", "Profile", "header", {}, true, false },
        { "INSTALL ALL", "Install all", "toolbar", {}, true, true },
    };
    return buttons;
}

const HubState& someState()
{
    static const HubState state = [] {
        HubState made;
        made.accountEmail = "ada@example.com";
        made.statusText = "Marlow is installed";
        made.products = { { "marlow", "Marlow", true, "1.0.0" }, { "corvale-one", "Corvale One", false, {} } };
        return made;
    }();
    return state;
}

void readArguments (const PortCommand& command)
{
    const auto& word = command.word;
    if (word == "click")
    {
        const auto [words, context] = ScreenListing::splitClickTarget (command.rest);
        const auto choice = ScreenListing::choose (someButtons(), words, context);
        if (choice.index >= (int) someButtons().size() || (choice.index < 0) == choice.error.isEmpty())
            __builtin_trap();
    }
    else if (word == "open")
    {
        (void) someState().findProduct (PortCommand::unquote (command.rest));
    }
    else if (word == "scroll")
    {
        if (PortCommand::scrollTop (command.argument (1).toLowerCase(), 400, 700, 5000) < 0)
            __builtin_trap();
    }
    else if (word == "shot")
    {
        const auto name = Screenshot::fileName (PortCommand::unquote (command.rest), 7);
        if (! name.endsWith (".png") || name.containsAnyOf ("/\\"))
            __builtin_trap();  // the picture must stay in the shots folder
    }
    else if (word == "window")
    {
        (void) PortCommand::windowSize (command.argument (1), command.argument (2));
    }
    else if (word == "wait")
    {
        const auto request = WaitRequest::fromCommand (command);
        if (! (request.seconds >= 1.0 && request.seconds <= 600.0))
            __builtin_trap();
        (void) request.holdsFor (someState());
        (void) request.timeoutReply ("report");
    }
    else
    {
        for (int index = 0; index < command.tokens.size() + 1; ++index)
            (void) command.argument (index);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The server's reading: up to the first line feed, at most its line limit, then trimmed.
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto* lineEnd = static_cast<const char*> (std::memchr (bytes, '\n', size));
    const auto lineBytes = juce::jmin (lineEnd != nullptr ? (size_t) (lineEnd - bytes) : size, (size_t) CommandServer::maxLineBytes);
    const auto line = CommandServer::decode (bytes, lineBytes).trim();

    const auto command = PortCommand::parse (line);
    if (command.word.isEmpty() != command.tokens.isEmpty())
        __builtin_trap();
    if (command.word.isNotEmpty() && ! TestPort::isKnown (command.word))
        (void) TestPort::unknownCommandReply (command.word);

    readArguments (command);
    return 0;
}
