/*
 * Fetches or reads a catalog's raw bytes, checks them against the signature beside them and hands
 * them to the parser. load picks the web or the file path; both look for the signature under the
 * catalog's own name plus ".sig". On the web a failed check ends the load, while for a file it
 * only decides the verified flag. Failures come back as Contents with the source and an error
 * text.
 */
#include "catalog/CatalogLoader.h"

#include "catalog/CatalogParser.h"
#include "catalog/CatalogSignature.h"
#include "catalog/References.h"
#include "platform/HttpClient.h"
#include "platform/StartupTrace.h"

namespace Catalog
{
namespace
{
    Contents failed (const juce::String& source, const juce::String& error)
    {
        Contents contents;
        contents.source = source;
        contents.error = error;
        return contents;
    }

    Contents loadFromWeb (const juce::String& source)
    {
        StartupTrace::mark ("catalog fetch started");
        juce::MemoryBlock bytes;
        if (! fetchBytes (source, bytes))
            return failed (source, "Couldn't reach the VORN AUDIO catalog. Check the internet connection");
        StartupTrace::mark ("catalog fetched");

        juce::MemoryBlock signature;
        const auto fetched = fetchBytes (source + ".sig", signature);
        StartupTrace::mark ("catalog and signature fetched");
        // The check runs on the exact bytes received and before parsing, so unsigned web content
        // never reaches the parser. A signature that can't be fetched ends the same way as one
        // that doesn't match.
        if (! fetched || ! verifySignatureFile (bytes, signature))
            return failed (source, "The catalog didn't come from VORN AUDIO (its signature doesn't match), so nothing was loaded");
        StartupTrace::mark ("signature checked");

        auto contents = parse (source, true, bytes);
        StartupTrace::mark ("catalog parsed");
        return contents;
    }

    Contents loadFromFile (const juce::String& source)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (source);
        juce::MemoryBlock bytes;
        if (source.isEmpty() || ! file.existsAsFile() || ! file.loadFileAsData (bytes))
            return failed (source, "No catalog at " + source);

        const auto signatureFile = file.getSiblingFile (file.getFileName() + ".sig");
        juce::MemoryBlock signature;
        // A missing, unreadable or wrong signature gives false here rather than an error, and
        // parse then marks the catalog as a developer one.
        const bool verified = signatureFile.existsAsFile() && signatureFile.loadFileAsData (signature)
                           && verifySignatureFile (bytes, signature);
        return parse (source, verified, bytes);
    }
}

bool fetchBytes (const juce::String& address, juce::MemoryBlock& body)
{
    Http::Request request;
    request.url = address;
    request.connectTimeoutMs = 15000;
    request.noProgressTimeoutMs = 15000;
    request.maxRedirects = 5;

    auto response = Http::send (request);
    // An error page also arrives as a completed response, so the status is checked too. On failure
    // the caller's body is left untouched.
    if (! response.completed() || response.status != 200)
        return false;

    body = std::move (response.body);
    return true;
}

Contents load (const juce::String& source)
{
    return isWebAddress (source) ? loadFromWeb (source) : loadFromFile (source);
}
}
