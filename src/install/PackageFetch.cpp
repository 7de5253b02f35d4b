#include "install/PackageFetch.h"

#include "catalog/References.h"
#include "platform/HttpClient.h"

#include <memory>

namespace
{
// The transport hands over 16 KiB at a time; the file gets them in 64 KiB writes.
constexpr int fileBufferSize = 65536;
constexpr int copyChunkSize = 65536;
constexpr int connectTimeoutMs = 20000;
constexpr int noProgressTimeoutMs = 20000;
constexpr int maxRedirects = 5;

/** The package file being written, with the progress that goes with it. */
class PackageWriter
{
public:
    PackageWriter (const FetchRequest& requestToServe, juce::int64 announcedLengthToUse)
        : request (requestToServe), announcedLength (announcedLengthToUse)
    {
    }

    bool open()
    {
        request.destination.deleteFile();
        stream = std::make_unique<juce::FileOutputStream> (request.destination, fileBufferSize);
        hasFailed = ! stream->openedOk();
        return ! hasFailed;
    }

    bool write (const void* data, size_t size)
    {
        if (stream == nullptr || ! stream->write (data, size))
        {
            hasFailed = true;
            return false;
        }

        received += (juce::int64) size;
        if (request.onProgress)
            request.onProgress (packageProgress (received, request.catalogSize, announcedLength));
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

    bool isOpen() const noexcept { return stream != nullptr; }
    void setAnnouncedLength (juce::int64 length) noexcept { announcedLength = length; }

private:
    const FetchRequest& request;
    juce::int64 announcedLength = -1;
    juce::int64 received = 0;
    std::unique_ptr<juce::FileOutputStream> stream;
    bool hasFailed = false;
};

FetchOutcome fetchFromWeb (const FetchRequest& request)
{
    Http::Request httpRequest;
    httpRequest.url = request.source;
    httpRequest.connectTimeoutMs = connectTimeoutMs;
    httpRequest.noProgressTimeoutMs = noProgressTimeoutMs;
    httpRequest.maxRedirects = maxRedirects;
    if (request.extraHeader.isNotEmpty())
        httpRequest.headers.add (request.extraHeader);
    httpRequest.shouldAbort = request.shouldStop;

    PackageWriter writer (request, -1);

    Http::Sink sink;
    sink.onStart = [&] (int status, juce::int64 expectedLength) {
        // Only a real answer becomes the package file; anything else stops here.
        if (status != 200)
            return false;
        writer.setAnnouncedLength (expectedLength);
        return writer.open();
    };
    sink.onData = [&] (const void* data, size_t size) { return writer.write (data, size); };

    const auto response = Http::send (httpRequest, sink);
    const bool wasOpened = writer.isOpen();
    const bool wroteAll = writer.close();

    if (response.status == 401 || response.status == 403)
        return FetchOutcome::notAuthorised;
    if (response.status != 200)
        return FetchOutcome::couldNotFetch;
    if (! wroteAll)
        return FetchOutcome::couldNotWrite;
    // Checked after the writer: a sink that stopped the transfer leaves an error too.
    if (! response.completed() || ! wasOpened)
        return FetchOutcome::couldNotFetch;
    return FetchOutcome::fetched;
}

FetchOutcome fetchFromFile (const FetchRequest& request)
{
    // A reference that is neither a web address nor an absolute path (an unreplaced
    // "shop:" one, say) names nothing that can be read.
    if (! juce::File::isAbsolutePath (request.source))
        return FetchOutcome::couldNotFetch;

    const juce::File sourceFile (request.source);
    if (! sourceFile.existsAsFile())
        return FetchOutcome::couldNotFetch;

    juce::FileInputStream input (sourceFile);
    if (! input.openedOk())
        return FetchOutcome::couldNotFetch;

    PackageWriter writer (request, input.getTotalLength());
    if (! writer.open())
        return FetchOutcome::couldNotWrite;

    juce::HeapBlock<char> chunk (copyChunkSize);
    while (! input.isExhausted())
    {
        if (request.shouldStop && request.shouldStop())
            return FetchOutcome::couldNotFetch;
        const auto bytesRead = input.read (chunk.get(), copyChunkSize);
        if (bytesRead < 0)
            return FetchOutcome::couldNotFetch;
        if (bytesRead == 0)
            break;
        if (! writer.write (chunk.get(), (size_t) bytesRead))
            return FetchOutcome::couldNotWrite;
    }

    return writer.close() ? FetchOutcome::fetched : FetchOutcome::couldNotWrite;
}
}

FetchOutcome fetchPackage (const FetchRequest& request)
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
