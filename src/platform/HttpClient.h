#pragma once

#include "platform/CertificateStore.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** The Hub's one HTTP transport, on libcurl. Every request of the program (catalog,
    pictures, shop, packages) goes through here, so time-outs, redirect rules and the
    checks of https servers are applied the same way everywhere. Safe to call from any thread; each thread keeps its
    own connection cache, so repeated requests to one server reuse their connection.
*/
namespace Http
{
struct Request
{
    juce::String method { "GET" };  // GET, POST, PATCH, ...
    juce::String url;
    juce::StringArray headers;  // "Name: value" lines
    juce::MemoryBlock body;     // sent when not empty (and always for POST/PATCH)
    int connectTimeoutMs = 15000;
    /** The request fails when no byte has moved for this long: a server that accepts
        and then says nothing fails like one that cannot be reached. 0 means never. */
    int noProgressTimeoutMs = 15000;
    int maxRedirects = 5;  // 0 follows none
    /** A body announced or grown larger than this fails the request (and is not kept
        whole); 0 allows any size. */
    size_t maxBodyBytes = 0;
    /** Polled during the transfer; returning true abandons it. */
    std::function<bool()> shouldAbort;
    /** The authorities an https server's certificate must chain to: this computer's own
        store unless another is given. The server's certificate is always checked, and its
        host name with it; nothing turns that off. */
    std::optional<CertificateStore::Location> trustedAuthorities;
};

/** Why an exchange did not complete, in the terms a caller acts on. */
enum class Failure
{
    none,
    unreachable,  // no connection could be made (or none in time)
    cut,          // the server closed the connection before the end of its answer
    reset,        // the connection broke (reset, or a read or send failed)
    untrusted,    // the server's certificate isn't one the trusted authorities vouch for, or names another host
    stalled,      // an answer began, then nothing moved for the no-progress limit
    aborted,      // shouldAbort said so
    refused,      // the sink declined the answer or a chunk of it
    tooLarge,     // the body grew past maxBodyBytes
    other
};

struct Response
{
    int status = 0;                   // 0 when nothing answered
    juce::MemoryBlock body;           // the whole body, whatever the status (empty when streamed)
    juce::int64 expectedLength = -1;  // the announced length, -1 when none was given
    juce::StringPairArray headers;    // the final answer's headers; names compare ignoring case
    juce::String error;               // empty when the exchange completed; a technical reason otherwise
    Failure failure = Failure::none;
    bool completed() const noexcept { return error.isEmpty(); }
};

/** Receives a streamed body. `onStart` is called once with the final answer's status,
    announced length (-1 when unknown) and headers before the first byte; `onData` with
    each chunk and `onProgress` after it. Returning false from either stops the transfer. */
struct Sink
{
    std::function<bool (const Response& head)> onStart;
    std::function<bool (const void* data, size_t size)> onData;
    std::function<void (juce::int64 received, juce::int64 expectedLength)> onProgress;
};

/** Sends the request and returns the status and whole body. Never throws. */
Response send (const Request& request);

/** Sends the request and streams the body to the sink instead of keeping it. */
Response send (const Request& request, const Sink& sink);
}
