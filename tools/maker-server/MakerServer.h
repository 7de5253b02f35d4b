#pragma once

#include "CatalogSigner.h"
#include "CatalogState.h"
#include "FaultSwitches.h"
#include "StandInFiles.h"

#include <memory>

namespace httplib
{
class Server;
struct Request;
struct Response;
}

/** The catalog half of the maker's web server: the catalog and its signature (held in memory
    and signed by the server), every file under the site's root (pictures, packages), and the
    control requests through which tests switch faults on and publish new versions. */
class MakerServer final
{
public:
    struct Options
    {
        juce::File root;        // the site: <root>/hub/catalog.json and what it refers to
        juce::File signingKey;  // PEM private key the catalog is signed with
        juce::String host { "127.0.0.1" };
        int port = 0;  // 0 picks a free port
    };

    explicit MakerServer (const Options& options);
    ~MakerServer();

    /** Reads and signs the catalog and binds the port. Returns an error text, empty on success. */
    [[nodiscard]] juce::String start();

    /** The port bound by start(). */
    int getPort() const noexcept { return port; }

    /** Answers requests, several at once, until stop() is called. */
    void run();

    /** Makes run() return soon, ending stalled requests first. May be called from any thread. */
    void stop();

    static constexpr const char* catalogPath = "/hub/catalog.json";

private:
    Options options;
    CatalogSigner signer;
    CatalogState catalog;
    FaultSwitches faults;
    StandInFiles standIns;
    std::unique_ptr<httplib::Server> http;
    int port = 0;

    void serve (const httplib::Request& request, httplib::Response& response);
    void serveContent (const juce::String& path, bool shouldDropHalfway, httplib::Response& response);
    void control (const httplib::Request& request, httplib::Response& response);
    void publish (const juce::String& productId, const juce::String& version, httplib::Response& response);
    void standInPackage (const juce::String& productId, const juce::MemoryBlock& bytes, const juce::String& digest,
                         httplib::Response& response);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MakerServer)
};
