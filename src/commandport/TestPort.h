#pragma once

#include "commandport/CommandPortHost.h"
#include "commandport/CommandServer.h"
#include "commandport/PortCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The Hub's command port for scripted test runs: listens on 127.0.0.1, reads one command
    line per connection and answers it. Commands that touch the window run on the message
    thread with a 30-second limit; "wait" polls from the connection's thread. Created and
    destroyed on the message thread, before the controller it drives is destroyed.

    One table in TestPort.cpp names every command, its usage in the help, where it runs and
    its work; the help, the known words and the dispatch all read it.
*/
class TestPort final
{
public:
    TestPort (CommandPortHost& host, const juce::File& shotsFolder);
    ~TestPort();

    /** Creates the shots folder and listens on `port`. Returns "Port " + port + " is
        taken" when it can't listen (the caller shows it); empty on success. */
    [[nodiscard]] juce::String start (int port);

    /** Answers one received line. Any thread; the work itself runs on the message thread. */
    [[nodiscard]] juce::String answer (const juce::String& line) const;

    /** Runs a parsed command that needs the window. Message thread only. */
    juce::String run (const PortCommand& command);

    /** Whether the port has a command of this lower-case word ("help" included). */
    [[nodiscard]] static bool isKnown (const juce::String& word);

    /** The answer to an empty line and to "help": the usages of the commands, wrapped to
        `helpWidth` columns, then the contexts and the field names. */
    [[nodiscard]] static const juce::String& helpText();

    /** The answer to a word the port doesn't know. */
    [[nodiscard]] static juce::String unknownCommandReply (const juce::String& word);

    static constexpr int messageThreadLimitMs = 30000;
    static constexpr int waitPollMs = 250;
    static constexpr int helpWidth = 132;

private:
    enum class Runs
    {
        asHelp,             // answered at once with the help text
        onMessageThread,    // touches the window: queued to the message thread, with the time limit
        onConnectionThread  // polls the Hub, one short message-thread call at a time
    };

    struct Command
    {
        juce::String word;   // lower case, as `PortCommand::word` holds it
        juce::String usage;  // as the help lists it; empty when the help leaves the command out
        Runs runs = Runs::asHelp;
        juce::String (*windowWork) (TestPort&, const PortCommand&) = nullptr;
        juce::String (*connectionWork) (const juce::WeakReference<TestPort>&, const PortCommand&) = nullptr;
    };

    /** Every command, in the order the help lists them. */
    static const std::vector<Command>& commands();
    static const Command* find (const juce::String& word);

    static juce::String answer (const juce::WeakReference<TestPort>& port, const juce::String& line);
    static juce::String waitFor (const juce::WeakReference<TestPort>& port, const PortCommand& command);

    juce::String report();
    juce::String list();
    juce::String click (const juce::String& rest);
    juce::String open (const juce::String& rest);
    juce::String profile();
    juce::String key (const juce::String& name);
    juce::String type (const PortCommand& command);
    juce::String scroll (const juce::String& where);
    juce::String shot (const juce::String& name);
    juce::String checkout();
    juce::String window (const PortCommand& command);
    juce::String enlarge (const juce::String& picture);
    juce::String quit();

    CommandPortHost& host;
    juce::File shotsFolder;
    int shotCounter = 0;
    juce::WeakReference<TestPort> self;  // made on the message thread, copied into the server's handler
    std::unique_ptr<CommandServer> server;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TestPort)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestPort)
};
