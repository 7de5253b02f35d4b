/*
 * Starts chromedriver on a free loopback port, opens one browser session through it and sends each
 * action as an HTTP request via call(). The session id is the shared state: the constructor fills
 * it last, the paths of later requests contain it, and it stays empty if any step of the start
 * fails. call() returns a void value for failure and something else for success, and the public
 * methods rest on that difference.
 */
#include "support/RealBrowser.h"

#include "platform/HttpClient.h"
#include "support/JsonObject.h"

namespace
{
const juce::File chromium ("/usr/bin/chromium");
const juce::File chromedriver ("/usr/bin/chromedriver");

// Binding to port 0 makes the system pick a port; the probe closes on return, which frees the
// number for chromedriver.
int freeLoopbackPort()
{
    juce::StreamingSocket probe;
    return probe.createListener (0, "127.0.0.1") ? probe.getBoundPort() : 0;
}
}

bool RealBrowser::isInstalled()
{
    return chromium.existsAsFile() && chromedriver.existsAsFile();
}

RealBrowser::RealBrowser()
    : profile (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorn-hub-browser", {}, false))
{
    port = freeLoopbackPort();
    if (! isInstalled() || port == 0 || ! profile.createDirectory())
        return;

    driver = std::make_unique<SpawnedProcess> (juce::StringArray { chromedriver.getFullPathName(), "--port=" + juce::String (port) },
                                               profile.getChildFile ("chromedriver.log"));

    // The flags keep a browser on a closed test machine from reaching out on its own.
    juce::Array<juce::var> arguments;
    for (const auto* flag : { "--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync" })
        arguments.add (flag);
    arguments.add ("--user-data-dir=" + profile.getChildFile ("chromium").getFullPathName());

    const auto options = jsonObject ({ { "binary", chromium.getFullPathName() }, { "args", arguments } });
    const auto capabilities = jsonObject ({ { "alwaysMatch", jsonObject ({ { "goog:chromeOptions", options } }) } });

    // chromedriver needs a moment before it listens. Until then call() gives a void value, whose
    // "sessionId" reads as an empty string, so the loop pauses 100 ms and tries again, up to 50
    // times.
    for (int attempt = 0; attempt < 50 && sessionId.isEmpty(); ++attempt)
    {
        sessionId = call ("POST", "/session", jsonObject ({ { "capabilities", capabilities } }))["sessionId"].toString();
        if (sessionId.isEmpty())
            juce::Thread::sleep (100);
    }
}

// The order matters: the session ends while chromedriver can still close the browser, then the
// driver stops, and the profile goes last because it holds the browser's data and the driver's
// log.
RealBrowser::~RealBrowser()
{
    if (sessionId.isNotEmpty())
        call ("DELETE", "/session/" + sessionId);
    driver.reset();
    profile.deleteRecursively();
}

bool RealBrowser::open (const juce::String& url)
{
    // The reply to a page load carries a null value, which call() turns into an empty object, so
    // isObject() means success.
    return call ("POST", "/session/" + sessionId + "/url", jsonObject ({ { "url", url } })).isObject();
}

bool RealBrowser::click (const juce::String& cssSelector)
{
    const auto found = call ("POST", "/session/" + sessionId + "/element",
                             jsonObject ({ { "using", "css selector" }, { "value", cssSelector } }));
    // A found element is an object with one member, named by the WebDriver standard.
    const auto* element = found.getDynamicObject();
    if (element == nullptr || element->getProperties().size() != 1)
        return false;

    // The single member's value is the element's id, so its name needn't be known here.
    const auto elementId = element->getProperties().getValueAt (0).toString();
    // An empty object is sent as "{}", whereas a void body would send no JSON at all.
    return call ("POST", "/session/" + sessionId + "/element/" + elementId + "/click", jsonObject ({})).isObject();
}

// A failed call gives an empty string, the same as a page without text.
juce::String RealBrowser::pageText()
{
    return call ("POST", "/session/" + sessionId + "/execute/sync",
                 jsonObject ({ { "script", "return document.body.innerText;" }, { "args", juce::Array<juce::var>() } }))
        .toString();
}

juce::var RealBrowser::call (const juce::String& method, const juce::String& path, const juce::var& body)
{
    Http::Request request;
    request.method = method;
    request.url = "http://127.0.0.1:" + juce::String (port) + path;
    request.connectTimeoutMs = 2000;
    // Opening a page is answered after it has loaded, so a long silence is normal here.
    request.noProgressTimeoutMs = 60000;
    if (! body.isVoid())
    {
        const auto text = juce::JSON::toString (body, true);
        request.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        request.headers.add ("Content-Type: application/json");
    }

    const auto response = Http::send (request);
    if (response.status < 200 || response.status > 299)
        return {};
    // WebDriver wraps its results in a "value" member; callers get what is inside it.
    const auto reply = juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (response.body.getData()), (int) response.body.getSize()));
    const auto value = reply["value"];
    // A call whose value is null still succeeded: say so with an empty object.
    return value.isVoid() ? juce::var (new juce::DynamicObject()) : value;
}
