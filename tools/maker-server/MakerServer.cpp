#include "MakerServer.h"

#include "ControlRequest.h"
#include "PackageBuilder.h"
#include "PackagePublisher.h"
#include "SiteFiles.h"

#include "Sha256.h"

#include <httplib.h>

#include <algorithm>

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

/** Serves bytes from memory; when cut short, announces them all and sends about half.
    The reply shares ownership of the bytes, so a change meanwhile can't free them. */
void serveBytes (httplib::Response& response, std::shared_ptr<const std::string> bytes,
                 const std::string& contentType, bool shouldDropHalfway)
{
    if (! shouldDropHalfway)
    {
        response.set_content (*bytes, contentType);
        return;
    }

    const auto cutOff = bytes->size() / 2;
    response.set_content_provider (bytes->size(), contentType,
                                   [bytes, cutOff] (size_t offset, size_t length, httplib::DataSink& sink) {
                                       if (offset >= cutOff)
                                           return false;  // closes the connection before the announced end
                                       return sink.write (bytes->data() + offset, std::min (length, cutOff - offset));
                                   });
}

/** Streams a file in chunks, so a large package never sits in memory whole. */
bool serveFile (httplib::Response& response, const juce::File& file, bool shouldDropHalfway)
{
    auto stream = std::make_shared<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return false;

    const auto size = (size_t) stream->getTotalLength();
    const auto cutOff = shouldDropHalfway ? size / 2 : size;
    auto buffer = std::make_shared<juce::HeapBlock<char>> (chunkSize);

    response.set_content_provider (size, SiteFiles::contentTypeFor (file).toStdString(),
                                   [stream, buffer, cutOff] (size_t offset, size_t length, httplib::DataSink& sink) {
                                       if (offset >= cutOff || ! stream->setPosition ((juce::int64) offset))
                                           return false;
                                       const auto wanted = std::min ({ length, chunkSize, cutOff - offset });
                                       const auto read = stream->read (buffer->get(), (int) wanted);
                                       return read > 0 && sink.write (buffer->get(), (size_t) read);
                                   });
    return true;
}
}

MakerServer::MakerServer (const Options& optionsToUse)
    : options (optionsToUse),
      signer (optionsToUse.signingKey),
      catalog (signer),
      http (std::make_unique<httplib::Server>())
{
}

MakerServer::~MakerServer() = default;

juce::String MakerServer::start()
{
    if (signer.getLoadError().isNotEmpty())
        return signer.getLoadError();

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

    port = options.port > 0 ? (http->bind_to_port (options.host.toStdString(), options.port) ? options.port : -1)
                            : http->bind_to_any_port (options.host.toStdString());
    if (port <= 0)
        return "Couldn't listen on " + options.host + ":" + juce::String (options.port);

    ShopService::Options shopOptions;
    shopOptions.siteRoot = options.root;
    shopOptions.testerCode = options.testerCode;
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
    // A decoded "%00" would cut the path short once it becomes a juce::String.
    if (request.path.find ('\0') != std::string::npos)
    {
        response.status = 404;
        response.set_content ("Not found\n", "text/plain");
        return;
    }

    const auto path = juce::String::fromUTF8 (request.path.data(), (int) request.path.size());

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
            serveContent (target, false, response);
        return;
    }

    const auto fault = faults.find (path);
    if (! answerFault (path, fault, response))
        serveContent (path, fault.kind == Fault::Kind::drop, response);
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
        case Fault::Kind::none:
            return false;
    }
    return false;
}

void MakerServer::serveShop (const httplib::Request& request, httplib::Response& response)
{
    if (request.path.find ('\0') != std::string::npos)
        return replyError (response, 404, "Not found");

    const auto path = juce::String::fromUTF8 (request.path.data(), (int) request.path.size());
    const auto fault = faults.find (path);
    if (answerFault (path, fault, response))
        return;
    const auto shouldDropHalfway = fault.kind == Fault::Kind::drop;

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
        if (! serveFile (response, reply.file, shouldDropHalfway))
            replyError (response, 404, "Not found");
        return;
    }

    response.status = reply.status;
    serveBytes (response, std::make_shared<const std::string> (reply.body.toStdString()), reply.contentType.toStdString(),
                shouldDropHalfway);
}

void MakerServer::serveContent (const juce::String& path, bool shouldDropHalfway, httplib::Response& response)
{
    const juce::String signaturePath = juce::String (catalogPath) + ".sig";
    if (path == catalogPath || path == signaturePath)
    {
        auto snapshot = catalog.current();
        const auto isSignature = path == signaturePath;
        // Shares the snapshot's ownership while pointing at one of its two texts.
        std::shared_ptr<const std::string> bytes (snapshot, isSignature ? &snapshot->signature : &snapshot->catalog);
        serveBytes (response, std::move (bytes), isSignature ? "text/plain; charset=utf-8" : "application/json", shouldDropHalfway);
        return;
    }

    if (auto standIn = standIns.find (path))
    {
        serveBytes (response, std::move (standIn), "application/zip", shouldDropHalfway);
        return;
    }

    // The shop's packages lie under the root too, but only the shop hands them out.
    const auto file = SiteFiles::resolve (options.root, path);
    if (file == juce::File() || SiteFiles::isInside (options.root.getChildFile (shopFolder), file)
        || ! serveFile (response, file, shouldDropHalfway))
    {
        response.status = 404;
        response.set_content ("Not found\n", "text/plain");
    }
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
        case ControlRequest::Action::clearFault: faults.clear (parsed.path); break;
        case ControlRequest::Action::replaceCatalog: catalog.replaceWith (parsed.catalogBytes); break;
        case ControlRequest::Action::setSignatureMode: catalog.setSignatureMode (parsed.signatureMode); break;
        case ControlRequest::Action::reset:
            faults.clearAll();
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
