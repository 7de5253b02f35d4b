#pragma once

#include "CatalogSigner.h"
#include "CatalogState.h"
#include "FaultSwitches.h"
#include "ServedCounts.h"
#include "ShopService.h"
#include "StandInFiles.h"

#include <memory>

namespace httplib
{
class Server;
struct Request;
struct Response;
}

/** The maker's web server for the demo and the tests: the catalog and its signature (held in
    memory and signed by the server), every file under the site's root (pictures, packages),
    the shop and the AI service (ShopService), and the control requests through which tests
    switch faults on, publish new versions and steer the shop. */
class MakerServer final
{
public:
    struct Options
    {
        juce::File root;        // the site: <root>/hub/catalog.json and what it refers to
        juce::File signingKey;  // PEM private key the catalog is signed with
        juce::String host { "127.0.0.1" };
        int port = 0;             // 0 picks a free port
        juce::String testerCode;  // a sign-up that gives it makes a test account; empty: none does
        juce::File hubProgram;    // the Hub program a "hub-release" packs; none: that request is refused
        juce::File tlsCertificate, tlsKey;  // PEM files: with both, the server speaks https only

        bool speaksHttps() const { return tlsCertificate != juce::File() && tlsKey != juce::File(); }
        juce::String scheme() const { return speaksHttps() ? "https" : "http"; }
    };

    explicit MakerServer (const Options& options);
    ~MakerServer();

    /** Reads and signs the catalog and binds the port. Returns an error text, empty on success. */
    [[nodiscard]] juce::String start();

    /** The port bound by start(). */
    int getPort() const noexcept { return port; }

    /** Answers requests, several at once, until stop() is called. */
    void run();

    /** Makes run() return soon, ending stalled and slow requests first. May be called from any thread. */
    void stop();

    static constexpr const char* catalogPath = "/hub/catalog.json";

    /** Where the shop keeps its packages, under the root. The plain file serving never hands
        out anything inside it. */
    static constexpr const char* shopFolder = "shop-sim";

    /** How one reply's body goes out: whole, cut short, paced, and where its bytes are counted. */
    struct Delivery
    {
        bool shouldDropHalfway = false;
        juce::int64 cutAfter = -1;  // the body bytes sent before closing; -1: all of them
        juce::int64 shortRange = -1;  // the most bytes a range answer holds (and says it holds); -1: all it asks for
        int bytesPerSecond = 0;     // 0: as fast as the connection takes them
        bool ignoresRanges = false;  // answered whole whatever range is asked for
        std::shared_ptr<ServedCounts::Tally> tally;
    };

private:
    static std::unique_ptr<httplib::Server> makeHttpServer (const Options& options);

    Options options;
    CatalogSigner signer;
    CatalogState catalog;
    FaultSwitches faults;
    StandInFiles standIns;
    ServedCounts served;
    std::unique_ptr<ShopService> shop;  // made once the port is known, for the checkout addresses
    std::unique_ptr<httplib::Server> http;
    int port = 0;

    void serve (const httplib::Request& request, httplib::Response& response);
    void serveShop (const httplib::Request& request, httplib::Response& response);
    /** Answers a request whose path has a status or redirect switch, and waits out a stall.
        True when the request has been answered. */
    bool answerFault (const juce::String& path, const Fault& fault, httplib::Response& response);
    Delivery deliveryFor (const juce::String& path, const Fault& fault, std::shared_ptr<ServedCounts::Tally> tally) const;
    void serveContent (const juce::String& path, const httplib::Request& request, const Delivery& delivery,
                       httplib::Response& response);
    void control (const httplib::Request& request, httplib::Response& response);
    void publish (const juce::String& productId, const juce::String& version, httplib::Response& response);
    void releaseHub (const juce::String& version, const juce::MemoryBlock& givenPackage, httplib::Response& response);
    void standInPackage (const juce::String& productId, const juce::MemoryBlock& bytes, const juce::String& digest,
                         httplib::Response& response);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MakerServer)
};
