#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

/** Starts the maker server on a free loopback port for one test, stops it in the destructor.
    The server's shop takes testerCode() as its tester code. */
class MakerServerProcess
{
public:
    /** Waits up to 10 s for "listening on". `extraArguments` go to the server after its own. */
    explicit MakerServerProcess (juce::File siteRoot = demoSiteFolder(), const juce::StringArray& extraArguments = {});
    ~MakerServerProcess();

    bool isRunning() const;
    juce::String baseUrl() const;     // "http://127.0.0.1:PORT"
    juce::String catalogUrl() const;  // baseUrl() + "/hub/catalog.json"

    /** POSTs a JSON body to /control/<request>; true on status 200. */
    bool control (const juce::String& request, const juce::var& body = {});
    /** The same, returning the server's JSON answer; nothing when it refused the request. */
    std::optional<juce::var> controlReply (const juce::String& request, const juce::var& body = {});

    static juce::File demoSiteFolder();    // <build>/demo-site
    static juce::File developerCatalog();  // <build>/_hub/catalog.json
    static juce::File devKeyFile();        // the development private key

    /** The tester code the server is started with (a value for tests only): a sign-up that
        gives it makes a test account. */
    static juce::String testerCode();

private:
    pid_t pid = -1;
    int outputPipe = -1;
    int port = 0;
    mutable bool hasExited = false;

    void stop();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MakerServerProcess)
};
