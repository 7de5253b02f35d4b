/*
 * Runs a real Hub against a local maker server and steers it over a loopback socket, for
 * end-to-end tests. The constructor prepares a test folder, starts the server, derives the default
 * catalog and shop addresses from it and then launches the Hub on a free port. Clicks, typing,
 * waits and state queries from a session go through command() to commandOn(), which opens one
 * connection per line. Success is read from the reply text, so a Hub that doesn't answer shows up
 * as an empty string.
 */
#include "e2e/HubSession.h"

#include "platform/HttpClient.h"

namespace
{
/** The X display the Hubs of this run use: the one the tests were given, or a virtual
    1920x1080x24 display with a window manager, started once and stopped at exit. */
class VirtualDisplay
{
public:
    static juce::String name()
    {
        // Built on the first call and shared by the sessions of this process, so a run that never
        // needs it starts no X server.
        static VirtualDisplay display;
        return display.displayName;
    }

private:
    VirtualDisplay()
    {
        displayName = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        // A given DISPLAY wins unless VORN_E2E_OWN_DISPLAY is set to something non-empty; in that
        // case the name read above is replaced below.
        if (displayName.isNotEmpty() && juce::SystemStats::getEnvironmentVariable ("VORN_E2E_OWN_DISPLAY", {}).isEmpty())
            return;

        const auto logs = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorn-hub-e2e-display");
        for (int number = 91; number < 140; ++number)
        {
            // Either a socket or a lock file marks the number as taken, so 91 with a leftover lock
            // moves on to 92.
            if (juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists()
                || juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists())
                continue;

            displayName = ":" + juce::String (number);
            server = std::make_unique<SpawnedProcess> (juce::StringArray { "/usr/bin/Xvfb", displayName, "-screen", "0", "1920x1080x24", "-nolisten", "tcp" },
                                                       logs.getChildFile ("xvfb.log"));
            const auto socket = juce::File ("/tmp/.X11-unix/X" + juce::String (number));
            // Up to 100 waits of 50 ms, about five seconds, cut short when the server exits;
            // without a socket the next number is tried.
            for (int i = 0; i < 100 && server->isRunning() && ! socket.exists(); ++i)
                juce::Thread::sleep (50);
            if (! socket.exists())
                continue;

            juce::StringPairArray environment;
            environment.set ("DISPLAY", displayName);
            windowManager = std::make_unique<SpawnedProcess> (juce::StringArray { "/usr/bin/openbox" }, logs.getChildFile ("openbox.log"), environment);
            juce::Thread::sleep (300);
            return;
        }
        // An empty name tells startHub that there is no display, and the session stays not ready.
        displayName = {};
    }

    juce::String displayName;
    // Members are destroyed in reverse order, so the window manager goes before the server it is
    // connected to.
    std::unique_ptr<SpawnedProcess> server, windowManager;
};

}

int HubSession::freePort()
{
    // Port 0 lets the system choose. The probe closes on return, which frees the number for the
    // Hub to listen on.
    juce::StreamingSocket probe;
    if (! probe.createListener (0, "127.0.0.1"))
        return 0;
    return probe.getBoundPort();
}

juce::File HubSession::hubProgram()
{
    return juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("VORN AUDIO Hub");
}

HubSession::HubSession (const Options& options)
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorn-hub-e2e", {}, false)),
      program (options.program != juce::File() ? options.program : hubProgram()),
      handsOver (options.handsOver),
      launchPrefix (options.launchPrefix),
      environment (options.environment),
      ownDisplay (options.display)
{
    folder.createDirectory();
    if (options.prepareTestFolder)
        options.prepareTestFolder (folder);
    // Must come after the folder is prepared and before the addresses below, which are asked of
    // the running server.
    makerServer = std::make_unique<MakerServerProcess> (options.site != juce::File() ? options.site : MakerServerProcess::demoSiteFolder(),
                                                        options.serverArguments);
    catalog = options.catalog.isNotEmpty() ? options.catalog : makerServer->catalogUrl();
    shop = options.shop.isNotEmpty() ? options.shop : makerServer->baseUrl() + "/shop-sim";
    startHub();
}

juce::StringArray HubSession::hubWords (const juce::File& hubFile, int hubPort) const
{
    return { hubFile.getFullPathName(),
             "--test-folders", folder.getFullPathName(),
             "--port", juce::String (hubPort),
             "--catalog", catalog,
             "--shop", shop,
             "--ai", makerServer->baseUrl() + "/ai" };
}

void HubSession::startHub()
{
    const auto display = ownDisplay.isNotEmpty() ? ownDisplay : VirtualDisplay::name();
    // Each start picks a new port, so a port read before restartHub no longer leads to this
    // session's Hub.
    port = freePort();
    ready = false;
    if (! makerServer->isRunning() || display.isEmpty() || port == 0)
        return;

    auto hubEnvironment = environment;
    // Set after copying the options' variables, so the session's display overrides a DISPLAY among
    // them.
    hubEnvironment.set ("DISPLAY", display);
    auto words = launchPrefix;
    words.addArray (hubWords (program, port));
    hub = std::make_unique<SpawnedProcess> (words, folder.getChildFile ("hub.log"), hubEnvironment);

    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    // With handsOver the started process may end before its successor answers, so its exit doesn't
    // stop the waiting; only the deadline does.
    while ((hub->isRunning() || handsOver) && juce::Time::getMillisecondCounter() < deadline)
    {
        if (command ("state", 5000).contains ("catalog:"))
        {
            ready = true;
            return;
        }
        juce::Thread::sleep (200);
    }
}

bool HubSession::waitForHubOn (int hubPort, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (commandOn (hubPort, "state", 5000).contains ("catalog:"))
            return true;
        juce::Thread::sleep (200);
    }
    return false;
}

bool HubSession::quitHubOn (int hubPort)
{
    // The reply isn't needed: a refused connection below is what proves that the Hub is gone.
    commandOn (hubPort, "quit", 5000);
    for (int i = 0; i < 100; ++i)
    {
        juce::StreamingSocket socket;
        if (! socket.connect ("127.0.0.1", hubPort, 200))
            return true;
        socket.close();
        juce::Thread::sleep (50);
    }
    return false;
}

juce::String HubSession::displayName()
{
    return VirtualDisplay::name();
}

bool HubSession::restartHub()
{
    stopHub();
    startHub();
    return ready;
}

void HubSession::stopHub()
{
    // The Hub a setup handed over to is no child of ours: only its port reaches it.
    if (handsOver && port != 0)
        quitHubOn (port);

    // Also reached with handsOver, for a started program that is still running after the quit
    // above.
    if (hub != nullptr && hub->isRunning())
    {
        command ("quit", 5000);
        for (int i = 0; i < 100 && hub->isRunning(); ++i)
            juce::Thread::sleep (50);
    }
    hub.reset();
}

HubSession::~HubSession()
{
    // The Hub goes first because it uses the server and keeps its log in the folder, which is
    // deleted last.
    stopHub();
    makerServer.reset();
    folder.deleteRecursively();
}

juce::String HubSession::signUp (const juce::String& email, bool tester)
{
    // The replies to the single steps are dropped; a step that fails shows in the reply to the
    // wait, which is kept before going back.
    command ("profile");
    command ("click New here? Create one @ profile");
    command ("type name Ann Example");
    command ("type email " + email);
    command ("type password " + password());
    command ("type tester " + (tester ? MakerServerProcess::testerCode() : juce::String()));
    command ("click Create account @ profile");
    const auto reply = command ("wait signed-in 30");
    command ("back");
    return reply;
}

juce::String HubSession::signIn (const juce::String& email, const juce::String& passwordToType, int seconds)
{
    command ("profile");
    command ("click I have an account @ profile");
    command ("type email " + email);
    command ("type password " + passwordToType);
    command ("click Sign in @ profile");
    // command() gives up after 70 seconds by default, so a longer wait would return before the Hub
    // replies.
    const auto reply = command ("wait signed-in " + juce::String (seconds));
    command ("back");
    return reply;
}

bool HubSession::settleCheckout (bool pay) const
{
    const auto address = command ("checkout");
    if (! address.startsWith ("http"))
        return false;

    Http::Request pageRequest;
    pageRequest.url = address;
    const auto page = Http::send (pageRequest);
    if (page.status != 200)
        return false;

    // The page's two forms: <form method="post" action="..."><input type="hidden" name="key" value="...">
    const auto html = page.body.toString();
    // The closing quote belongs to the search text, so only an attribute value ending in /pay or
    // /cancel matches.
    const auto choice = pay ? juce::String ("/pay\"") : juce::String ("/cancel\"");
    const auto formStart = html.indexOf (choice);
    if (formStart < 0)
        return false;
    // Takes the text between the quotes: in action="/a/pay" the match is at 10 and the opening
    // quote at 7, so characters 8 to 13 give /a/pay.
    const auto action = html.substring (html.substring (0, formStart).lastIndexOf ("\"") + 1, formStart + choice.length() - 1);
    // The first value after the action belongs to the same form; 7 is the length of value="
    // itself.
    const auto valueStart = html.indexOf (formStart, "value=\"") + 7;
    const auto key = html.substring (valueStart, html.indexOf (valueStart, "\""));

    Http::Request post;
    post.method = "POST";
    post.url = makerServer->baseUrl() + action;
    post.headers.add ("Content-Type: application/x-www-form-urlencoded");
    const auto form = "key=" + juce::URL::addEscapeChars (key, true);
    post.body.append (form.toRawUTF8(), form.getNumBytesAsUTF8());
    return Http::send (post).status == 200;
}

juce::String HubSession::command (const juce::String& line, int timeoutMs) const
{
    return commandOn (port, line, timeoutMs);
}

juce::String HubSession::commandOn (int hubPort, const juce::String& line, int timeoutMs)
{
    juce::StreamingSocket socket;
    if (hubPort == 0 || ! socket.connect ("127.0.0.1", hubPort, 2000))
        return {};

    const auto text = line + "\n";
    socket.write (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());

    // Bytes are gathered until the other side closes or time runs out, and decoded only then, so a
    // UTF-8 character split across two reads stays whole. On a timeout the part received so far is
    // returned.
    juce::MemoryOutputStream reply;
    char buffer[8192];
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        // Short waits of 200 ms let the loop check its deadline while the Hub is silent.
        const int readable = socket.waitUntilReady (true, 200);
        if (readable < 0)
            break;
        if (readable == 0)
            continue;
        const int read = socket.read (buffer, sizeof (buffer), false);
        if (read <= 0)
            break;
        reply.write (buffer, (size_t) read);
    }
    return reply.toUTF8().trimCharactersAtEnd ("\n");
}

juce::String HubSession::stateLine (const juce::String& name) const
{
    for (auto& line : juce::StringArray::fromLines (state()))
        if (line.startsWith (name + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return {};
}

juce::String HubSession::waitForDialog (int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        const auto dialog = stateLine ("dialog");
        // Checked after reading, so even a zero timeout looks once. An empty line, as from a Hub
        // that doesn't answer, counts as no dialog yet.
        if ((dialog.isNotEmpty() && dialog != "none") || juce::Time::getMillisecondCounter() > deadline)
            return dialog;
        juce::Thread::sleep (100);
    }
}

juce::String HubSession::hubLog() const
{
    return folder.getChildFile ("hub.log").loadFileAsString();
}

juce::String HubSession::report() const
{
    // The log comes from disk, so it is still there when the Hub has quit and the state part is
    // empty.
    return "\n--- state ---\n" + state() + "\n--- Hub log ---\n" + hubLog();
}
