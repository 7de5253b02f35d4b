/*
 * Runs package downloads over real HTTP on the loopback interface, and checks the parser of the
 * Content-Range header on its own. A test gives a ScriptedServer its content and its faults first,
 * then starts a fetch, which makes as many requests as its tries allow. The server answers on its
 * own thread, so its counters are atomic and its content is guarded by a mutex. The expectations
 * then compare several views of one transfer: the result and retries reported, the bytes on disk,
 * and the ranges and byte count the server saw.
 */
#include "install/download/ContentRange.h"
#include "install/download/PackageFetch.h"
#include "platform/Crypto.h"
#include "support/TempFolder.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace
{
/** A package server whose misbehaviour a test scripts: it cuts the first answers short,
    may send less of a range than asked (saying so), may ignore ranges or If-Range, may send
    more than the package, and its file may change between requests. */
class ScriptedServer
{
public:
    // The port is bound before the thread starts, so url() is right once the constructor returns.
    // Waiting for is_running() makes sure the listening loop has begun before a test sends a
    // request or the destructor calls stop().
    ScriptedServer()
    {
        server.Get ("/package.zip", [this] (const httplib::Request& request, httplib::Response& response) { serve (request, response); });
        server.set_keep_alive_timeout (1);
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~ScriptedServer()
    {
        // stop() makes listen_after_bind() return and so ends the thread. Without it join() would
        // wait forever, and destroying a thread that is still joinable would terminate the
        // program.
        server.stop();
        thread.join();
    }

    juce::String url() const { return "http://127.0.0.1:" + juce::String (port) + "/package.zip"; }

    // Puts a new block in place instead of changing the old one, so an answer still being sent
    // keeps the bytes it began with. The tag is stored in quotes, the form an ETag header has, and
    // is compared with If-Range in that form.
    void setContent (std::string bytes, std::string tag)
    {
        const std::lock_guard<std::mutex> guard (lock);
        content = std::make_shared<const std::string> (std::move (bytes));
        etag = "\"" + tag + "\"";
    }

    // The test thread writes these settings while the server thread reads them, hence the atomics.
    // The limit applies to each answer afresh: at 262144, a second cut answer that starts at
    // 262144 ends at 524288.
    std::atomic<size_t> cutAfter { 0 };  // bytes of each answer before the connection closes
    std::atomic<int> cutsLeft { 0 };      // answers still to cut
    std::atomic<size_t> shortRange { 0 };  // the most bytes of a range answer, which says so
    std::atomic<int> shortsLeft { 0 };     // range answers still to shorten
    std::atomic<bool> honoursRanges { true };
    std::atomic<bool> honoursIfRange { true };  // false: a cache that answers the range of whatever it holds now
    std::atomic<bool> sendsValidator { true };
    std::atomic<size_t> extraBytes { 0 };        // sent after the package, as if part of it
    std::atomic<bool> announcesLength { true };  // false: the body's length is not given (chunked)
    // Summed over all answers and counted just before each piece is written, so a total above the
    // package size shows that something was sent twice.
    std::atomic<size_t> bytesSent { 0 };
    std::function<void (int requestNumber)> beforeAnswer;  // set before the first request
    std::vector<std::string> ranges;                       // each request's Range header, under lock

    std::vector<std::string> rangesAsked()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return ranges;
    }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards content, etag, ranges and requests. It isn't recursive, so it must not be held while
    // beforeAnswer runs.
    std::mutex lock;
    std::shared_ptr<const std::string> content = std::make_shared<const std::string>();
    std::string etag;
    int requests = 0;

    void serve (const httplib::Request& request, httplib::Response& response)
    {
        int number = 0;
        {
            const std::lock_guard<std::mutex> guard (lock);
            ranges.push_back (request.get_header_value ("Range"));
            number = ++requests;
        }
        // Called between the two locked blocks: the hook may call setContent(), which takes the
        // same lock and would deadlock inside either. As the content is read only afterwards, a
        // change made for request 2 already shows in answer 2.
        if (beforeAnswer)
            beforeAnswer (number);

        std::shared_ptr<const std::string> bytes;
        std::string tag;
        {
            const std::lock_guard<std::mutex> guard (lock);
            bytes = content;
            tag = etag;
        }

        // The framework would apply the range on its own; this server decides itself.
        const_cast<httplib::Request&> (request).ranges.clear();

        size_t first = 0;
        const auto range = request.get_header_value ("Range");
        const auto ifRange = request.get_header_value ("If-Range");
        size_t length = bytes->size();
        // A range is honoured when there is no If-Range or it equals the current tag. Otherwise
        // the whole file goes out with the default status, which is how a client learns that its
        // partial copy is out of date.
        if (honoursRanges && range.rfind ("bytes=", 0) == 0 && (ifRange.empty() || ifRange == tag || ! honoursIfRange))
        {
            // Reads the start only: for "bytes=262144-" stoul stops at the dash. An end given
            // after the dash would be ignored.
            first = std::stoul (range.substr (6));
            // Also keeps the subtraction below from wrapping: a start of 524288 in a file of 1000
            // bytes is answered with 416 and the real size. This early return uses up neither a
            // cut nor a shortened range.
            if (first >= bytes->size())
            {
                response.status = 416;
                response.set_header ("Content-Range", "bytes */" + std::to_string (bytes->size()));
                return;
            }
            length = bytes->size() - first;
            // fetch_sub returns the value before the subtraction, so a count of 1 shortens one
            // range answer and later ones see 0 or less. Requests without a usable range don't
            // reach this and leave the count alone.
            if (shortsLeft.fetch_sub (1) > 0)
                length = std::min (length, (size_t) shortRange);
            response.status = 206;
            // The last position is inclusive, hence the minus one: 262144 bytes from 262144 of a
            // 1048576 byte file give "bytes 262144-524287/1048576". A shortened answer therefore
            // announces its true, smaller extent.
            response.set_header ("Content-Range", "bytes " + std::to_string (first) + "-" + std::to_string (first + length - 1)
                                                      + "/" + std::to_string (bytes->size()));
        }
        else
        {
            length += extraBytes;
        }
        if (sendsValidator)
            response.set_header ("ETag", tag);

        const bool shouldCut = cutsLeft.fetch_sub (1) > 0;
        const auto end = shouldCut ? std::min (length, (size_t) cutAfter) : length;
        // Runs after serve() has returned, so it holds the shared bytes and copies of the limits
        // instead of references to locals. Offsets count from the start of this answer, and first
        // is added to find the place in the package.
        const auto provide = [this, bytes, first, end] (size_t offset, httplib::DataSink& sink) {
            if (offset >= end)
                return false;  // closes the connection before the announced end
            const auto piece = std::min<size_t> (end - offset, 16384);
            bytesSent += piece;
            // A piece that reaches past the package is filler throughout. The test package is 64
            // pieces of 16384 bytes exactly, so no piece straddles its end there.
            if (first + offset + piece <= bytes->size())
                return sink.write (bytes->data() + first + offset, piece);
            const std::string more (piece, 'x');  // past the package
            return sink.write (more.data(), piece);
        };
        // The announced length is the full one even when the answer will be cut at end, which is
        // what lets the client notice the loss.
        if (announcesLength)
            response.set_content_provider (length, "application/zip", [provide] (size_t offset, size_t, httplib::DataSink& sink) {
                return provide (offset, sink);
            });
        else
            response.set_chunked_content_provider ("application/zip", [provide, end, sent = std::make_shared<size_t> (0)] (size_t, httplib::DataSink& sink) {
                // Without a length the end has to be signalled by done(). The count sits behind a
                // shared pointer because the lambda's own captures are const, and it must last
                // from one call to the next.
                if (*sent >= end)
                {
                    sink.done();
                    return true;
                }
                const auto before = *sent;
                *sent += std::min<size_t> (end - before, 16384);
                return provide (before, sink);
            });
    }
};

// The pattern repeats every 251 bytes, which doesn't divide the offsets where tests resume, so
// bytes written at the wrong place show up. Another seed shifts each byte by the same amount, so
// packages made with 'a' and 'q' differ at every position.
std::string packageBytes (size_t size, char seed)
{
    std::string bytes (size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) (seed + (char) (i * 7 % 251));
    return bytes;
}

juce::String digestOf (const std::string& bytes)
{
    return Crypto::sha256Hex (bytes.data(), bytes.size());
}

struct Fetch
{
    FetchResult result;
    std::vector<FetchRetry> retries;
    juce::MemoryBlock file;
};

// Fetches with continuing allowed and no pause between tries. An expected size of 0 sets no limit.
// The file is read back whatever the outcome, so a test can also see what a refused download left
// behind.
Fetch fetch (const ScriptedServer& server, const juce::File& destination, int tries = 5, juce::int64 expectedSize = 0)
{
    Fetch fetched;
    FetchRequest request;
    request.source = server.url();
    request.destination = destination;
    request.retries = { tries, 0 };
    request.mayContinue = true;
    request.expectedSize = expectedSize;
    request.onRetry = [&] (const FetchRetry& retry) { fetched.retries.push_back (retry); };
    fetched.result = fetchPackage (request);
    destination.loadFileAsData (fetched.file);
    return fetched;
}

constexpr size_t packageSize = 1 << 20;
}

TEST (PackageFetch, ACutTransferContinuesWhereItStoppedAndTheDigestCoversTheWholeFile)
{
    TempFolder folder;
    ScriptedServer server;
    const auto bytes = packageBytes (packageSize, 'a');
    server.setContent (bytes, "one");
    // Two answers of 262144 bytes each are cut, so the tries resume at 25 and 50 percent and the
    // third brings the remaining 524288 bytes. The digest has to include what the earlier tries
    // wrote.
    server.cutAfter = packageSize / 4;
    server.cutsLeft = 2;

    const auto fetched = fetch (server, folder / "package.zip");

    EXPECT_EQ (fetched.result.outcome, FetchOutcome::fetched);
    EXPECT_EQ (fetched.result.sha256, digestOf (bytes));
    EXPECT_EQ (fetched.result.size, (juce::int64) packageSize);
    EXPECT_TRUE (fetched.file.matches (bytes.data(), bytes.size()));
    EXPECT_EQ (server.rangesAsked(), (std::vector<std::string> { "", "bytes=262144-", "bytes=524288-" }));
    EXPECT_LE (server.bytesSent, packageSize + 64) << "nothing fetched twice";

    ASSERT_EQ (fetched.retries.size(), 2u);
    // The number is that of the try about to start, so the first retry reports 2.
    EXPECT_EQ (fetched.retries[0].tryNumber, 2);
    EXPECT_EQ (fetched.retries[0].percentKept, 25);
    EXPECT_EQ (fetched.retries[0].reason, "the connection dropped");
    EXPECT_EQ (fetched.retries[1].tryNumber, 3);
    EXPECT_EQ (fetched.retries[1].percentKept, 50);
}

TEST (PackageFetch, AnAnswerThatCantContinueStartsTheFileOver)
{
    // Whatever the server does with the second request, the file never holds two files' bytes.
    const auto first = packageBytes (packageSize, 'a');
    const auto changed = packageBytes (packageSize, 'q');

    struct Case
    {
        const char* what;
        std::function<void (ScriptedServer&)> arrange;
        std::string expected;
    };
    // Each case differs in what request 2 meets after half the package has arrived. The shrunken
    // file keeps the tag "one", so only its size gives it away, and the 416 costs a further
    // request. In the last case a 206 does arrive, and only its new ETag shows that appending it
    // would join halves of two files.
    const std::vector<Case> cases {
        { "ranges ignored: 200", [] (auto& s) { s.honoursRanges = false; }, first },
        { "no validator: no range asked", [] (auto& s) { s.sendsValidator = false; }, first },
        { "file changed: If-Range fails, 200", [&] (auto& s) { s.beforeAnswer = [&s, &changed] (int n) { if (n == 2) s.setContent (changed, "two"); }; }, changed },
        { "file shrank: 416, then whole", [&] (auto& s) { s.beforeAnswer = [&s] (int n) { if (n == 2) s.setContent (packageBytes (1000, 'z'), "one"); }; }, packageBytes (1000, 'z') },
        { "file changed, If-Range ignored: a 206 of the new file under its own validator",
          [&] (auto& s) { s.honoursIfRange = false; s.beforeAnswer = [&s, &changed] (int n) { if (n == 2) s.setContent (changed, "two"); }; }, changed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        ScriptedServer server;
        server.setContent (first, "one");
        server.cutAfter = packageSize / 2;
        server.cutsLeft = 1;
        // Comes after the shared settings so that a case can override them, and before the first
        // request because beforeAnswer isn't synchronised.
        c.arrange (server);

        const auto fetched = fetch (server, folder / "package.zip");
        EXPECT_EQ (fetched.result.outcome, FetchOutcome::fetched);
        EXPECT_TRUE (fetched.file.matches (c.expected.data(), c.expected.size())) << fetched.file.getSize();
        EXPECT_EQ (fetched.result.sha256, digestOf (c.expected));
    }
}

TEST (PackageFetch, APartialAnswerThatEndsBeforeTheFileIsContinuedByTheNextRangeRequest)
{
    TempFolder folder;
    ScriptedServer server;
    const auto bytes = packageBytes (packageSize, 'a');
    server.setContent (bytes, "one");
    server.cutAfter = packageSize / 4;
    server.cutsLeft = 1;
    // The first answer is cut at 262144 and asks for no range, so the shortening falls to the
    // second. That one ends properly at 524287, with no dropped connection, yet it still counts as
    // a try and is reported as a retry.
    server.shortRange = packageSize / 4;  // an honest 206 of a quarter, then the rest
    server.shortsLeft = 1;

    const auto fetched = fetch (server, folder / "package.zip");

    EXPECT_EQ (fetched.result.outcome, FetchOutcome::fetched);
    EXPECT_TRUE (fetched.file.matches (bytes.data(), bytes.size())) << fetched.file.getSize();
    EXPECT_EQ (fetched.result.sha256, digestOf (bytes));
    EXPECT_EQ (server.rangesAsked(), (std::vector<std::string> { "", "bytes=262144-", "bytes=524288-" }));
    EXPECT_LE (server.bytesSent, packageSize + 64) << "nothing fetched twice";
    ASSERT_EQ (fetched.retries.size(), 2u);
    EXPECT_EQ (fetched.retries[1].percentKept, 50);
    EXPECT_EQ (fetched.retries[1].reason, "the server sent only part of it");
}

TEST (PackageFetch, APackageNeverGrowsPastItsExpectedSize)
{
    const auto bytes = packageBytes (packageSize, 'a');
    struct Case
    {
        const char* what;
        std::function<void (ScriptedServer&)> arrange;
        juce::int64 expectedSize;
        FetchOutcome outcome;
    };
    // The first case guards against refusing a package that just fits. In the second the announced
    // length is one byte over the limit. The third gives no length and offers five times the
    // package, so the fetch has to count the bytes as they arrive.
    const std::vector<Case> cases {
        { "exactly its size", [] (auto&) {}, (juce::int64) packageSize, FetchOutcome::fetched },
        { "announced larger", [] (auto&) {}, (juce::int64) packageSize - 1, FetchOutcome::tooLarge },
        { "endless, without a length", [] (auto& s) { s.announcesLength = false; s.extraBytes = 4 * packageSize; },
          (juce::int64) packageSize, FetchOutcome::tooLarge },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        ScriptedServer server;
        server.setContent (bytes, "one");
        c.arrange (server);

        const auto fetched = fetch (server, folder / "package.zip", 5, c.expectedSize);
        EXPECT_EQ (fetched.result.outcome, c.outcome);
        // Holds for the refused downloads too: the limit applies to what reaches the disk, not
        // just to the outcome.
        EXPECT_LE ((juce::int64) fetched.file.getSize(), c.expectedSize);
        EXPECT_EQ (fetched.result.keptBytes, 0) << "nothing kept to continue";
        EXPECT_EQ (server.rangesAsked().size(), 1u) << "not tried again";
    }

    // A file on disk is held to the size as well.
    TempFolder folder;
    const auto local = folder.write ("local.zip", juce::String::repeatedString ("x", 1000));
    FetchRequest request;
    request.source = local.getFullPathName();
    request.destination = folder / "package.zip";
    // One byte less than the file written above, the smallest excess there can be.
    request.expectedSize = 999;
    EXPECT_EQ (fetchPackage (request).outcome, FetchOutcome::tooLarge);
}

TEST (PackageFetch, APackageThatMayNotBeContinuedStartsEachTryAfresh)
{
    TempFolder folder;
    ScriptedServer server;
    const auto bytes = packageBytes (packageSize, 'a');
    server.setContent (bytes, "one");
    server.cutAfter = packageSize / 2;
    server.cutsLeft = 1;

    // Built by hand because fetch() turns mayContinue on; here it keeps its default. Half the
    // package arrives before the cut, yet the second request asks for no range and the retry
    // reports 0 percent kept.
    FetchRequest request;
    request.source = server.url();
    request.destination = folder / "package.zip";
    request.retries = { 2, 0 };
    std::vector<FetchRetry> retries;
    request.onRetry = [&] (const FetchRetry& retry) { retries.push_back (retry); };
    EXPECT_EQ (fetchPackage (request).outcome, FetchOutcome::fetched);
    EXPECT_EQ (server.rangesAsked(), (std::vector<std::string> { "", "" }));
    ASSERT_EQ (retries.size(), 1u);
    EXPECT_EQ (retries[0].percentKept, 0);

    // Tries used up: nothing is left for a later fetch to continue.
    server.cutsLeft = 2;
    // Both tries are cut this time. The counter had fallen below zero during the first fetch, so
    // it had to be set again.
    const auto failed = fetchPackage (request);
    EXPECT_EQ (failed.outcome, FetchOutcome::couldNotFetch);
    EXPECT_EQ (failed.keptBytes, 0);
}

TEST (PackageFetch, TriesRunOutWithNothingFetchedAndAStopEndsThePauses)
{
    TempFolder folder;
    ScriptedServer server;
    server.setContent (packageBytes (packageSize, 'a'), "one");
    server.cutAfter = 1000;
    // More cuts than both fetches here can use up, so no try succeeds. Five tries mean five
    // requests but four retries, as the first try isn't one.
    server.cutsLeft = 100;

    const auto fetched = fetch (server, folder / "package.zip", 5);
    EXPECT_EQ (fetched.result.outcome, FetchOutcome::couldNotFetch);
    EXPECT_EQ (fetched.result.sha256, "");
    EXPECT_EQ (fetched.retries.size(), 4u);
    EXPECT_EQ (server.rangesAsked().size(), 5u);

    // A stop during the pause ends it at once: no further request.
    FetchRequest request;
    request.source = server.url();
    request.destination = folder / "again.zip";
    request.retries = { 5, 60000 };
    request.mayContinue = true;
    StopSignal stop;
    // Raised from the retry callback, which runs before the pause, so the fetch goes into the
    // 60000 ms wait with the stop already set. Returning within 30000 ms shows the wait was broken
    // off, and the sixth request overall is this fetch's only one.
    request.onRetry = [&] (const FetchRetry&) { stop.raise(); };
    request.stop = &stop;
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_EQ (fetchPackage (request).outcome, FetchOutcome::stopped);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 30000u);
    EXPECT_EQ (server.rangesAsked().size(), 6u);
}

TEST (ContentRange, ReadsTheHeaderAndRefusesWhatIsntOne)
{
    struct Case
    {
        const char* header;
        juce::int64 first, last, total;
    };
    // An unknown total, written as *, gives -1 while first and last stay valid; a refused header
    // gives -1 for all three. Letter case and outer spaces don't matter. As last is inclusive,
    // "5-10/10" is refused: 9 is the highest position in 10 bytes. The twenty-digit start doesn't
    // fit in 64 bits and must be refused, not wrapped round.
    const Case cases[] {
        { "bytes 100-999/1000", 100, 999, 1000 },
        { "bytes 0-0/*", 0, 0, -1 },
        { " BYTES 5-9/10 ", 5, 9, 10 },
        { "bytes 10-9/100", -1, -1, -1 },
        { "bytes 5-10/10", -1, -1, -1 },
        { "bytes -5/10", -1, -1, -1 },
        { "bytes 5-9/ten", -1, -1, -1 },
        { "items 5-9/10", -1, -1, -1 },
        { "bytes 99999999999999999999-1/2", -1, -1, -1 },
        { "", -1, -1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto range = parseContentRange (c.header);
        EXPECT_EQ (range.first, c.first) << c.header;
        EXPECT_EQ (range.last, c.last) << c.header;
        EXPECT_EQ (range.total, c.total) << c.header;
    }
}
