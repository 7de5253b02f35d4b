#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/** The command port's listening side: a thread named "Bench commands" that accepts
    connections on 127.0.0.1 and gives each its own short-lived thread. A connection sends
    one line, gets the handler's answer and a line feed back, and is closed.

    The handler runs on the connection's thread and may be called after this object is
    gone (a connection still busy at shutdown keeps its own copy), so it must capture
    nothing that dies with its owner.
*/
class CommandServer final : private juce::Thread
{
public:
    using Handler = std::function<juce::String (const juce::String& line)>;

    explicit CommandServer (Handler handlerToUse);
    /** Stops accepting, then waits up to about five seconds for open connections. */
    ~CommandServer() override;

    /** Listens on 127.0.0.1 at `port` and starts accepting. False when the port can't be
        bound (taken, or not a port number). */
    bool start (int port);

    int getPort() const noexcept { return listeningPort; }
    int getOpenConnectionCount() const noexcept;

    static constexpr int pieceBytes = 2048;
    static constexpr int maxLineBytes = 65536;
    static constexpr int pieceWaitMs = 100;
    static constexpr int lineWaitMs = 10000;

    /** Reads one command line by the port's rules: up to the first line feed, at most
        `maxLineBytes`, for at most about `lineWaitMs`, or until the peer stops sending.
        Returns the text before the first line feed, trimmed. */
    [[nodiscard]] static juce::String readLine (juce::StreamingSocket& socket);

    /** Text from received bytes. Bytes that are not UTF-8 (or a character cut off at the
        size limit) become "?" rather than reaching the rest of the program. */
    [[nodiscard]] static juce::String decode (const void* data, size_t size);

private:
    /** What connection threads share with the server and may outlive it. */
    struct Shared
    {
        Handler handler;
        std::atomic<int> openConnections { 0 };
    };

    std::shared_ptr<Shared> shared;
    juce::StreamingSocket listener;
    int listeningPort = 0;

    void run() override;
    static void serve (std::unique_ptr<juce::StreamingSocket> connection, std::shared_ptr<Shared> shared);
    static void writeAll (juce::StreamingSocket& socket, const juce::String& text);
    static void discardUnread (juce::StreamingSocket& socket);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandServer)
};
