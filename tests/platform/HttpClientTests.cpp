/*
 * Sends real requests through Http::send to servers that run inside this process on the loopback
 * address, and checks the status, headers, body and kind of failure that come back. A server binds
 * a free port, serves from its own thread and is running by the time its constructor returns, so a
 * test can send at once. LocalServer's routes each provoke one behaviour, such as a redirect, a
 * stall or a body cut short, and LocalTlsServer does the same for certificates. The last test
 * needs no server: it looks for the certificate store with made-up answers about which paths
 * exist.
 */
#include "platform/HttpClient.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** A real HTTP server on a free loopback port, for the transport's own rules. */
class LocalServer
{
public:
    LocalServer()
    {
        server.Get ("/hello", [] (const httplib::Request&, httplib::Response& response) {
            response.set_content ("hello", "text/plain");
        });
        server.Get ("/missing", [] (const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content ("{\"message\": \"no such thing\"}", "application/json");
        });
        server.Get ("/empty", [] (const httplib::Request&, httplib::Response& response) { response.status = 204; });
        server.Get ("/odd-header", [] (const httplib::Request&, httplib::Response& response) {
            response.set_header ("X-Odd", "caf\xe9 \xff");  // Latin-1 bytes: not UTF-8
            response.set_header ("ETag", "\"v1\"");
            response.set_content ("ok", "text/plain");
        });
        // The answer joins the method, the header and the body, so one comparison shows that all
        // three arrived.
        auto echo = [] (const httplib::Request& request, httplib::Response& response) {
            response.set_content (request.method + " " + request.get_header_value ("X-Test") + " " + request.body, "text/plain");
        };
        server.Post ("/echo", echo);
        server.Patch ("/echo", echo);
        // Counts down by redirects: /hop/5 takes five of them before /hop/0 answers "arrived".
        server.Get (R"(/hop/(\d+))", [] (const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi (request.matches[1]);
            if (left == 0)
                response.set_content ("arrived", "text/plain");
            else
                response.set_redirect ("/hop/" + std::to_string (left - 1));
        });
        server.Get ("/big", [] (const httplib::Request&, httplib::Response& response) {
            response.set_content (std::string (1 << 20, 'x'), "application/octet-stream");
        });
        // Sends nothing for up to 100 times 50 ms, 5 s in all. It looks at the flag between sleeps
        // so that the destructor needn't wait for the rest.
        server.Get ("/stall", [this] (const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 100 && ! stopping; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            response.set_content ("late", "text/plain");
        });
        server.Get ("/cut", [] (const httplib::Request&, httplib::Response& response) {
            // Announces 1000 bytes but writes only 500: the first call starts at offset 0 and
            // writes, the next starts at 500 and gives up.
            response.set_content_provider (1000, "application/octet-stream",
                                           [] (size_t offset, size_t, httplib::DataSink& sink) {
                                               if (offset >= 500)
                                                   return false;  // closes the connection halfway
                                               sink.write (std::string (500, 'y').data(), 500);
                                               return true;
                                           });
        });
        server.Get ("/chunked", [] (const httplib::Request&, httplib::Response& response) {
            // No announced length: the body only shows its size as it arrives.
            response.set_chunked_content_provider ("application/octet-stream", [] (size_t offset, httplib::DataSink& sink) {
                // Sixteen pieces of 64 KiB make 1 MiB, the same size as /big, so both routes can
                // be tested against one limit.
                if (offset >= (1u << 20))
                    sink.done();
                else
                    sink.write (std::string (64 * 1024, 'z').data(), 64 * 1024);
                return true;
            });
        });
        server.set_keep_alive_timeout (1);  // the client keeps its connection; don't wait 5 s to stop
        // Binding comes before the thread starts, so the port is known here. listen_after_bind()
        // then blocks that thread until stop().
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        // Without this wait a test could send, or the destructor could call stop(), before the
        // server is listening.
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~LocalServer()
    {
        // The flag goes first so that a /stall handler still at work ends soon. The join is needed
        // because destroying a thread that is still joinable ends the program.
        stopping = true;
        server.stop();
        thread.join();
    }

    juce::String url (const juce::String& path) const { return "http://127.0.0.1:" + juce::String (port) + path; }

private:
    httplib::Server server;
    std::thread thread;
    // Atomic because the destructor sets it on the test's thread while a handler reads it on one
    // of the server's.
    std::atomic<bool> stopping { false };
    int port = 0;
};

// Sets only the address. The method keeps its default, which reaches the routes registered with
// Get.
Http::Request get (const juce::String& url)
{
    Http::Request request;
    request.url = url;
    return request;
}
}

TEST (HttpClient, ReturnsStatusAndWholeBodyForAnyStatus)
{
    LocalServer server;
    const auto ok = Http::send (get (server.url ("/hello")));
    EXPECT_TRUE (ok.completed()) << ok.error;
    EXPECT_EQ (ok.status, 200);
    EXPECT_EQ (ok.body.toString(), "hello");

    // A 404 is still a completed exchange: completed() tells whether the transfer worked, and the
    // status tells what the server answered.
    const auto missing = Http::send (get (server.url ("/missing")));
    EXPECT_TRUE (missing.completed());
    EXPECT_EQ (missing.status, 404);
    EXPECT_EQ (missing.body.toString(), "{\"message\": \"no such thing\"}");

    const auto empty = Http::send (get (server.url ("/empty")));
    EXPECT_EQ (empty.status, 204);
    EXPECT_TRUE (empty.body.isEmpty());
}

TEST (HttpClient, AHeaderLineThatIsNotUtf8IsDroppedAndTheOthersKept)
{
    LocalServer server;
    const auto response = Http::send (get (server.url ("/odd-header")));
    EXPECT_EQ (response.status, 200);
    // The odd line costs only itself; the request still succeeds and the ETag from the same answer
    // can be read.
    EXPECT_FALSE (response.headers.containsKey ("X-Odd"));
    EXPECT_EQ (response.headers["ETag"], "\"v1\"");
}

TEST (HttpClient, SendsBodiesAndHeadersWithEveryMethod)
{
    LocalServer server;
    for (auto method : { "POST", "PATCH" })
    {
        auto request = get (server.url ("/echo"));
        request.method = method;
        request.headers.add ("X-Test: yes");
        // 7 is the length of {"a":1} in bytes; the closing zero is not sent.
        request.body.append ("{\"a\":1}", 7);
        const auto response = Http::send (request);
        EXPECT_EQ (response.status, 200) << method;
        EXPECT_EQ (response.body.toString(), juce::String (method) + " yes {\"a\":1}");
    }
}

TEST (HttpClient, FollowsAtMostTheAllowedRedirects)
{
    LocalServer server;
    // The request leaves maxRedirects at its default, and the default allows exactly five: this
    // one arrives and /hop/6 below does not.
    const auto fiveHops = Http::send (get (server.url ("/hop/5")));
    EXPECT_EQ (fiveHops.status, 200);
    EXPECT_EQ (fiveHops.body.toString(), "arrived");
    EXPECT_EQ (fiveHops.headers["content-type"], "text/plain") << "names compare ignoring case";
    EXPECT_FALSE (fiveHops.headers.containsKey ("Location")) << "only the last answer's headers are kept";

    const auto sixHops = Http::send (get (server.url ("/hop/6")));
    // Either outcome passes here, a failed exchange or a status other than 200. What matters is
    // that the sixth redirect doesn't lead to the page.
    EXPECT_FALSE (sixHops.completed() && sixHops.status == 200);

    auto noFollow = get (server.url ("/hop/1"));
    noFollow.maxRedirects = 0;
    // With no redirects allowed, the 302 itself is handed back as the answer.
    EXPECT_EQ (Http::send (noFollow).status, 302);
}

TEST (HttpClient, NothingListeningGivesStatusZero)
{
    juce::StreamingSocket probe;
    // Port 0 lets the system pick a free port, which getBoundPort() then reports.
    ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
    const auto port = probe.getBoundPort();
    probe.close();  // the port is now free and nobody answers there

    const auto response = Http::send (get ("http://127.0.0.1:" + juce::String (port) + "/"));
    EXPECT_EQ (response.status, 0);
    EXPECT_FALSE (response.completed());
    EXPECT_EQ (response.failure, Http::Failure::unreachable);
}

TEST (HttpClient, AServerThatStallsFailsAfterTheNoProgressLimit)
{
    LocalServer server;
    auto request = get (server.url ("/stall"));
    request.noProgressTimeoutMs = 1000;
    const auto started = juce::Time::getMillisecondCounter();
    const auto response = Http::send (request);
    EXPECT_FALSE (response.completed());
    EXPECT_EQ (response.failure, Http::Failure::stalled);
    // Both readings are unsigned, so the difference stays right even if the counter wraps in
    // between. The bound leaves 3 s to spare over the 1 s limit for a slow machine.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 4000u) << "gave up well before the server's 5 s";
}

TEST (HttpClient, StreamsToASinkWithProgressAndNoticesACutShortBody)
{
    LocalServer server;
    juce::int64 received = 0, lastProgress = 0, announced = 0;
    int status = 0;
    Http::Sink sink;
    // onStart gets the status and the announced length before any of the body. Returning true from
    // it or from onData lets the transfer go on.
    sink.onStart = [&] (const Http::Response& head) { status = head.status; announced = head.expectedLength; return true; };
    sink.onData = [&] (const void*, size_t size) { received += (juce::int64) size; return true; };
    sink.onProgress = [&] (juce::int64 soFar, juce::int64) { lastProgress = soFar; };

    const auto whole = Http::send (get (server.url ("/big")), sink);
    EXPECT_TRUE (whole.completed()) << whole.error;
    EXPECT_EQ (status, 200);
    // The announced length, the bytes delivered and the last progress report all have to come to
    // 1048576.
    EXPECT_EQ (announced, 1 << 20);
    EXPECT_EQ (received, 1 << 20);
    EXPECT_EQ (lastProgress, 1 << 20);
    EXPECT_TRUE (whole.body.isEmpty()) << "a streamed body is not kept";

    // The same sink is used again, so its byte count must start from zero; the other counters keep
    // their old values and are not looked at again.
    received = 0;
    const auto cut = Http::send (get (server.url ("/cut")), sink);
    EXPECT_FALSE (cut.completed()) << "a body shorter than announced is a failure";
    EXPECT_EQ (cut.failure, Http::Failure::cut);
    // The first half reached the sink before the failure was known. Receiving data is no proof of
    // a whole body, so a caller has to look at completed() before using what the sink collected.
    EXPECT_EQ (received, 500);
}

TEST (HttpClient, ASinkOrAnAbortCanStopTheTransfer)
{
    LocalServer server;
    Http::Sink refuse;
    // Declining the head is reported as refused, which a caller can tell apart from an abort and
    // from a network failure.
    refuse.onStart = [] (const Http::Response&) { return false; };
    EXPECT_EQ (Http::send (get (server.url ("/big")), refuse).failure, Http::Failure::refused);

    auto request = get (server.url ("/stall"));
    // Asks to stop from the very first check, so the request ends as aborted and not as stalled.
    request.shouldAbort = [] { return true; };
    EXPECT_EQ (Http::send (request).failure, Http::Failure::aborted);
}

TEST (HttpClient, ABodyOverTheLimitFailsWhetherAnnouncedOrNot)
{
    LocalServer server;
    // /big announces its length in the head, while /chunked can only be found too large by
    // counting what arrives.
    for (const auto* path : { "/big", "/chunked" })
    {
        auto request = get (server.url (path));
        // One byte less than the body. The same request with exactly 1 << 20 succeeds below, so
        // the limit itself is still allowed.
        request.maxBodyBytes = (1 << 20) - 1;
        const auto refused = Http::send (request);
        EXPECT_FALSE (refused.completed()) << path;
        // The head had already arrived, so the status stays 200 although the exchange failed. A
        // check of the status alone would miss this.
        EXPECT_EQ (refused.status, 200) << path;
        EXPECT_LE (refused.body.getSize(), request.maxBodyBytes) << path;

        request.maxBodyBytes = 1 << 20;
        const auto allowed = Http::send (request);
        EXPECT_TRUE (allowed.completed()) << path << ": " << allowed.error;
        EXPECT_EQ (allowed.body.getSize(), (size_t) 1 << 20) << path;
    }
}

namespace
{
/** An https server on a free loopback port, answering "hello" with the given certificate. */
class LocalTlsServer
{
public:
    explicit LocalTlsServer (const TestCertificates::KeyPair& identity)
        : server (identity.certificate.getFullPathName().toRawUTF8(), identity.key.getFullPathName().toRawUTF8())
    {
        server.Get ("/hello", [] (const httplib::Request&, httplib::Response& response) { response.set_content ("hello", "text/plain"); });
        server.set_keep_alive_timeout (1);
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // No flag is needed as in LocalServer, because the one handler here answers at once.
    ~LocalTlsServer()
    {
        server.stop();
        thread.join();
    }

    juce::String url() const { return "https://127.0.0.1:" + juce::String (port) + "/hello"; }

private:
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
};
}

TEST (HttpClient, AnHttpsServerIsTrustedOnlyWhenItsCertificateChainsToTheStoreAndNamesTheHost)
{
    TempFolder folder;
    // Both authorities are made the same way, but only the first signs the servers' certificates.
    // The stranger's bundle is thus a valid store that doesn't vouch for them.
    const auto authority = TestCertificates::makeAuthority (folder.get(), "Test Authority");
    const auto stranger = TestCertificates::makeAuthority (folder.get(), "Another Authority");
    // OpenSSL finds an authority in a folder by a file name made from a hash of its subject, so a
    // certificate under an ordinary name would not be found there.
    ASSERT_TRUE (TestCertificates::makeHashedFolder (authority, folder / "hashed"));
    LocalTlsServer rightHost (TestCertificates::makeServer (authority, folder.get(), "right", "IP:127.0.0.1,DNS:localhost"));
    // Signed by the same authority, so its chain is good and the host name is the only thing wrong
    // with it.
    LocalTlsServer otherHost (TestCertificates::makeServer (authority, folder.get(), "other", "DNS:elsewhere.example"));

    using Store = CertificateStore::Location;
    const struct
    {
        const char* what;
        // A reference, because a server that owns a running thread can't be copied into the table.
        const LocalTlsServer& server;
        // No value leaves the choice to this computer's own store, while an empty Store names no
        // authorities at all. Both have to refuse the test server.
        std::optional<Store> store;
        bool trusted;
    } cases[] = {
        { "the authority's bundle", rightHost, Store { authority.certificate.getFullPathName(), {} }, true },
        { "a folder with the authority", rightHost, Store { {}, (folder / "hashed").getFullPathName() }, true },
        { "another authority's bundle", rightHost, Store { stranger.certificate.getFullPathName(), {} }, false },
        { "no store at all", rightHost, Store {}, false },
        { "this computer's own store", rightHost, std::nullopt, false },
        { "a certificate for another host", otherHost, Store { authority.certificate.getFullPathName(), {} }, false },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.what);
        auto request = get (test.server.url());
        request.trustedAuthorities = test.store;
        const auto response = Http::send (request);
        if (test.trusted)
        {
            EXPECT_TRUE (response.completed()) << response.error;
            EXPECT_EQ (response.body.toString(), "hello");
        }
        else
        {
            EXPECT_FALSE (response.completed());
            // The connection ends during the TLS handshake, before any HTTP answer, so there is no
            // status. The failure has to be untrusted, so that a caller can tell it from a server
            // that can't be reached.
            EXPECT_EQ (response.status, 0);
            EXPECT_EQ (response.failure, Http::Failure::untrusted) << response.error;
        }
    }
}

TEST (CertificateStore, TakesTheFirstBundleTheDistributionsKeepElseTheFolder)
{
    using Store = CertificateStore::Location;
    // Listed in the order in which they are preferred. The first table row has all four present
    // and takes the first; each of the next three drops the leading one.
    const juce::String debian = "/etc/ssl/certs/ca-certificates.crt", fedora = "/etc/pki/tls/certs/ca-bundle.crt",
                       suse = "/etc/ssl/ca-bundle.pem", folder = "/etc/ssl/certs";
    const struct
    {
        // The paths that exist in this case; find() learns of them only through the two functions
        // passed to it, so this computer's real files play no part.
        juce::StringArray present;
        Store expected;
    } cases[] = {
        { { debian, fedora, suse, folder }, { debian, {} } },
        { { fedora, suse, folder }, { fedora, {} } },
        { { suse, folder }, { suse, {} } },
        { { folder }, { {}, folder } },
        { { debian }, { debian, {} } },
        { {}, {} },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.present.joinIntoString (" "));
        const auto isThere = [&] (const juce::String& path) { return test.present.contains (path); };
        // The first function answers for files and the second for folders. Each says no to a path
        // of the other kind, so asking about a bundle as a folder, or the reverse, finds nothing.
        const auto found = CertificateStore::find ([&] (const juce::String& path) { return path != folder && isThere (path); },
                                                   [&] (const juce::String& path) { return path == folder && isThere (path); });
        // At most one of the two is set: a bundle leaves the folder empty, and with nothing
        // present both stay empty.
        EXPECT_EQ (found.bundleFile, test.expected.bundleFile);
        EXPECT_EQ (found.folder, test.expected.folder);
    }
}
