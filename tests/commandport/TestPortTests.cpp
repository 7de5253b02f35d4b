/*
 * Exercises the text command port against a fake Hub, first by handing it lines directly and then
 * over real loopback connections. The fixture's ask() runs a command on the test's own thread,
 * which is also the message thread, and the tests compare the reply with what the fake Hub
 * recorded or holds in its plain state members. Effects that arrive through the message queue show
 * only after pumpMessages(). In the socket tests a client runs on its own thread while
 * whilePumping() keeps messages moving, because a test thread that merely blocked on the answer
 * would leave the port's work undone.
 */
#include "commandport/TestPort.h"

#include "support/Desktop.h"
#include "support/TempFolder.h"
#include "views/look/ScriptContext.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
// GoogleTest prints a std::string as text, and shows a failed comparison of several lines as a
// diff, which suits the long replies.
std::string str (const juce::String& text) { return text.toStdString(); }

/** A card stand-in: names its product as the context of the buttons inside it. */
struct FakeCard final : juce::Component
{
    explicit FakeCard (const juce::String& id)
    {
        // The id set here is what lets a command tell two identical INSTALL buttons apart, as in
        // "click install @ ostra".
        ScriptContext::set (*this, id);
        addAndMakeVisible (install);
        install.setBounds (10, 10, 80, 24);
    }
    juce::TextButton install { "INSTALL" };
};

/** A small Hub: header and toolbar buttons, a scrolled grid of two cards, a notice strip and
    the search and sign-in fields, with the controller's state kept in plain members. */
struct FakeHub final : juce::Component, CommandPortHost
{
    FakeHub()
    {
        // hiddenPage is left out of this list on purpose: with no parent it is never on screen,
        // though getScrollableViewports() still offers it.
        for (auto* child : std::initializer_list<juce::Component*> { &signIn, &refresh, &installAll, &updateAll, &grid, &notice, &search, &email, &password, &testerCode })
            addAndMakeVisible (child);
        signIn.setBounds (800, 20, 80, 30);
        refresh.setBounds (10, 80, 90, 30);
        installAll.setBounds (110, 80, 120, 30);
        updateAll.setBounds (240, 80, 120, 30);
        // The one disabled button. Its tooltip is the reason a refused click gives in brackets.
        updateAll.setEnabled (false);
        updateAll.setTooltip ("Everything is current");

        grid.setBounds (0, 120, 900, 200);
        grid.setViewedComponent (&cards, false);
        cards.setSize (880, 1000);
        cards.addAndMakeVisible (ostra);
        cards.addAndMakeVisible (marlow);
        ostra.setBounds (0, 0, 400, 100);
        marlow.setBounds (0, 600, 400, 100);
        // The view is 200 high, so it covers 500 to 700 of the cards: marlow's card at 600 is in
        // sight, ostra's at 0 to 100 is not.
        grid.setViewPosition (0, 500);  // ostra's card is scrolled out of sight

        ScriptContext::set (notice, "notice");
        notice.addAndMakeVisible (openCheckout);
        notice.setBounds (0, 500, 900, 40);
        openCheckout.setBounds (700, 5, 150, 30);

        search.setName ("search");
        email.setName ("email");
        password.setName ("password");
        // This is the field whose text the list reply must replace with "(hidden)".
        password.setPasswordCharacter ((juce::juce_wchar) 0x2022);
        // A name of two words, so that "code" can match inside it without standing at the
        // beginning.
        testerCode.setName ("tester code");
        search.setBounds (400, 80, 200, 30);
        email.setBounds (10, 400, 200, 30);
        password.setBounds (220, 400, 200, 30);
        testerCode.setBounds (430, 400, 200, 30);

        installAll.onClick = [this] { ++installAllClicks; };
        state.statusText = "2 products";
        // Ids and display names differ, so the tests can tell a lookup by name from one by id.
        state.products = { { "marlow", "Marlow Keys", false, {} }, { "ostra", "Ostra", false, {} } };

        setSize (900, 600);
        setVisible (true);
    }

    juce::Component& getHubComponent() override { return *this; }
    HubState getHubState() override { return state; }

    // The viewport that isn't showing comes first, so a port that simply took the first entry
    // would fail the scroll tests.
    juce::Array<juce::Viewport*> getScrollableViewports() override { return { &hiddenPage, &grid }; }

    // Records each key, but reports only escape with a page open as used. It leaves pageProductId
    // as it is, so the page still counts as open after "back".
    bool handleKey (const juce::KeyPress& key) override
    {
        keys.add (key);
        return key == juce::KeyPress::escapeKey && state.pageProductId.isNotEmpty();
    }

    void openProduct (const juce::String& productId) override { state.pageProductId = productId; }
    void openProfile() override { state.isProfileShown = true; }
    // Keeps the index it was given, counted from zero, even when no page is open and the answer is
    // false.
    bool enlargePicture (int pictureIndex) override
    {
        enlargedPicture = pictureIndex;
        return state.pageProductId.isNotEmpty();
    }

    // Tests change this directly and without a lock, which works because they do so on the thread
    // that serves as the message thread.
    HubState state;
    juce::Array<juce::KeyPress> keys;
    int installAllClicks = 0;
    // -1 means no picture has been asked for; 0 is already a real picture.
    int enlargedPicture = -1;

    juce::TextButton signIn { "Sign in" }, refresh { "REFRESH" }, installAll { "INSTALL ALL" }, updateAll { "UPDATE ALL" };
    juce::Viewport grid, hiddenPage;  // the page's viewport is never shown
    juce::Component cards;
    FakeCard ostra { "ostra" }, marlow { "marlow" };
    juce::Component notice;
    juce::TextButton openCheckout { "Open the checkout" };
    juce::TextEditor search, email, password, testerCode;
};

void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Waits for a client thread's answer while the test's thread serves as the message thread. */
juce::String whilePumping (std::future<juce::String> answer)
{
    // The limit of 20 seconds has to stay above the longest wait a test expects, which is the ten
    // seconds or so before a silent client gets its help.
    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;
    while (answer.wait_for (std::chrono::milliseconds (0)) != std::future_status::ready && juce::Time::getMillisecondCounter() < giveUp)
        pumpMessages (10);
    // The future is checked again because the loop also ends on the time limit, and get() would
    // then block without pumping. As the future comes from std::async, its destructor still waits
    // for the client thread to end.
    return answer.wait_for (std::chrono::milliseconds (0)) == std::future_status::ready ? answer.get() : "(no answer)";
}

/** A client on its own thread: sends the pieces with pauses between them, then reads until
    the server closes (or closes at once without reading). */
std::future<juce::String> sendInPieces (int port, std::vector<std::string> pieces, int pauseMs = 0, bool closesWithoutReading = false)
{
    // Everything is captured by copy, since the caller's arguments are gone while the thread still
    // runs. The async policy makes sure it is a thread of its own; a deferred task would never
    // become ready under whilePumping().
    return std::async (std::launch::async, [=] {
        juce::StreamingSocket socket;
        if (! socket.connect ("127.0.0.1", port, 2000))
            return juce::String ("(no connection)");

        for (size_t index = 0; index < pieces.size(); ++index)
        {
            // The pause falls between pieces only, so a single piece goes out at once whatever
            // pauseMs is.
            if (index > 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (pauseMs));
            socket.write (pieces[index].data(), (int) pieces[index].size());
        }
        if (closesWithoutReading)
        {
            socket.close();
            return juce::String();
        }

        juce::MemoryBlock reply;
        char buffer[4096];
        // Ends when the server closes, which makes read() return 0 or less, or after 15 seconds
        // with nothing to read. What came before that is still returned.
        while (socket.waitUntilReady (true, 15000) == 1)
        {
            // The last argument tells read() not to wait for a full buffer, so a short reply is
            // taken as soon as it is there.
            const auto count = socket.read (buffer, (int) sizeof (buffer), false);
            if (count <= 0)
                break;
            reply.append (buffer, (size_t) count);
        }
        return reply.toString();
    });
}

// Asking for port 0 makes the system choose an unused one. The probe closes on return, which
// leaves the number free for the caller to bind.
int freePort()
{
    juce::StreamingSocket probe;
    probe.createListener (0, "127.0.0.1");
    return probe.getBoundPort();
}

// The order of the members matters: the port is built from the hub and a path in the folder, so it
// must come after both, and it is then destroyed before them.
class TestPortTest : public ::testing::Test
{
protected:
    TempFolder folder;
    FakeHub hub;
    TestPort port { hub, folder / "shots" };

    // Goes round the socket and the client thread, so a command's reply is there on return without
    // any pumping.
    juce::String ask (const juce::String& line) { return port.answer (line); }
};
}

TEST (TestPortCommands, KnowsItsWordsAndAnswersOthersWithTheHelp)
{
    // "LIST" is among them because parse() must bring the word to lower case before it is looked
    // up.
    for (auto word : { "state", "LIST", "click", "open", "profile", "back", "key", "type", "scroll", "shot",
                       "checkout", "window", "enlarge", "wait", "quit", "help" })
        EXPECT_TRUE (TestPort::isKnown (PortCommand::parse (word).word)) << word;

    // Near misses: a beginning of a known word, a word still in its quotes, one with a control
    // character after it, and nothing at all. None may be taken for the command it resembles.
    for (auto line : { "stat", "rm -rf /", "\"state\"", "state\x01", "" })
        EXPECT_FALSE (TestPort::isKnown (PortCommand::parse (line).word)) << line;

    EXPECT_EQ (TestPort::unknownCommandReply ("frobnicate"), "error: unknown command 'frobnicate'\n" + TestPort::helpText());
    EXPECT_TRUE (TestPort::helpText().startsWith ("COMMANDS  state | list | click WORDS [@ CONTEXT]"));
    EXPECT_TRUE (TestPort::helpText().endsWith ("FIELDS    search, email, password, name, code"));
    EXPECT_EQ (TestPort::helpText().indexOf ("\r"), -1);
}

TEST (TestPortCommands, HelpKeepsItsExactText)
{
    EXPECT_EQ (str (TestPort::helpText()),
               "COMMANDS  state | list | click WORDS [@ CONTEXT] | open PRODUCT | profile | back | type FIELD TEXT | key escape|left|right\n"
               "          scroll top|bottom|up|down|PIXELS | shot [NAME] | checkout | window WIDTH HEIGHT | enlarge PICTURE\n"
               "          wait idle|signed-in|purchase|installed PRODUCT|status WORDS [SECONDS] | quit\n"
               "CONTEXT   a product id (marlow, studio), or header, toolbar, notice, page, profile\n"
               "FIELDS    search, email, password, name, code");
}

TEST_F (TestPortTest, ClicksButtonsByLabelAndContext)
{
    // The words match the label whatever their case, and the reply writes the label "INSTALL ALL"
    // as "Install all".
    EXPECT_EQ (ask ("click Install all"), "clicked \"Install all\" @ toolbar");
    pumpMessages();
    EXPECT_EQ (hub.installAllClicks, 1) << "the click reaches the button like a mouse click";

    // A context narrows the search and also the suggestions: only the header's one button is
    // offered. The asked words are repeated as they were typed.
    EXPECT_EQ (ask ("click INSTALL ALL @ header"), "error: no button \"INSTALL ALL\" @ header. Shown: Sign in");
    EXPECT_EQ (ask ("click update all"), "error: \"Update all\" is disabled (Everything is current)");
    EXPECT_EQ (ask ("click install"), "clicked \"Install\" @ marlow") << "the card in sight wins";
    // Naming the context reaches ostra's button although its card is scrolled out of sight.
    EXPECT_EQ (ask ("click install @ OSTRA"), "clicked \"Install\" @ ostra");
    EXPECT_EQ (ask ("click open the checkout"), "clicked \"Open the checkout\" @ notice");

    hub.installAll.setVisible (false);
    // Without a context the suggestions cover the whole Hub. "Install" stands there once although
    // two cards have it, and the disabled "Update all" is included.
    EXPECT_TRUE (ask ("click install all").startsWith ("error: no button \"install all\". Shown: Sign in, Refresh, Update all, Install, Open the checkout"));
    pumpMessages();
    EXPECT_EQ (hub.installAllClicks, 1);
}

TEST_F (TestPortTest, ListsWhatIsOnScreen)
{
    hub.search.setText ("keys");
    hub.password.setText ("secret");
    hub.email.setVisible (false);

    // Groups come in alphabetical order, fields in the order the Hub added them. The scrolled-out
    // ostra card is still listed, while the invisible email field is left out.
    EXPECT_EQ (str (ask ("list")),
               "header: [Sign in]\n"
               "marlow: [Install]\n"
               "notice: [Open the checkout]\n"
               "ostra: [Install]\n"
               "toolbar: [Refresh]  [Install all]  [Update all] (disabled)\n"
               "field search: \"keys\"\n"
               "field password: \"(hidden)\"\n"
               "field tester code: \"\"");
}

TEST_F (TestPortTest, TypesIntoFieldsByName)
{
    int searchChanges = 0;
    hub.search.onTextChange = [&] { ++searchChanges; };

    // The spaces around the text and its quotes are dropped, but the space inside the quotes
    // stays.
    EXPECT_EQ (ask ("type search   \"marlow keys\"  "), "typed in search");
    EXPECT_EQ (hub.search.getText(), "marlow keys");
    pumpMessages();
    // One change for the whole text, not one for each of its eleven characters.
    EXPECT_EQ (searchChanges, 1) << "listeners hear of it as if typed";

    EXPECT_EQ (ask ("type EMAIL ann@example.com"), "typed in email");
    EXPECT_EQ (hub.email.getText(), "ann@example.com");
    EXPECT_EQ (ask ("type code ABC-123"), "typed in tester code") << "code may stand anywhere in the name";
    EXPECT_EQ (hub.testerCode.getText(), "ABC-123");
    // Only the first word picks the field. "email" belongs to the text here, though it names a
    // field too.
    EXPECT_EQ (ask ("type pass email word"), "typed in password") << "the name need only begin with FIELD";
    EXPECT_EQ (hub.password.getText(), "email word");

    hub.email.setVisible (false);
    EXPECT_EQ (ask ("type email b@example.com"), "error: no email field on screen");
    // "ster" does occur in "tester code", so this shows that matching inside a name isn't open to
    // other words.
    EXPECT_EQ (ask ("type ster x"), "error: no ster field on screen") << "only name and code match inside";
    // The two spaces in the reply are where the absent field name would stand.
    EXPECT_EQ (ask ("type"), "error: no  field on screen");
}

TEST_F (TestPortTest, KeysScrollingAndTheControllersActions)
{
    // No page is open yet, so handleKey() answers false and the reply adds "(nothing happened)".
    EXPECT_EQ (ask ("key enter"), "pressed enter (nothing happened)");
    EXPECT_EQ (hub.keys.getLast(), juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (ask ("key left"), "pressed left (nothing happened)");
    EXPECT_EQ (hub.keys.getLast(), juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (ask ("key backspace"), "pressed backspace (nothing happened)");
    EXPECT_EQ (hub.keys.getLast(), juce::KeyPress (juce::KeyPress::backspaceKey));

    EXPECT_EQ (ask ("open nothing"), "error: no product nothing");
    // The product is found by its display name in any case, but the reply and the state use its
    // id.
    EXPECT_EQ (ask ("open \"MARLOW KEYS\""), "opened marlow's page");
    EXPECT_EQ (hub.state.pageProductId, "marlow");
    // The page opened above makes handleKey() accept escape, so the suffix is gone. The fake keeps
    // the page open, which the enlarge commands below depend on.
    EXPECT_EQ (ask ("back"), "pressed escape");
    // Commands count pictures from 1 and the controller from 0, so picture 3 arrives as index 2.
    // Numbers below 1 are raised to 1: -5 becomes picture 1, index 0.
    EXPECT_EQ (ask ("enlarge 3"), "picture 3 is open full size (key escape closes it)");
    EXPECT_EQ (hub.enlargedPicture, 2);
    EXPECT_EQ (ask ("enlarge -5"), "picture 1 is open full size (key escape closes it)");
    EXPECT_EQ (hub.enlargedPicture, 0);
    EXPECT_EQ (ask ("profile"), "the profile is open");
    EXPECT_TRUE (hub.state.isProfileShown);

    // The grid shows 200 of 1000 pixels and starts at 500.
    EXPECT_EQ (ask ("scroll down"), "scrolled to 650 of 1000");
    // A step is 150, three quarters of the 200 in view, so down and up cancel out: 500, 650, 500.
    EXPECT_EQ (ask ("scroll up"), "scrolled to 500 of 1000");
    // The bottom is the last position that still fills the view: 1000 - 200 = 800.
    EXPECT_EQ (ask ("scroll bottom"), "scrolled to 800 of 1000");
    // A number is a position, not a distance: moving by -20 from 800 would give 780, while
    // position -20 is held at 0.
    EXPECT_EQ (ask ("scroll -20"), "scrolled to 0 of 1000");
    hub.grid.setVisible (false);
    EXPECT_EQ (ask ("scroll top"), "error: nothing scrolls here");

    EXPECT_EQ (ask ("checkout"), "error: no purchase is waiting for its checkout");
    hub.state.isPurchaseWaiting = true;
    hub.state.checkoutAddress = "http://127.0.0.1:1/checkout/9";
    EXPECT_EQ (ask ("checkout"), "http://127.0.0.1:1/checkout/9");

    // A size below the minimum is raised to it, and the reply gives the size that resulted, not
    // the one asked for.
    EXPECT_EQ (ask ("window 100 100"), "the Hub is 820 x 560");
    EXPECT_EQ (ask ("window 1300 900"), "the Hub is 1300 x 900");
    EXPECT_EQ (ask ("quit"), "quitting") << "without an application object nothing quits";
}

TEST_F (TestPortTest, StateAndShotsShowTheDialog)
{
    const auto state = ask ("state");
    // The line breaks in the text pin whole lines and their order. It stops before the plugin
    // folder's path, which depends on the computer.
    EXPECT_TRUE (state.contains ("\ninstalled: 0 of 2\nwindow: 900 x 600\npage says: (no page open)\ninstall for: everyone on this computer (plugins go to ")) << state;
    EXPECT_TRUE (state.endsWith (")\njust me: none\nkept: none")) << state;

    const auto first = ask ("shot");
    EXPECT_TRUE (first.endsWith ("hub-001.png  (900 x 600)")) << first;
    EXPECT_TRUE (ask ("shot").endsWith ("hub-002.png  (900 x 600)"));
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder / "shots/hub-001.png").getBounds(), juce::Rectangle<int> (900, 600));

    // An alert window puts itself on the desktop when it is made.
    if (! canShowDialogs())
        GTEST_SKIP() << "the dialog part needs a display with a window manager (Xvfb and openbox)";

    // A local, so it is destroyed before the fixture's hub, which becomes its parent further down.
    juce::AlertWindow dialog ("Remove Marlow Keys?", "It goes from the plugin folder.", juce::MessageBoxIconType::QuestionIcon);
    dialog.addButton ("Remove", 1);
    dialog.addButton ("Cancel", 0);
    // A width of 400 against the Hub's 900 lets the picture's size prove below that it shows the
    // dialog alone.
    dialog.setBounds (200, 150, 400, 200);
    dialog.setVisible (true);
    EXPECT_TRUE (ask ("state").contains ("\ndialog: Remove Marlow Keys? (shot shows it)\n")) << "found on the desktop";

    // The Hub's dialogs sit inside the controller, as the framework places an alert with an owner.
    hub.addAndMakeVisible (dialog);

    // The name loses what a file name can't hold; the number goes on across the run.
    const auto legalPicture = folder / "shots/before the dialog-003.png";
    // Number 003 follows the two shots above, though this one has a name of its own. Both pictures
    // of the one command share it.
    const auto legalDialogPicture = folder / "shots/before the dialog-003-dialog.png";
    EXPECT_EQ (ask ("shot \"before: the dialog\""), "shot " + legalPicture.getFullPathName() + "  (900 x 600)\nshot "
                                                        + legalDialogPicture.getFullPathName() + "  (the dialog \"Remove Marlow Keys?\")");

    EXPECT_EQ (juce::ImageFileFormat::loadFrom (legalDialogPicture).getWidth(), 400);

    EXPECT_TRUE (ask ("state").contains ("\ndialog: Remove Marlow Keys? (shot shows it)\n"));
    EXPECT_TRUE (ask ("list").startsWith ("dialog: [Remove]  [Cancel]\nheader: [Sign in]\n")) << "dialog buttons are listed once, under dialog";
    EXPECT_EQ (ask ("click cancel"), "clicked \"Cancel\" @ dialog");
}

TEST_F (TestPortTest, AnswersHelpAndUnknownWithoutTheMessageThread)
{
    // An empty line gets the plain help, with no error line before it, although isKnown() doesn't
    // count it as a command.
    EXPECT_EQ (ask (""), TestPort::helpText());
    EXPECT_EQ (ask ("HELP me"), TestPort::helpText());
    EXPECT_EQ (ask ("Dance now"), "error: unknown command 'dance'\n" + TestPort::helpText());
}

TEST_F (TestPortTest, ServesOneLinePerConnectionOnLoopback)
{
    const auto number = freePort();
    // An empty text means the port is listening; otherwise start() returns the reason, as the
    // second port shows.
    ASSERT_EQ (port.start (number), "");
    EXPECT_TRUE ((folder / "shots").isDirectory());

    TestPort second { hub, folder / "other" };
    EXPECT_EQ (second.start (number), "Port " + juce::String (number) + " is taken");

    // Taken directly as the yardstick: the socket must give the same text plus one closing line
    // break.
    const auto state = port.answer ("state");

    // A line in three pieces is read as one.
    EXPECT_EQ (whilePumping (sendInPieces (number, { "st", "at", "e\n" }, 150)), state + "\n");

    // Only the first line of a connection counts; the rest is dropped with it.
    EXPECT_EQ (whilePumping (sendInPieces (number, { "  open ostra \r\nstate\n" })), "opened ostra's page\n");
    // The open command really changed the state, so it is put back before the next checks.
    hub.state.pageProductId.clear();

    // A line past the size limit is cut there, and the reply still arrives whole.
    const auto reply = whilePumping (sendInPieces (number, { std::string (70000, 'x') + "\n" }));
    // The number of x's in the reply shows exactly how many of the 70000 bytes were kept.
    EXPECT_EQ (reply, TestPort::unknownCommandReply (juce::String::repeatedString ("x", CommandServer::maxLineBytes)) + "\n");

    // A client that goes away mid-line is dropped quietly and the port serves on.
    whilePumping (sendInPieces (number, { "sta" }, 0, true));
    EXPECT_EQ (whilePumping (sendInPieces (number, { "list\n" })), port.answer ("list") + "\n");

    // A client that connects and says nothing gets the help once the port stops waiting.
    juce::StreamingSocket halfClosed;
    ASSERT_TRUE (halfClosed.connect ("127.0.0.1", number, 2000));
    // Reading happens on another thread so that this one can go on pumping. Capturing by reference
    // works because whilePumping() doesn't return before that thread has ended.
    EXPECT_EQ (whilePumping (std::async (std::launch::async, [&] {
                   std::this_thread::sleep_for (std::chrono::milliseconds (300));
                   juce::MemoryBlock received;
                   char buffer[1024];
                   // 12 seconds outlasts the port's patience of about ten, and together with the
                   // pause of 300 ms stays below the 20 seconds of whilePumping().
                   while (halfClosed.waitUntilReady (true, 12000) == 1)
                   {
                       const auto count = halfClosed.read (buffer, (int) sizeof (buffer), false);
                       if (count <= 0)
                           break;
                       received.append (buffer, (size_t) count);
                   }
                   return received.toString();
               })),
               TestPort::helpText() + "\n")
        << "a silent client gets the help after about ten seconds";

    // Gives messages still in the queue some 400 ms to run before the port and the hub are
    // destroyed.
    for (int check = 0; check < 40; ++check)
        pumpMessages (10);
}

TEST_F (TestPortTest, WaitsPollUntilTheStateHolds)
{
    const auto number = freePort();
    ASSERT_EQ (port.start (number), "");

    hub.state.isJobWorking = true;
    // Started without waiting for the answer, because this thread must first pump with the job
    // working and then end the job itself. The limit of 5 seconds leaves ample room for those 600
    // ms.
    auto answer = sendInPieces (number, { "wait idle 5\n" });
    const auto started = juce::Time::getMillisecondCounter();
    while (juce::Time::getMillisecondCounter() - started < 600)
        pumpMessages (10);
    hub.state.isJobWorking = false;
    const auto done = whilePumping (std::move (answer));
    EXPECT_TRUE (done.startsWith ("done waiting (idle)\nview: the store (every product)\n")) << done;
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 600u);

    // No job is working now, so this shows that a waiting purchase alone also keeps the Hub from
    // being idle.
    hub.state.isPurchaseWaiting = true;
    const auto before = juce::Time::getMillisecondCounter();
    const auto late = whilePumping (sendInPieces (number, { "wait idle 1\n" }));
    // The number goes through juce::String so that it is written as JUCE writes it. A wait that
    // fails still reports the state after its first line.
    EXPECT_TRUE (late.startsWith ("error: still waiting for idle after " + juce::String (1.0) + " s\nview: ")) << late;
    // Accepts 400 to 1600 ms, which leaves room for the polling steps and a busy computer.
    EXPECT_NEAR ((double) (juce::Time::getMillisecondCounter() - before), 1000.0, 600.0);

    // With no words to look for, the wait is over at once, even though the purchase is still
    // waiting.
    EXPECT_TRUE (whilePumping (sendInPieces (number, { "wait status\n" })).startsWith ("done waiting (status)\n"));
}
