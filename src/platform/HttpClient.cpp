/*
 * Runs one blocking HTTP exchange at a time per thread on a reused curl handle. perform() sets up
 * the handle from the Request, and curl then calls back into a Transfer on perform()'s stack,
 * which collects headers, enforces the size limit and passes the body either to a memory block or
 * to the caller's Sink. Afterwards perform() turns curl's result and the Transfer's flags into a
 * Response. The handle outlives each request, so every request starts from a reset and must set
 * all its options again.
 */
#include "platform/HttpClient.h"

#include "platform/OutsideText.h"

#include <curl/curl.h>

#include <mutex>
#include <optional>

namespace Http
{
namespace
{
    // Runs before the first easy handle is made. Otherwise curl would initialise itself inside
    // curl_easy_init(), which isn't sure to be thread-safe in every build when two threads arrive
    // together.
    void initialiseCurlOnce()
    {
        static std::once_flag once;
        std::call_once (once, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }

    /** One easy handle per thread, reset between requests: the reset keeps the handle's
        connection cache, so a second request to the same server skips the connect. */
    class ThreadHandle
    {
    public:
        ThreadHandle()
        {
            initialiseCurlOnce();
            handle = curl_easy_init();
        }

        ~ThreadHandle()
        {
            if (handle != nullptr)
                curl_easy_cleanup (handle);
        }

        // The reset also drops options the previous request may have set and this one won't, such
        // as a custom method, and the pointers to that request's finished Transfer.
        CURL* get()
        {
            if (handle != nullptr)
                curl_easy_reset (handle);
            return handle;
        }

    private:
        CURL* handle = nullptr;
    };

    CURL* threadHandle()
    {
        // Destroyed when its thread ends, which closes the connections it kept open. A short-lived
        // thread therefore gains nothing from the cache beyond its own requests.
        thread_local ThreadHandle handle;
        return handle.get();
    }

    // The state of one exchange, reached from curl's callbacks through their user pointer. It must
    // stay at one address while curl runs, also because bodyStream writes into the response member
    // beside it. perform() fills the first three members by position.
    struct Transfer
    {
        const Request& request;
        const Sink* sink = nullptr;
        CURL* curl = nullptr;
        Response response;
        bool started = false;
        bool stoppedBySink = false;
        bool isTooLarge = false;
        juce::int64 received = 0;
        // Grows geometrically and trims the block to its content when flushed.
        std::optional<juce::MemoryOutputStream> bodyStream;

        // Runs once, before the first body byte is delivered, or after the transfer when a
        // successful answer had no body. By then curl has followed any redirects, so status and
        // length belong to the final answer.
        bool start()
        {
            started = true;
            long status = 0;
            curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &status);
            // Stays at -1 when the server announces no length, as with a chunked reply.
            curl_off_t length = -1;
            curl_easy_getinfo (curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            response.status = (int) status;
            response.expectedLength = length;

            // Refuses by the announced length before anything is stored: a limit of 1000 and a
            // length of 1500 stop here. The test for a positive length must come before the cast,
            // which would turn -1 into a huge number; replies of unknown length are left to the
            // running total in write().
            if (request.maxBodyBytes > 0 && length > 0 && (juce::uint64) length > (juce::uint64) request.maxBodyBytes)
            {
                isTooLarge = true;
                return false;
            }

            if (sink != nullptr && sink->onStart && ! sink->onStart (response))
                return false;

            // Comes after the limit check, so with a limit set a server can't make the Hub reserve
            // more memory than that limit.
            if (sink == nullptr && length > 0)
                bodyStream->preallocate ((size_t) length);
            return true;
        }

        // Handles one chunk in a fixed order: head, count, limit, delivery, progress. A chunk that
        // breaks the limit is never delivered, and a chunk the sink declines is not reported as
        // progress.
        bool write (const char* data, size_t size)
        {
            if (! started && ! start())
                return false;

            received += (juce::int64) size;

            // Catches bodies whose length was unknown. With a limit of 1000 and two chunks of 600
            // bytes, the total of 1200 stops the second chunk, but a sink has already received the
            // first.
            if (request.maxBodyBytes > 0 && (juce::uint64) received > (juce::uint64) request.maxBodyBytes)
            {
                isTooLarge = true;
                return false;
            }

            if (sink == nullptr)
                return bodyStream->write (data, size);

            if (sink->onData && ! sink->onData (data, size))
                return false;
            if (sink->onProgress)
                sink->onProgress (received, response.expectedLength);
            return true;
        }

        static size_t writeCallback (char* data, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*> (user);
            const auto bytes = size * count;
            if (transfer.write (data, bytes))
                return bytes;
            // Set for every stop that write() causes, an exceeded limit included, so isTooLarge
            // has to be examined first when the reason is worked out.
            transfer.stoppedBySink = true;
            return 0;  // tells curl to stop
        }

        /** Keeps the headers of the last answer: a redirect or an interim answer starts a
            new block with its status line, which drops the earlier block's headers. */
        static size_t keepHeader (char* data, size_t size, size_t count, void* user)
        {
            auto& transfer = *static_cast<Transfer*> (user);
            const auto bytes = size * count;
            // A header is the server's text: one that isn't UTF-8 is dropped unread (the
            // framework's strings can't hold such bytes safely), and none the Hub reads
            // carries anything but ASCII.
            if (! OutsideText::isUtf8 (data, bytes))
                return bytes;
            // curl's header data has no terminating zero, so the length must be passed along.
            // Trimming removes the line ending.
            const auto line = juce::String::fromUTF8 (data, (int) bytes).trimEnd();
            if (line.startsWith ("HTTP/"))
                transfer.response.headers.clear();
            else if (const auto colon = line.indexOfChar (':'); colon > 0)
                transfer.response.headers.set (line.substring (0, colon).trim(), line.substring (colon + 1).trim());
            return bytes;
        }

        // Any result but 0 makes curl end with CURLE_ABORTED_BY_CALLBACK, which failureOf()
        // reports as aborted. curl also calls this while no data moves, so a silent server doesn't
        // block cancelling.
        static int progressCallback (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
        {
            auto& transfer = *static_cast<Transfer*> (user);
            return transfer.request.shouldAbort && transfer.request.shouldAbort() ? 1 : 0;
        }
    };

    bool wasConnected (CURL* curl)
    {
        curl_off_t connectTime = 0;
        return curl_easy_getinfo (curl, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
    }

    /** The server's certificate must chain to one of these authorities and name the host
        asked for. The library was built without a store of its own, so an empty location
        trusts nobody. */
    void trustOnly (CURL* curl, const CertificateStore::Location& authorities)
    {
        curl_easy_setopt (curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt (curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // curl copies these strings, so they need not outlive the call. An empty location is
        // passed as null, which clears the setting instead of naming an empty path.
        curl_easy_setopt (curl, CURLOPT_CAINFO, authorities.bundleFile.isNotEmpty() ? authorities.bundleFile.toRawUTF8() : nullptr);
        curl_easy_setopt (curl, CURLOPT_CAPATH, authorities.folder.isNotEmpty() ? authorities.folder.toRawUTF8() : nullptr);
    }

    // Groups curl's codes by what a caller can act on. Codes without a case, such as too many
    // redirects, become other. Stops made by write() don't depend on this mapping, because
    // perform() sorts them out first.
    Failure failureOf (CURLcode result, bool wasConnected)
    {
        switch (result)
        {
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
                return Failure::unreachable;
            case CURLE_OPERATION_TIMEDOUT:
                // Both the connect limit and the no-progress limit end here.
                return wasConnected ? Failure::stalled : Failure::unreachable;
            case CURLE_PARTIAL_FILE:
            case CURLE_GOT_NOTHING:
                return Failure::cut;
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
            case CURLE_HTTP2:
            case CURLE_HTTP2_STREAM:
                return Failure::reset;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
                return Failure::untrusted;
            case CURLE_ABORTED_BY_CALLBACK:
                return Failure::aborted;
            default:
                return Failure::other;
        }
    }

    Response perform (const Request& request, const Sink* sink)
    {
        CURL* curl = threadHandle();
        if (curl == nullptr)
        {
            Response failed;
            failed.error = "the HTTP library couldn't start";
            return failed;
        }

        Transfer transfer { request, sink, curl };
        // Only an unstreamed reply gets a stream. The false makes it start at the beginning of the
        // block instead of appending.
        if (sink == nullptr)
            transfer.bodyStream.emplace (transfer.response.body, false);
        const auto url = request.url.toStdString();
        const auto method = request.method.toUpperCase().toStdString();

        curl_easy_setopt (curl, CURLOPT_URL, url.c_str());
        // Keeps curl from using signals for its time-outs, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);
        // Only the web: a redirect must never lead to a local file or another protocol.
        curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        trustOnly (curl, request.trustedAuthorities ? *request.trustedAuthorities : CertificateStore::ofThisComputer());
        // curl reads 0 as "use the default", which is minutes long, so 0 or less is raised to 1
        // ms.
        curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT_MS, (long) juce::jmax (1, request.connectTimeoutMs));
        // With no redirects allowed, following is switched off so that a 3xx comes back as an
        // ordinary answer; following with a limit of 0 would report an error. The clamp below
        // matters because curl takes -1 as unlimited.
        curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt (curl, CURLOPT_MAXREDIRS, (long) juce::jmax (0, request.maxRedirects));

        if (request.noProgressTimeoutMs > 0)
        {
            // curl measures stalls in whole seconds.
            curl_easy_setopt (curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // Rounds up so the limit is never shorter than asked: 15000 ms gives 15 s, 1500 ms
            // gives 2 s and 200 ms gives 1 s.
            curl_easy_setopt (curl, CURLOPT_LOW_SPEED_TIME, (long) juce::jmax (1, (request.noProgressTimeoutMs + 999) / 1000));
        }

        // Streamed bodies are packages: larger pieces mean fewer trips through the writer.
        curl_easy_setopt (curl, CURLOPT_BUFFERSIZE, sink != nullptr ? 256L * 1024 : 16L * 1024);
        curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, &Transfer::writeCallback);
        curl_easy_setopt (curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt (curl, CURLOPT_HEADERFUNCTION, &Transfer::keepHeader);
        curl_easy_setopt (curl, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt (curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progressCallback);
        curl_easy_setopt (curl, CURLOPT_XFERINFODATA, &transfer);
        // curl calls the progress function only when this is 0, so requests without shouldAbort
        // skip the polling.
        curl_easy_setopt (curl, CURLOPT_NOPROGRESS, request.shouldAbort ? 0L : 1L);

        // POST, PATCH and PUT count as sending a body even when it is empty, so an explicit length
        // of 0 goes out. A GET with a body takes the last branch below, since CURLOPT_HTTPGET
        // would send none.
        const bool sendsBody = request.body.getSize() > 0 || method == "POST" || method == "PATCH" || method == "PUT";
        if (method == "GET" && ! sendsBody)
            curl_easy_setopt (curl, CURLOPT_HTTPGET, 1L);
        else if (method == "HEAD")
            curl_easy_setopt (curl, CURLOPT_NOBODY, 1L);
        else
        {
            // Replaces only the verb on the request line. POST needs no override because setting
            // the post fields already selects it.
            if (method != "POST")
                curl_easy_setopt (curl, CURLOPT_CUSTOMREQUEST, method.c_str());
            if (sendsBody)
            {
                // curl keeps this pointer without copying, so the caller's request must stay
                // unchanged until curl_easy_perform() returns. The explicit size lets the body
                // contain zero bytes. Unless the headers name a Content-Type, curl sends
                // application/x-www-form-urlencoded.
                curl_easy_setopt (curl, CURLOPT_POSTFIELDS, request.body.getData());
                curl_easy_setopt (curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) request.body.getSize());
            }
        }

        // Each append copies its text, but curl only borrows the finished list, so it must live
        // through the transfer and be freed here.
        curl_slist* headerList = nullptr;
        for (auto& header : request.headers)
            headerList = curl_slist_append (headerList, header.toRawUTF8());
        if (sendsBody)
            headerList = curl_slist_append (headerList, "Expect:");  // no 100-continue round trip
        curl_easy_setopt (curl, CURLOPT_HTTPHEADER, headerList);

        // Blocks until the exchange ends. The callbacks run inside this call on the same thread,
        // so Transfer needs no lock, and a slow sink holds up the download.
        const auto result = curl_easy_perform (curl);

        // A body-less answer never reached the write callback: still report its status.
        if (! transfer.started && result == CURLE_OK)
            transfer.start();

        // Read after failures too: a reply cut off halfway keeps its status, say 200, beside the
        // error, so a caller must check completed() and not the status alone.
        long status = 0;
        curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &status);
        transfer.response.status = (int) status;

        if (result != CURLE_OK)
        {
            // The order matters: an exceeded limit also sets stoppedBySink, and curl itself would
            // only report a write error for both.
            transfer.response.error = transfer.isTooLarge    ? juce::String ("the reply is larger than allowed")
                                    : transfer.stoppedBySink ? juce::String ("stopped by the receiver")
                                                             : juce::String (curl_easy_strerror (result));
            transfer.response.failure = transfer.isTooLarge    ? Failure::tooLarge
                                      : transfer.stoppedBySink ? Failure::refused
                                                               : failureOf (result, wasConnected (curl));
        }

        // Detached before it is freed, because the handle lives on in this thread and would
        // otherwise hold a dangling pointer.
        curl_easy_setopt (curl, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all (headerList);
        // Ending the stream trims the block from its grown capacity to the bytes received, so it
        // must happen before the response is moved out.
        transfer.bodyStream.reset();
        return std::move (transfer.response);
    }
}

Response send (const Request& request)
{
    // Without a sink the body is collected in memory, bounded only by maxBodyBytes, so a large
    // download belongs in the other overload.
    return perform (request, nullptr);
}

Response send (const Request& request, const Sink& sink)
{
    // Passing the address is enough, as perform() returns only after the last callback.
    return perform (request, &sink);
}
}
