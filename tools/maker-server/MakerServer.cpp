#include "MakerServer.h"

#include "ByteRanges.h"
#include "ControlRequest.h"
#include "PackageBuilder.h"
#include "PackagePublisher.h"
#include "SiteFiles.h"

#include "Sha256.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <regex>

namespace
{
constexpr size_t chunkSize = 64 * 1024;
constexpr const char* hopsPrefix = "/hops/";

// Stalled requests each hold a thread, and the control requests that end them must
// still get one.
constexpr size_t requestThreads = 64;

void reply (httplib::Response& response, int status, const juce::var& json)
{
    response.status = status;
    response.set_content (juce::JSON::toString (json, true).toStdString() + "\n", "application/json");
}

void replyError (httplib::Response& response, int status, const juce::String& error)
{
    auto* json = new juce::DynamicObject();
    json->setProperty ("error", error);
    reply (response, status, juce::var (json));
}

bool isLoopback (const std::string& address)
{
    return address.rfind ("127.", 0) == 0 || address == "::1" || address.rfind ("::ffff:127.", 0) == 0;
}

/** A reply's body: bytes in memory or an open file, with what the reply says about it. */
struct Content
{
    std::shared_ptr<const std::string> bytes;       // in memory, or
    std::shared_ptr<juce::FileInputStream> stream;  // a file
    std::uint64_t size = 0;
    std::string contentType;
    std::string etag;          // the strong validator with its quotes; empty: none, and no ranges
    std::string lastModified;  // files only
};

/** The date form HTTP headers use, "Sun, 06 Nov 1994 08:49:37 GMT", whatever the locale. */
std::string httpDate (juce::Time time)
{
    static constexpr const char* days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static constexpr const char* months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const auto seconds = (std::time_t) (time.toMilliseconds() / 1000);
    std::tm utc {};
    gmtime_r (&seconds, &utc);
    char text[64];
    std::snprintf (text, sizeof (text), "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                   months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

/** Bytes held in memory; withValidator gives them an ETag from their digest, so ranges work. The
    reply shares ownership of the bytes, so a change meanwhile can't free them. */
Content memoryContent (std::shared_ptr<const std::string> bytes, const std::string& contentType, bool withValidator)
{
    Content content;
    content.size = bytes->size();
    content.contentType = contentType;
    if (withValidator)
        content.etag = "\"" + sha256Hex (bytes->data(), bytes->size()).substring (0, 16).toStdString() + "\"";
    content.bytes = std::move (bytes);
    return content;
}

/** A file, streamed in chunks so a large package never sits in memory whole. Its ETag comes
    from its size and modification time, so it changes when the file is replaced. */
std::optional<Content> fileContent (const juce::File& file)
{
    auto stream = std::make_shared<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return std::nullopt;

    Content content;
    content.size = (std::uint64_t) stream->getTotalLength();
    content.contentType = SiteFiles::contentTypeFor (file).toStdString();
    const auto modified = file.getLastModificationTime();
    content.etag = "\"" + juce::String::toHexString ((juce::int64) content.size).toStdString() + "-"
                 + juce::String::toHexString (modified.toMilliseconds()).toStdString() + "\"";
    content.lastModified = httpDate (modified);
    content.stream = std::move (stream);
    return content;
}

/** Sends `length` bytes of content from `offset` as the body, as the delivery says: cut short
    (the whole length announced, the connection closed early), paced, and counted as they go. */
void sendBody (httplib::Response& response, const Content& content, std::uint64_t offset, std::uint64_t length,
               const MakerServer::Delivery& delivery, FaultSwitches& faults)
{
    if (length == 0)
    {
        response.set_content ("", content.contentType);
        return;
    }

    auto limit = length;
    if (delivery.shouldDropHalfway)
        limit = length / 2;
    else if (delivery.cutAfter >= 0)
        limit = std::min (length, (std::uint64_t) delivery.cutAfter);

    // A paced body goes out in pieces of about 20 ms each, so the rate holds over any tenth of a second.
    const auto rate = delivery.bytesPerSecond;
    const auto piece = rate > 0 ? (size_t) juce::jlimit (1, (int) chunkSize, rate / 50) : chunkSize;

    struct State
    {
        std::chrono::steady_clock::time_point started;
        juce::HeapBlock<char> buffer;
    };
    auto state = std::make_shared<State>();
    if (content.stream != nullptr)
        state->buffer.malloc (piece);

    response.set_content_provider (
        (size_t) length, content.contentType,
        [content, state, offset, limit, piece, rate, tally = delivery.tally, &faults] (size_t sent, size_t wanted, httplib::DataSink& sink) {
            if (sent >= limit)
                return false;  // closes the connection before the announced end

            // Paced: each piece waits until the ones before it have had their time.
            if (sent == 0)
                state->started = std::chrono::steady_clock::now();
            else if (rate > 0 && ! faults.sleepUntil (state->started + std::chrono::microseconds ((std::int64_t) ((double) sent * 1.0e6 / rate))))
                return false;  // the server is stopping: the reply ends here

            auto count = std::min ({ wanted, piece, (size_t) (limit - sent) });
            const char* data = nullptr;
            if (content.bytes != nullptr)
            {
                data = content.bytes->data() + offset + sent;
            }
            else
            {
                if (! content.stream->setPosition ((juce::int64) (offset + sent)))
                    return false;
                const auto read = content.stream->read (state->buffer.get(), (int) count);
                if (read <= 0)
                    return false;
                data = state->buffer.get();
                count = (size_t) read;
            }

            if (! sink.write (data, count))
                return false;
            if (tally != nullptr)
                tally->bytes += count;
            return true;
        });
}

/** Answers a GET for content that has a validator: the whole, the part the Range header asks
    for, or 416, as ByteRanges decides. */
void sendContent (const httplib::Request& request, httplib::Response& response, const Content& content,
                  const MakerServer::Delivery& delivery, FaultSwitches& faults)
{
    const auto range = delivery.ignoresRanges ? std::string() : request.get_header_value ("Range");
    auto answer = ByteRanges::decide (range, request.get_header_value ("If-Range"), content.size, content.etag,
                                      content.lastModified);
    if (answer.status == 206 && delivery.shortRange > 0)
        answer = ByteRanges::shortened (answer, (std::uint64_t) delivery.shortRange, content.size);
    response.status = answer.status;
    if (! answer.contentRange.empty())
        response.set_header ("Content-Range", answer.contentRange);
    if (answer.status == 416)
        return;

    response.set_header ("Accept-Ranges", delivery.ignoresRanges ? "none" : "bytes");
    response.set_header ("ETag", content.etag);
    if (! content.lastModified.empty())
        response.set_header ("Last-Modified", content.lastModified);
    sendBody (response, content, answer.offset, answer.length, delivery, faults);
}

/** The server decides every range itself; left in place, the HTTP library would apply the
    parsed ranges to the reply once more (and gets those past the end wrong). */
void takeOverRanges (const httplib::Request& request)
{
    // The request is the library's own mutable object, handed to handlers as const.
    const_cast<httplib::Request&> (request).ranges.clear();
}

void replyNotFound (httplib::Response& response)
{
    response.status = 404;
    response.set_content ("Not found\n", "text/plain");
}
}

std::unique_ptr<httplib::Server> MakerServer::makeHttpServer (const Options& options)
{
    if (options.speaksHttps())
        return std::make_unique<httplib::SSLServer> (options.tlsCertificate.getFullPathName().toRawUTF8(),
                                                     options.tlsKey.getFullPathName().toRawUTF8());
    return std::make_unique<httplib::Server>();
}

MakerServer::MakerServer (const Options& optionsToUse)
    : options (optionsToUse),
      signer (optionsToUse.signingKey),
      catalog (signer),
      http (makeHttpServer (optionsToUse))
{
}

MakerServer::~MakerServer() = default;

juce::String MakerServer::start()
{
    if (signer.getLoadError().isNotEmpty())
        return signer.getLoadError();
    if (! http->is_valid())
        return "The certificate or key can't be read: " + options.tlsCertificate.getFullPathName() + ", " + options.tlsKey.getFullPathName();

    const auto catalogFile = options.root.getChildFile (juce::String (catalogPath).substring (1));
    juce::MemoryBlock bytes;
    if (! catalogFile.loadFileAsData (bytes))
        return "No catalog at " + catalogFile.getFullPathName();
    if (auto error = catalog.load (bytes); error.isNotEmpty())
        return error + ": " + catalogFile.getFullPathName();

    http->new_task_queue = [] { return new httplib::ThreadPool (requestThreads); };
    http->set_payload_max_length (64 * 1024 * 1024);
    // Clients keep their connections open; a short keep-alive lets the server stop promptly.
    http->set_keep_alive_timeout (1);
    http->set_tcp_nodelay (true);  // headers and body go out in separate writes: no Nagle wait between them

    // The shop's routes come first: the catch-all file route must never see its paths.
    const auto shopRoutes = [this] (const httplib::Request& request, httplib::Response& response) { serveShop (request, response); };
    const std::string shopPattern = std::string ("(") + ShopService::shopBase + "|" + ShopService::aiBase + ")(/.*)?";
    http->Get (shopPattern, shopRoutes);
    http->Post (shopPattern, shopRoutes);
    http->Patch (shopPattern, shopRoutes);
    http->Get (".*", [this] (const httplib::Request& request, httplib::Response& response) { serve (request, response); });
    http->Post ("/control/(.*)", [this] (const httplib::Request& request, httplib::Response& response) { control (request, response); });

    // The HTTP library answers a Range header it can't read with 416 before any route sees the
    // request. A server ignores such a header instead, so those requests are routed from here.
    // The server's own 416 replies always carry Content-Range, which tells them apart.
    httplib::Server::HandlerWithResponse refusedRanges = [this, shopPaths = std::regex (shopPattern)] (const httplib::Request& request,
                                                                                                       httplib::Response& response) {
        if (response.status != 416 || response.has_header ("Content-Range") || (request.method != "GET" && request.method != "HEAD"))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 200;
        if (std::regex_match (request.path, shopPaths))
            serveShop (request, response);
        else
            serve (request, response);
        return httplib::Server::HandlerResponse::Handled;
    };
    http->set_error_handler (std::move (refusedRanges));

    port = options.port > 0 ? (http->bind_to_port (options.host.toStdString(), options.port) ? options.port : -1)
                            : http->bind_to_any_port (options.host.toStdString());
    if (port <= 0)
        return "Couldn't listen on " + options.host + ":" + juce::String (options.port);

    ShopService::Options shopOptions;
    shopOptions.siteRoot = options.root;
    shopOptions.testerCode = options.testerCode;
    shopOptions.scheme = options.scheme();
    shopOptions.fallbackHost = (options.host.containsChar (':') ? "[" + options.host + "]" : options.host) + ":" + juce::String (port);
    shop = std::make_unique<ShopService> (shopOptions, catalog);
    return {};
}

void MakerServer::run()
{
    http->listen_after_bind();
}

void MakerServer::stop()
{
    faults.release();
    http->stop();
}

void MakerServer::serve (const httplib::Request& request, httplib::Response& response)
{
    takeOverRanges (request);

    // A decoded "%00" would cut the path short once it becomes a juce::String.
    if (request.path.find ('\0') != std::string::npos)
        return replyNotFound (response);

    const auto path = juce::String::fromUTF8 (request.path.data(), (int) request.path.size());
    auto tally = served.countRequest (path);

    // The steps of a redirect chain: /hops/<n>/<path> sends on to /hops/<n - 1>/<path>,
    // and /hops/0/<path> is the content itself.
    if (path.startsWith (hopsPrefix))
    {
        const auto rest = path.substring ((int) std::strlen (hopsPrefix));
        const auto hopsLeft = rest.upToFirstOccurrenceOf ("/", false, false).getIntValue();
        const auto target = rest.fromFirstOccurrenceOf ("/", true, false);
        if (hopsLeft > 0)
            response.set_redirect ((hopsPrefix + juce::String (hopsLeft - 1) + target).toStdString());
        else
            serveContent (target, request, deliveryFor (path, {}, std::move (tally)), response);
        return;
    }

    // A HEAD sends no body, so it leaves a cut's count alone.
    const auto fault = request.method == "HEAD" ? faults.find (path) : faults.take (path);
    if (! answerFault (path, fault, response))
        serveContent (path, request, deliveryFor (path, fault, std::move (tally)), response);
}

MakerServer::Delivery MakerServer::deliveryFor (const juce::String& path, const Fault& fault,
                                                std::shared_ptr<ServedCounts::Tally> tally) const
{
    Delivery delivery;
    delivery.shouldDropHalfway = fault.kind == Fault::Kind::drop;
    delivery.cutAfter = fault.kind == Fault::Kind::cut ? fault.bytes : -1;
    delivery.shortRange = fault.kind == Fault::Kind::shortRange ? fault.bytes : -1;
    delivery.bytesPerSecond = faults.findSpeedLimit (path);
    delivery.ignoresRanges = faults.ignoresRanges (path);
    delivery.tally = std::move (tally);
    return delivery;
}

bool MakerServer::answerFault (const juce::String& path, const Fault& fault, httplib::Response& response)
{
    switch (fault.kind)
    {
        case Fault::Kind::status:
            response.status = fault.status;
            response.set_content ("Fault switched on: status " + std::to_string (fault.status) + "\n", "text/plain");
            return true;
        case Fault::Kind::redirect:
            response.set_redirect (fault.target.toStdString());
            return true;
        case Fault::Kind::redirectChain:
            response.set_redirect ((hopsPrefix + juce::String (fault.hops - 1) + path).toStdString());
            return true;
        case Fault::Kind::stall:
            faults.waitWhileStalled (path, fault.seconds);
            return false;
        case Fault::Kind::drop:
        case Fault::Kind::cut:
        case Fault::Kind::shortRange:
        case Fault::Kind::none:
            return false;
    }
    return false;
}

void MakerServer::serveShop (const httplib::Request& request, httplib::Response& response)
{
    takeOverRanges (request);

    if (request.path.find ('\0') != std::string::npos)
        return replyError (response, 404, "Not found");

    const auto path = juce::String::fromUTF8 (request.path.data(), (int) request.path.size());
    auto tally = served.countRequest (path);
    const auto fault = request.method == "HEAD" ? faults.find (path) : faults.take (path);
    if (answerFault (path, fault, response))
        return;
    const auto delivery = deliveryFor (path, fault, std::move (tally));

    ShopService::Request shopRequest;
    shopRequest.method = request.method;
    shopRequest.path = path;
    for (const auto& [name, value] : request.params)
        shopRequest.parameters.emplace (juce::String::fromUTF8 (name.data(), (int) name.size()),
                                        juce::String::fromUTF8 (value.data(), (int) value.size()));
    shopRequest.body = juce::String::fromUTF8 (request.body.data(), (int) request.body.size());
    shopRequest.host = request.get_header_value ("Host");
    if (const auto authorization = juce::String (request.get_header_value ("Authorization")); authorization.startsWithIgnoreCase ("Bearer "))
        shopRequest.bearerToken = authorization.substring (7).trim();

    const auto reply = shop->handle (shopRequest);
    for (const auto& [name, value] : reply.headers)
        response.set_header (name.toStdString(), value.toStdString());

    if (reply.file != juce::File())
    {
        if (const auto content = fileContent (reply.file))
            sendContent (request, response, *content, delivery, faults);
        else
            replyError (response, 404, "Not found");
        return;
    }

    // The shop's own answers (JSON, pages) are made afresh for each request: no ranges.
    response.status = reply.status;
    const auto content = memoryContent (std::make_shared<const std::string> (reply.body.toStdString()),
                                        reply.contentType.toStdString(), false);
    sendBody (response, content, 0, content.size, delivery, faults);
}

void MakerServer::serveContent (const juce::String& path, const httplib::Request& request, const Delivery& delivery,
                                httplib::Response& response)
{
    const juce::String signaturePath = juce::String (catalogPath) + ".sig";
    if (path == catalogPath || path == signaturePath)
    {
        auto snapshot = catalog.current();
        const auto isSignature = path == signaturePath;
        // Shares the snapshot's ownership while pointing at one of its two texts.
        std::shared_ptr<const std::string> bytes (snapshot, isSignature ? &snapshot->signature : &snapshot->catalog);
        const auto content = memoryContent (std::move (bytes), isSignature ? "text/plain; charset=utf-8" : "application/json", true);
        return sendContent (request, response, content, delivery, faults);
    }

    if (auto standIn = standIns.find (path))
        return sendContent (request, response, memoryContent (std::move (standIn), "application/zip", true), delivery, faults);

    // The shop's packages lie under the root too, but only the shop hands them out.
    const auto file = SiteFiles::resolve (options.root, path);
    if (file == juce::File() || SiteFiles::isInside (options.root.getChildFile (shopFolder), file))
        return replyNotFound (response);

    if (const auto content = fileContent (file))
        sendContent (request, response, *content, delivery, faults);
    else
        replyNotFound (response);
}

void MakerServer::control (const httplib::Request& request, httplib::Response& response)
{
    if (! isLoopback (request.remote_addr))
        return replyError (response, 403, "Control requests are taken from this computer only");

    const auto name = juce::String (request.matches[1].str());
    const auto parsed = ControlRequest::parse (name, juce::String::fromUTF8 (request.body.data(), (int) request.body.size()));
    if (! parsed.isKnown)
        return replyError (response, 404, parsed.error);
    if (parsed.error.isNotEmpty())
        return replyError (response, 400, parsed.error);

    switch (parsed.action)
    {
        case ControlRequest::Action::setFault: faults.set (parsed.path, parsed.fault); break;
        case ControlRequest::Action::setSpeedLimit: faults.setSpeedLimit (parsed.path, parsed.bytesPerSecond); break;
        case ControlRequest::Action::ignoreRanges: faults.setIgnoresRanges (parsed.path); break;
        case ControlRequest::Action::clearFault: faults.clear (parsed.path); break;
        case ControlRequest::Action::reportServed:
        {
            const auto [requests, bytes] = served.find (parsed.path);
            auto* json = new juce::DynamicObject();
            json->setProperty ("bytes", (juce::int64) bytes);
            json->setProperty ("requests", (juce::int64) requests);
            return reply (response, 200, juce::var (json));
        }
        case ControlRequest::Action::replaceCatalog: catalog.replaceWith (parsed.catalogBytes); break;
        case ControlRequest::Action::setSignatureMode: catalog.setSignatureMode (parsed.signatureMode); break;
        case ControlRequest::Action::setDates: catalog.setDates (parsed.dates); break;
        case ControlRequest::Action::replayCatalog:
            if (auto error = catalog.replayEarlier (parsed.back); error.isNotEmpty())
                return replyError (response, 409, error);
            break;
        case ControlRequest::Action::reset:
            faults.clearAll();
            served.clearAll();
            catalog.reset();
            standIns.clearAll();
            shop->resetSwitches();
            break;
        case ControlRequest::Action::setTokenLifetime: shop->setAccessTokenLifetime (parsed.seconds); break;
        case ControlRequest::Action::setOpenToAll: shop->setOpenToAll (parsed.flag); break;
        case ControlRequest::Action::revokeRefresh:
            if (! shop->revokeRefreshTokens (parsed.email))
                return replyError (response, 404, "No account " + parsed.email);
            break;
        case ControlRequest::Action::setTester:
            if (! shop->setTester (parsed.email, parsed.flag))
                return replyError (response, 404, "No account " + parsed.email);
            break;
        case ControlRequest::Action::settleOrder:
            if (auto error = shop->settleOrder (parsed.orderId, parsed.flag); error.isNotEmpty())
                return replyError (response, 400, error);
            break;
        case ControlRequest::Action::publish:
            return publish (parsed.productId, parsed.version, response);
        case ControlRequest::Action::releaseHub:
            return releaseHub (parsed.version, parsed.packageBytes, response);
        case ControlRequest::Action::standInPackage:
            return standInPackage (parsed.productId, parsed.packageBytes, parsed.packageDigest, response);
    }

    auto* json = new juce::DynamicObject();
    json->setProperty ("ok", true);
    reply (response, 200, juce::var (json));
}

void MakerServer::publish (const juce::String& productId, const juce::String& version, httplib::Response& response)
{
    if (! isSafeFileNamePart (version))
        return replyError (response, 400, "\"version\" may hold only letters, digits, \".\", \"-\" and \"_\"");

    const auto product = catalog.findProduct (productId);
    if (product.isVoid())
        return replyError (response, 404, "No product " + productId + " in the catalog");

    const auto hubFolder = options.root.getChildFile (juce::String (catalogPath).substring (1)).getParentDirectory();
    const auto published = publishPackage (product, version, hubFolder, options.root.getChildFile (shopFolder),
                                           options.root.getChildFile ("releases"));
    if (published.error.isNotEmpty())
        return replyError (response, 500, published.error);
    if (auto error = catalog.updateProduct (productId, version, published.record); error.isNotEmpty())
        return replyError (response, 500, error);

    auto* json = new juce::DynamicObject();
    json->setProperty ("ok", true);
    json->setProperty ("id", productId);
    json->setProperty ("version", version);
    json->setProperty ("url", published.record.url);
    json->setProperty ("sha256", published.record.sha256);
    json->setProperty ("size", published.record.size);
    reply (response, 200, juce::var (json));
}

void MakerServer::releaseHub (const juce::String& version, const juce::MemoryBlock& givenPackage, httplib::Response& response)
{
    if (! isSafeFileNamePart (version))
        return replyError (response, 400, "\"version\" may hold only letters, digits, \".\", \"-\" and \"_\"");
    if (givenPackage.isEmpty() && ! options.hubProgram.existsAsFile())
        return replyError (response, 400, "Start the server with --hub-program to release a Hub");

    // The package a Hub expects of itself: its folder with the program directly inside.
    PackageRecipe recipe;
    recipe.productId = "vorn-audio-hub";
    recipe.name = "VORN AUDIO Hub";
    recipe.version = version;
    recipe.kindKey = "studio";
    recipe.appFolder = "VORN AUDIO Hub";
    recipe.appExe = "VORN AUDIO Hub.exe";
    recipe.linuxExe = "VORN AUDIO Hub";
    if (givenPackage.isEmpty() && ! options.hubProgram.loadFileAsData (recipe.linuxProgram))
        return replyError (response, 500, "Couldn't read " + options.hubProgram.getFullPathName());

    // A test's own bytes (a package in the wrong layout, say) go out as they are.
    auto built = givenPackage.isEmpty() ? buildPackage (recipe) : BuiltPackage { givenPackage, sha256Hex (givenPackage), {} };
    if (built.error.isNotEmpty())
        return replyError (response, 500, built.error);

    const auto reference = "packages/" + packageFileName (recipe.productId, version);
    const auto hubFolder = options.root.getChildFile (juce::String (catalogPath).substring (1)).getParentDirectory();
    if (! hubFolder.getChildFile (reference).replaceWithData (built.zip.getData(), built.zip.getSize()))
        return replyError (response, 500, "Couldn't write " + reference);
    catalog.releaseHub (version, { reference, built.sha256, (juce::int64) built.zip.getSize() });

    auto* json = new juce::DynamicObject();
    json->setProperty ("ok", true);
    json->setProperty ("version", version);
    json->setProperty ("url", reference);
    json->setProperty ("sha256", built.sha256);
    json->setProperty ("size", (juce::int64) built.zip.getSize());
    reply (response, 200, juce::var (json));
}

void MakerServer::standInPackage (const juce::String& productId, const juce::MemoryBlock& bytes,
                                  const juce::String& digest, httplib::Response& response)
{
    if (! isSafeFileNamePart (productId))
        return replyError (response, 400, "\"id\" may hold only letters, digits, \".\", \"-\" and \"_\"");

    // Served from memory beside the catalog, under a name no file of the site uses, so the
    // real package stays on disk untouched and reset() needs to forget only these bytes.
    const juce::String reference = "stand-in/" + productId + ".zip";
    const auto hubPath = juce::String (catalogPath).upToLastOccurrenceOf ("/", true, false);

    CatalogState::PackageRecord record;
    record.url = reference;
    record.sha256 = digest.isNotEmpty() ? digest : sha256Hex (bytes);
    record.size = (juce::int64) bytes.getSize();

    if (catalog.findProduct (productId).isVoid())
        return replyError (response, 404, "No product " + productId + " in the catalog");

    // The bytes go live before the catalog names them, so no client finds the name without them.
    standIns.set (hubPath + reference, bytes);
    if (auto error = catalog.standInPackage (productId, record); error.isNotEmpty())
        return replyError (response, 500, error);

    auto* json = new juce::DynamicObject();
    json->setProperty ("ok", true);
    json->setProperty ("id", productId);
    json->setProperty ("url", record.url);
    json->setProperty ("sha256", record.sha256);
    json->setProperty ("size", record.size);
    reply (response, 200, juce::var (json));
}
