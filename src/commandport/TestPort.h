#pragma once

#include "commandport/CommandPortHost.h"
#include "commandport/CommandServer.h"
#include "commandport/PortCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The Hub's command port for scripted test runs: listens on 127.0.0.1, reads one command
    line per connection and answers it. Commands that touch the window run on the message
    thread with a 30-second limit; "wait" polls from the connection's thread. Created and
    destroyed on the message thread, before the controller it drives is destroyed.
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

    static constexpr int messageThreadLimitMs = 30000;
    static constexpr int waitPollMs = 250;

private:
    CommandPortHost& host;
    juce::File shotsFolder;
    int shotCounter = 0;
    juce::WeakReference<TestPort> self;  // made on the message thread, copied into the server's handler
    std::unique_ptr<CommandServer> server;

    static juce::String answer (const juce::WeakReference<TestPort>& port, const juce::String& line);
    static juce::String waitFor (const juce::WeakReference<TestPort>& port, const PortCommand& command);

    juce::String report();
    juce::String list();
    juce::String click (const juce::String& rest);
    juce::String open (const juce::String& rest);
    juce::String key (const juce::String& name);
    juce::String type (const PortCommand& command);
    juce::String scroll (const juce::String& where);
    juce::String shot (const juce::String& name);
    juce::String checkout();
    juce::String window (const PortCommand& command);
    juce::String enlarge (const juce::String& picture);

    JUCE_DECLARE_WEAK_REFERENCEABLE (TestPort)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestPort)
};
