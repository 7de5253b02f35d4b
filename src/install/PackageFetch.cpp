#include "install/PackageFetch.h"

#include "catalog/References.h"
#include "install/BackgroundDigest.h"
#include "install/ContentRange.h"
#include "platform/HttpClient.h"

#include <memory>

namespace
{
// The transport hands over large pieces; the file gets them in 64 KiB writes.
constexpr int fileBufferSize = 65536;
constexpr int copyChunkSize = 65536;
constexpr int readChunkSize = 1 << 20;
constexpr int connectTimeoutMs = 20000;
constexpr int noProgressTimeoutMs = 20000;
constexpr int maxRedirects = 5;
constexpr int pauseStepMs = 50;

/** The package file being written, with its digest and progress kept in step with it. */
class PackageWriter
{
public:
    explicit PackageWriter (const FetchRequest& requestToServe) : request (requestToServe) {}

    /** Creates the file empty. */
    bool open()
    {
        request.destination.deleteFile();
        stream = std::make_unique<juce::FileOutputStream> (request.destination, fileBufferSize);
        hasFailed = ! stream->openedOk();
        return ! hasFailed;
    }

    /** Opens the file to add to what it holds, reading that once for the digest. False
        (with the file left alone) when it can't be read or opened. */
    bool openToContinue()
    {
        juce::FileInputStream kept (request.destination);
        if (! kept.openedOk())
            return false;
        juce::HeapBlock<char> buffer (readChunkSize);
        for (;;)
        {
            const auto read = kept.read (buffer.get(), readChunkSize);
            if (read < 0)
                return false;
            if (read == 0)
                break;
            digest.update (buffer.get(), (size_t) read);
            written += read;
        }

        // The output stream opens at the end of what is there.
        stream = std::make_unique<juce::FileOutputStream> (request.destination, fileBufferSize);
        hasFailed = ! stream->openedOk() || stream->getPosition() != written;
        return ! hasFailed;
    }

    /** Empties the file and forgets its digest, for an answer that starts from the beginning. */
    bool startOver()
    {
        digest.restart();
        written = 0;
        hasFailed = hasFailed || stream == nullptr || ! stream->setPosition (0) || stream->truncate().failed();
        return ! hasFailed;
    }

    bool write (const void* data, size_t size)
    {
        if (hasFailed || stream == nullptr || ! stream->write (data, size))
        {
            hasFailed = true;
            return false;
        }

        digest.update (data, size);
        written += (juce::int64) size;
        if (request.onProgress)
            request.onProgress (packageProgress (written, request.catalogSize, announcedLength));
        return true;
    }

    /** Flushes and closes the file; false when any write went wrong. */
    bool close()
    {
        if (stream != nullptr)
        {
            stream->flush();
            hasFailed = hasFailed || stream->getStatus().failed();
            stream.reset();
        }
        return ! hasFailed;
    }

    FetchResult fetched() { return { FetchOutcome::fetched, digest.finishHex(), written }; }

    juce::int64 size() const noexcept { return written; }
    bool failed() const noexcept { return hasFailed; }
    void setAnnouncedLength (juce::int64 length) noexcept { announcedLength = length; }
    juce::int64 getAnnouncedLength() const noexcept { return announcedLength; }

private:
    const FetchRequest& request;
    juce::int64 announcedLength = -1;  // the whole package's length, as the server gave it
    juce::int64 written = 0;
    BackgroundDigest digest;  // hashes beside the transfer, not in its way
    std::unique_ptr<juce::FileOutputStream> stream;
    bool hasFailed = false;
};

bool stopRequested (const FetchRequest& request)
{
    return request.shouldStop && request.shouldStop();
}

/** Waits before another try; false when told to stop meanwhile. */
bool pauseBeforeRetry (const FetchRequest& request, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += pauseStepMs)
    {
        if (stopRequested (request))
            return false;
        juce::Thread::sleep (juce::jmin (pauseStepMs, milliseconds - waited));
    }
    return ! stopRequested (request);
}

/** What tells a later range request whether the file is still the one it began: the
    first answer's strong ETag, else its Last-Modified date. A weak ETag can't vouch for
    single bytes, so it doesn't count. */
juce::String validatorOf (const juce::StringPairArray& headers)
{
    const auto etag = headers["ETag"].trim();
    if (etag.isNotEmpty() && ! etag.startsWith ("W/"))
        return etag;
    return headers["Last-Modified"].trim();
}

/** How one try ended, and why when another may follow. */
struct TryEnd
{
    enum class Kind
    {
        finished,  // with the outcome given
        brokeOff,  // part-way: another try may continue
        startOver  // the server can't continue from here: try again from the beginning at once
    };

    Kind kind = Kind::finished;
    FetchOutcome outcome = FetchOutcome::couldNotFetch;
    juce::String reason;
};

juce::String reasonFor (Http::Failure failure)
{
    switch (failure)
    {
        case Http::Failure::cut: return "the connection dropped";
        case Http::Failure::reset: return "the connection was reset";
        case Http::Failure::stalled: return "the server stopped sending";
        case Http::Failure::none:
        case Http::Failure::unreachable:
        case Http::Failure::untrusted:
        case Http::Failure::aborted:
        case Http::Failure::refused:
        case Http::Failure::tooLarge:
        case Http::Failure::other: break;
    }
    return {};
}

/** One request for the package, or for the rest of it when part is already written. */
class WebTry
{
public:
    WebTry (const FetchRequest& requestToServe, PackageWriter& writerToFill, juce::String& validatorToKeep)
        : request (requestToServe), writer (writerToFill), validator (validatorToKeep)
    {
    }

    TryEnd run()
    {
        // Without a validator nobody can tell whether the rest still belongs to these bytes.
        if (writer.size() > 0 && validator.isEmpty() && ! writer.startOver())
            return finished (FetchOutcome::couldNotWrite);
        isResuming = writer.size() > 0;

        Http::Request httpRequest;
        httpRequest.url = request.source;
        httpRequest.connectTimeoutMs = connectTimeoutMs;
        httpRequest.noProgressTimeoutMs = noProgressTimeoutMs;
        httpRequest.maxRedirects = maxRedirects;
        if (request.extraHeader.isNotEmpty())
            httpRequest.headers.add (request.extraHeader);
        if (isResuming)
        {
            httpRequest.headers.add ("Range: bytes=" + juce::String (writer.size()) + "-");
            httpRequest.headers.add ("If-Range: " + validator);
        }
        httpRequest.shouldAbort = request.shouldStop;

        Http::Sink sink;
        sink.onStart = [this] (const Http::Response& head) { return accept (head); };
        sink.onData = [this] (const void* data, size_t size) { return writer.write (data, size); };

        const auto response = Http::send (httpRequest, sink);
        return endOf (response);
    }

private:
    const FetchRequest& request;
    PackageWriter& writer;
    juce::String& validator;
    bool isResuming = false;
    bool rangeMismatched = false;

    static TryEnd finished (FetchOutcome outcome) { return { TryEnd::Kind::finished, outcome, {} }; }

    /** Takes the answer when it continues the file where it ends, or starts it afresh. */
    bool accept (const Http::Response& head)
    {
        if (head.status == 206 && isResuming)
        {
            const auto range = parseContentRange (head.headers["Content-Range"]);
            const auto whole = writer.getAnnouncedLength();
            rangeMismatched = ! range.isValid() || range.first != writer.size() || (range.total >= 0 && whole >= 0 && range.total != whole);
            if (! rangeMismatched && whole < 0)
                writer.setAnnouncedLength (range.total);  // a part kept from an earlier job
            return ! rangeMismatched;
        }

        if (head.status != 200)
            return false;

        // A whole answer: the server ignores ranges, or the file changed since the first try.
        if (writer.size() > 0 && ! writer.startOver())
            return false;
        validator = validatorOf (head.headers);
        writer.setAnnouncedLength (head.expectedLength);
        return true;
    }

    TryEnd endOf (const Http::Response& response)
    {
        if (writer.failed())
            return finished (FetchOutcome::couldNotWrite);
        if (response.failure == Http::Failure::aborted || stopRequested (request))
            return finished (FetchOutcome::stopped);
        if (response.status == 401 || response.status == 403)
            return finished (FetchOutcome::notAuthorised);

        const bool isPackage = response.status == 200 || (response.status == 206 && ! rangeMismatched);
        if (isResuming && (response.status == 416 || rangeMismatched))
            return { TryEnd::Kind::startOver, FetchOutcome::couldNotFetch, {} };
        // Nothing answered at all may still be a connection that broke: the reason says.
        if (! isPackage && response.status != 0)
            return finished (FetchOutcome::couldNotFetch);
        if (isPackage && response.completed())
            return finished (FetchOutcome::fetched);

        const auto reason = reasonFor (response.failure);
        if (reason.isEmpty())
            return finished (FetchOutcome::couldNotFetch);
        return { TryEnd::Kind::brokeOff, FetchOutcome::couldNotFetch, reason };
    }
};

FetchResult fetchFromWeb (const FetchRequest& request)
{
    PackageWriter writer (request);
    juce::String validator;
    if (request.continueValidator.isNotEmpty() && writer.openToContinue())
        validator = request.continueValidator;
    else if (! writer.open())
        return { FetchOutcome::couldNotWrite };
    const auto tries = juce::jmax (1, request.retries.tries);
    auto pauseMs = juce::jmax (0, request.retries.firstPauseMs);
    bool hasStartedOver = false;

    for (int tryNumber = 1;;)
    {
        auto end = WebTry (request, writer, validator).run();

        // A server that can't continue gets one fresh request straight away, within this try.
        if (end.kind == TryEnd::Kind::startOver && ! hasStartedOver)
        {
            hasStartedOver = true;
            validator.clear();
            if (! writer.startOver())
                end = { TryEnd::Kind::finished, FetchOutcome::couldNotWrite, {} };
            else
                continue;
        }

        const auto outcome = end.kind == TryEnd::Kind::finished ? end.outcome : FetchOutcome::couldNotFetch;
        if (end.kind != TryEnd::Kind::brokeOff || tryNumber >= tries)
        {
            const bool closed = writer.close();
            if (outcome == FetchOutcome::fetched)
                return closed ? writer.fetched() : FetchResult { FetchOutcome::couldNotWrite };
            return { outcome, {}, 0, validator, closed ? writer.size() : 0 };
        }

        ++tryNumber;
        hasStartedOver = false;
        if (request.onRetry)
        {
            const auto progress = (double) packageProgress (writer.size(), request.catalogSize, writer.getAnnouncedLength());
            request.onRetry ({ tryNumber, tries, juce::roundToInt (progress * 100.0), end.reason });
        }
        if (! pauseBeforeRetry (request, pauseMs))
        {
            const bool closed = writer.close();
            return { FetchOutcome::stopped, {}, 0, validator, closed ? writer.size() : 0 };
        }
        pauseMs *= 2;
    }
}

FetchResult fetchFromFile (const FetchRequest& request)
{
    // A reference that is neither a web address nor an absolute path (an unreplaced
    // "shop:" one, say) names nothing that can be read.
    if (! juce::File::isAbsolutePath (request.source))
        return {};

    const juce::File sourceFile (request.source);
    if (! sourceFile.existsAsFile())
        return {};

    juce::FileInputStream input (sourceFile);
    if (! input.openedOk())
        return {};

    PackageWriter writer (request);
    writer.setAnnouncedLength (input.getTotalLength());
    if (! writer.open())
        return { FetchOutcome::couldNotWrite };

    juce::HeapBlock<char> chunk (copyChunkSize);
    while (! input.isExhausted())
    {
        if (stopRequested (request))
            return { FetchOutcome::stopped };
        const auto bytesRead = input.read (chunk.get(), copyChunkSize);
        if (bytesRead < 0)
            return {};
        if (bytesRead == 0)
            break;
        if (! writer.write (chunk.get(), (size_t) bytesRead))
            return { FetchOutcome::couldNotWrite };
    }

    return writer.close() ? writer.fetched() : FetchResult { FetchOutcome::couldNotWrite };
}
}

FetchResult fetchPackage (const FetchRequest& request)
{
    return Catalog::isWebAddress (request.source) ? fetchFromWeb (request) : fetchFromFile (request);
}

float packageProgress (juce::int64 received, juce::int64 catalogSize, juce::int64 announcedLength)
{
    auto total = catalogSize >= 1 ? catalogSize : announcedLength;
    if (total < 2)
        total = 1;
    return juce::jlimit (0.0f, 1.0f, (float) ((double) received / (double) total));
}
