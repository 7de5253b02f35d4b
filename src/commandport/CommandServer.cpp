#include "commandport/CommandServer.h"

#include "platform/OutsideText.h"

#include <cstring>
#include <thread>

CommandServer::CommandServer (Handler handlerToUse)
    : juce::Thread ("Bench commands"),
      shared (std::make_shared<Shared>())
{
    shared->handler = std::move (handlerToUse);
}

CommandServer::~CommandServer()
{
    signalThreadShouldExit();
    listener.close();
    stopThread (5000);

    for (int check = 0; check < 100 && shared->openConnections.load() > 0; ++check)
        juce::Thread::sleep (50);
}

bool CommandServer::start (int port)
{
    if (port < 1 || port > 65535 || ! listener.createListener (port, "127.0.0.1"))
        return false;

    listeningPort = port;
    return startThread();
}

int CommandServer::getOpenConnectionCount() const noexcept
{
    return shared->openConnections.load();
}

void CommandServer::run()
{
    while (! threadShouldExit())
    {
        // Readiness first, so the loop looks at the exit flag every 50 ms while nobody calls.
        if (listener.waitUntilReady (true, 50) != 1)
        {
            if (! listener.isConnected())
                juce::Thread::sleep (50);
            continue;
        }

        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
        if (connection == nullptr || threadShouldExit())
            continue;

        ++shared->openConnections;
        std::thread (serve, std::move (connection), shared).detach();
    }
}

void CommandServer::serve (std::unique_ptr<juce::StreamingSocket> connection, std::shared_ptr<Shared> shared)
{
    const auto line = readLine (*connection);
    writeAll (*connection, shared->handler (line) + "\n");
    discardUnread (*connection);
    connection->close();
    --shared->openConnections;
}

juce::String CommandServer::readLine (juce::StreamingSocket& socket)
{
    juce::MemoryBlock received;
    const auto started = juce::Time::getMillisecondCounter();

    while ((int) received.getSize() < maxLineBytes
           && juce::Time::getMillisecondCounter() - started < (juce::uint32) lineWaitMs)
    {
        const auto ready = socket.waitUntilReady (true, pieceWaitMs);
        if (ready < 0)
            break;
        if (ready == 0)
            continue;

        char piece[pieceBytes];
        const auto wanted = juce::jmin (pieceBytes, maxLineBytes - (int) received.getSize());
        const auto count = socket.read (piece, wanted, false);
        if (count <= 0)
            break;  // ready but nothing to read: the peer has closed its side

        received.append (piece, (size_t) count);
        if (std::memchr (piece, '\n', (size_t) count) != nullptr)
            break;
    }

    // A peer that closes without sending leaves no data at all, and memchr must not be
    // handed a null pointer even for zero bytes.
    if (received.isEmpty())
        return {};

    const auto* bytes = static_cast<const char*> (received.getData());
    const auto* lineEnd = static_cast<const char*> (std::memchr (bytes, '\n', received.getSize()));
    const auto lineBytes = lineEnd != nullptr ? (size_t) (lineEnd - bytes) : received.getSize();
    return decode (bytes, lineBytes).trim();
}

juce::String CommandServer::decode (const void* data, size_t size)
{
    // Keep plain ASCII, and whole well-formed multi-byte characters; everything else becomes
    // "?". The framework's own UTF-8 check lets some malformed sequences through.
    return OutsideText::fromUtf8 (data, size, '?');
}

void CommandServer::writeAll (juce::StreamingSocket& socket, const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto total = (int) text.getNumBytesAsUTF8();
    const auto started = juce::Time::getMillisecondCounter();
    int written = 0;

    // Readiness before every write: it also reports a peer that has reset the connection,
    // and writing again into such a socket would raise a broken-pipe signal.
    while (written < total && juce::Time::getMillisecondCounter() - started < (juce::uint32) lineWaitMs)
    {
        const auto ready = socket.waitUntilReady (false, pieceWaitMs);
        if (ready < 0)
            return;
        if (ready == 0)
            continue;

        const auto count = socket.write (bytes + written, total - written);
        if (count <= 0)
            return;
        written += count;
    }
}

void CommandServer::discardUnread (juce::StreamingSocket& socket)
{
    // Closing with unread bytes (the tail of an over-long line) would reset the connection
    // and could throw away the reply before the client reads it. Only what has already
    // arrived is read: waiting here would delay every answer.
    char sink[pieceBytes];
    for (int round = 0; round < 64 && socket.waitUntilReady (true, 0) == 1; ++round)
        if (socket.read (sink, pieceBytes, false) <= 0)
            break;
}
