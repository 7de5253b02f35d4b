#pragma once

#include "support/MakerServerProcess.h"
#include "support/SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** One end-to-end session, as a user has it: a virtual display with a window manager
    (unless the tests run on a real one), the maker server with the demo content on a free
    loopback port, and the real Hub in test mode pointed at it, driven only through its
    command port. Everything is torn down at the end. */
class HubSession
{
public:
    /** What a session may change about the Hub's start. */
    struct Options
    {
        /** Runs before the Hub starts, with the (empty) test folder: to put things on the
            "disk" the Hub then finds, as a user's computer would have them. */
        std::function<void (const juce::File& testFolder)> prepareTestFolder;

        /** Where the Hub loads its catalog from; empty means the maker server's signed one. */
        juce::String catalog;

        /** The shop's address; empty means the maker server's test shop. */
        juce::String shop;

        /** The program to start; empty means the built Hub (hubProgram). */
        juce::File program;

        /** True when the program hands over to another Hub and quits, as a setup file
            starts the installed copy: the session then waits for whichever Hub answers on
            its port, and on quitting until nothing answers there any more. */
        bool handsOver = false;

        /** Words the Hub's command line starts with, such as a command that runs it in a
            mount namespace of the test's own. */
        juce::StringArray launchPrefix;

        /** Environment variables the Hub gets besides DISPLAY. */
        juce::StringPairArray environment;

        /** The X display the Hub shows on; empty means the session's virtual display. */
        juce::String display;

        /** The site the maker server serves (empty: the demo site) and what else it is
            started with. */
        juce::File site;
        juce::StringArray serverArguments;
    };

    HubSession() : HubSession (Options()) {}
    explicit HubSession (const Options& options);
    ~HubSession();

    /** True once the Hub answers on its command port. */
    bool isReady() const noexcept { return ready; }

    /** True while the Hub process this session started runs (a Hub it handed over to
        runs on its own). */
    bool isStartedHubRunning() const { return hub != nullptr && hub->isRunning(); }

    /** Quits the Hub and starts it again on the same test folder, as a user closing and
        reopening it would. True once it answers again. */
    bool restartHub();

    /** Sends one command line and returns the reply without its final line feed. */
    juce::String command (const juce::String& line, int timeoutMs = 70000) const;

    /** The Hub's state report, for assertions and for failure messages. */
    juce::String state() const { return command ("state"); }

    /** The value of one line of the state report ("status", "catalog", "installed", ...). */
    juce::String stateLine (const juce::String& name) const;

    /** Waits for a dialog to open (they open a moment after the click that asks for them)
        and returns the state report's dialog line: its titles, or "none" after the time. */
    juce::String waitForDialog (int timeoutMs = 5000) const;

    /** Makes an account through the profile page's form (a test account with the server's
        tester code when `tester`), waits until the Hub shows it signed in with its credits
        and goes back to the store. The wait's reply, "done waiting ..." on success. */
    juce::String signUp (const juce::String& email, bool tester = false);

    /** Signs in through the form, as signUp does, waiting up to `seconds`. */
    juce::String signIn (const juce::String& email, const juce::String& password, int seconds = 30);

    /** The password signUp gives every account. */
    static juce::String password() { return "a long password"; }

    /** Presses Pay (or Cancel) on the open purchase's checkout page the way a browser's
        form does: reads the page and posts the button's form. True when the shop took it. */
    bool settleCheckout (bool pay = true) const;

    int getPort() const noexcept { return port; }
    /** The X display the Hub shows its window on. */
    static juce::String displayName();
    MakerServerProcess& server() noexcept { return *makerServer; }
    const juce::File& testFolder() const noexcept { return folder; }

    /** The Hub's own output (JUCE's messages), for failure messages. */
    juce::String hubLog() const;

    /** The state report and the Hub's log, set off for a failure message. */
    juce::String report() const;

    /** The built Hub program the sessions start. */
    static juce::File hubProgram();

    /** The words that start `program` as a Hub of this session (its test folder, catalog,
        shop and AI service) with its command port on `hubPort`. */
    juce::StringArray hubWords (const juce::File& program, int hubPort) const;

    /** A loopback port nobody listens on; 0 when none could be found. */
    static int freePort();

    /** Sends one command line to the Hub on `hubPort`; the reply without its final line
        feed, empty when nothing answered. */
    static juce::String commandOn (int hubPort, const juce::String& line, int timeoutMs = 70000);

    /** Waits up to `timeoutMs` for a Hub with its catalog loaded to answer on `hubPort`. */
    static bool waitForHubOn (int hubPort, int timeoutMs = 60000);

    /** Asks the Hub on `hubPort` to quit and waits up to five seconds until nothing
        answers there. True when it is gone. */
    static bool quitHubOn (int hubPort);

private:
    juce::File folder;
    juce::String catalog, shop;
    juce::File program;
    bool handsOver = false;
    juce::StringArray launchPrefix;
    juce::StringPairArray environment;
    juce::String ownDisplay;  // empty: the virtual display of the run
    std::unique_ptr<MakerServerProcess> makerServer;
    std::unique_ptr<SpawnedProcess> hub;
    int port = 0;
    bool ready = false;

    void startHub();
    void stopHub();

    JUCE_DECLARE_NON_COPYABLE (HubSession)
};
