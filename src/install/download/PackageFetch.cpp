#include "install/download/PackageFetch.h"

#include "catalog/References.h"
#include "install/download/BackgroundDigest.h"
#include "install/download/ContentRange.h"
#include "platform/HttpClient.h"

#include <memory>

namespace
{
// The transport hands over large pieces; the file gets them in 64 KiB writes.
constexpr int copyChunkSize = 65536;
constexpr int connectTimeoutMs = 20000;
constexpr int noProgressTimeoutMs = 20000;
constexpr int maxRedirects = 5;

/** The package file being written, with its digest and progress kept in step with it.
    Each piece goes straight to the file, unbuffered: the digest reads it back from there. */
class PackageWriter
{
public:
    explicit PackageWriter (const FetchRequest& requestToServe) : request (requestToServe), digest (request.destination) {}

    /** Creates the file empty. */
    bool open()
    {
        request.destination.deleteFile();
        stream = std::make_unique<juce::FileOutputStream> (request.destination, unbuffered);
        hasFailed = ! stream->openedOk();
        return ! hasFailed;
    }

    /** Opens the file to add to what it holds, which the digest reads first. False (with
        the file left alone) when it can't be opened. */
    bool openToContinue()
    {
        if (! juce::FileInputStream (request.destination).openedOk())
            return false;

        // The output stream opens at the end of what is there.
        stream = std::make_unique<juce::FileOutputStream> (request.destination, unbuffered);
        if (! stream->openedOk())
            return false;
        written = stream->getPosition();
        digest.kept (written);
        return true;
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
        // An answer that goes on past the package's size is never the package: stop there.
        if (request.expectedSize > 0 && written + (juce::int64) size > request.expectedSize)
            isTooLarge = true;
        if (isTooLarge || hasFailed || stream == nullptr || ! stream->write (data, size))
        {
            hasFailed = true;
            return false;
        }

        digest.wrote (data, size);
        written += (juce::int64) size;
        if (request.onProgress)
            request.onProgress (packageProgress (written, request.expectedSize, announcedLength));
        return true;
    }

    /** Flushes and closes the file; false when any write went wrong. */
    bool close()
    {
        if (stream != nullptr)
        {
            // Nothing waits in a buffer, and the framework's flush would also wait for the
            // disk: a temporary file that is checked and unpacked at once needn't.
            hasFailed = hasFailed || stream->getStatus().failed();
            stream.reset();
        }
        return ! hasFailed;
    }

    FetchResult fetched() { return { FetchOutcome::fetched, digest.finishHex(), written }; }

    juce::int64 size() const noexcept { return written; }
    bool failed() const noexcept { return hasFailed; }
    bool tooLarge() const noexcept { return isTooLarge; }

    /** Notes the whole package's length as the source gives it (-1: unknown); false, and
        too large, when that is more than the package's expected size. */
    bool setAnnouncedLength (juce::int64 length) noexcept
    {
        announcedLength = length;
        isTooLarge = isTooLarge || (request.expectedSize > 0 && length > request.expectedSize);
        return ! isTooLarge;
    }
    juce::int64 getAnnouncedLength() const noexcept { return announcedLength; }

    /** Where the package ends, as far as anyone said: the source, else the expected size. */
    juce::int64 wholeLength() const noexcept
    {
        return announcedLength >= 0 ? announcedLength : (request.expectedSize > 0 ? request.expectedSize : -1);
    }

private:
    static constexpr size_t unbuffered = 0;

    const FetchRequest& request;
    juce::int64 announcedLength = -1;  // the whole package's length, as the server gave it
    juce::int64 written = 0;
    BackgroundDigest digest;  // hashes what was written beside the transfer, not in its way
    std::unique_ptr<juce::FileOutputStream> stream;
    bool hasFailed = false;
    bool isTooLarge = false;
};

bool stopRequested (const FetchRequest& request)
{
    return StopSignals::isRaised (request.stop);
}

/** Waits before another try; false when told to stop meanwhile. */
bool pauseBeforeRetry (const FetchRequest& request, int milliseconds)
{
    return ! StopSignals::pause (request.stop, milliseconds);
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

/** Whether the bytes in the file may be continued by a range request: the package allows
    it and the server gave a validator to hold the rest to. */
bool mayContinue (const FetchRequest& request, const juce::String& validator)
{
    return request.mayContinue && validator.isNotEmpty();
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
        httpRequest.shouldAbort = [stop = request.stop] { return StopSignals::isRaised (stop); };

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
            // Only the same file from where ours ends: a server or cache that ignores If-Range
            // answers with another file's bytes under that file's own validator.
            const auto range = parseContentRange (head.headers["Content-Range"]);
            const auto whole = writer.getAnnouncedLength();
            rangeMismatched = validatorOf (head.headers) != validator || ! range.isValid() || range.first != writer.size()
                           || (range.total >= 0 && whole >= 0 && range.total != whole);
            if (rangeMismatched)
                return false;
            return whole >= 0 || writer.setAnnouncedLength (range.total);  // a part kept from an earlier job
        }

        if (head.status != 200)
            return false;

        // A whole answer: the server ignores ranges, or the file changed since the first try.
        if (writer.size() > 0 && ! writer.startOver())
            return false;
        validator = validatorOf (head.headers);
        return writer.setAnnouncedLength (head.expectedLength);
    }

    TryEnd endOf (const Http::Response& response)
    {
        if (writer.tooLarge())
            return finished (FetchOutcome::tooLarge);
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
        {
            // An honest partial answer that ends before the file does: the rest is still to come.
            if (response.status == 206 && writer.size() < writer.wholeLength())
                return { TryEnd::Kind::brokeOff, FetchOutcome::couldNotFetch, "the server sent only part of it" };
            return finished (FetchOutcome::fetched);
        }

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
    if (mayContinue (request, request.continueValidator) && writer.openToContinue())
        validator = request.continueValidator;
    else if (! writer.open())
        return { FetchOutcome::couldNotWrite };
    const auto tries = juce::jmax (1, request.retries.tries);
    auto pauseMs = juce::jmax (0, request.retries.firstPauseMs);
    bool hasStartedOver = false;

    // What a fetch that didn't finish leaves: the bytes a later one may continue, if any.
    const auto unfinished = [&] (FetchOutcome outcome) -> FetchResult {
        const bool closed = writer.close();
        const bool keeps = closed && mayContinue (request, validator) && outcome != FetchOutcome::tooLarge
                        && outcome != FetchOutcome::couldNotWrite;
        return { outcome, {}, 0, validator, keeps ? writer.size() : 0 };
    };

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
            if (outcome == FetchOutcome::fetched)
                return writer.close() ? writer.fetched() : FetchResult { FetchOutcome::couldNotWrite };
            return unfinished (outcome);
        }

        // Bytes nobody may continue are dropped before the next try, which starts afresh.
        if (writer.size() > 0 && ! mayContinue (request, validator) && ! writer.startOver())
            return unfinished (FetchOutcome::couldNotWrite);

        ++tryNumber;
        hasStartedOver = false;
        if (request.onRetry)
        {
            const auto progress = (double) packageProgress (writer.size(), request.expectedSize, writer.getAnnouncedLength());
            request.onRetry ({ tryNumber, tries, juce::roundToInt (progress * 100.0), end.reason });
        }
        if (! pauseBeforeRetry (request, pauseMs))
            return unfinished (FetchOutcome::stopped);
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
    if (! writer.setAnnouncedLength (input.getTotalLength()))
        return { FetchOutcome::tooLarge };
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
            return { writer.tooLarge() ? FetchOutcome::tooLarge : FetchOutcome::couldNotWrite };
    }

    return writer.close() ? writer.fetched() : FetchResult { FetchOutcome::couldNotWrite };
}
}

FetchResult fetchPackage (const FetchRequest& request)
{
    return Catalog::isWebAddress (request.source) ? fetchFromWeb (request) : fetchFromFile (request);
}

float packageProgress (juce::int64 received, juce::int64 expectedSize, juce::int64 announcedLength)
{
    auto total = expectedSize >= 1 ? expectedSize : announcedLength;
    if (total < 2)
        total = 1;
    return juce::jlimit (0.0f, 1.0f, (float) ((double) received / (double) total));
}
