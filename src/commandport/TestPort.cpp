/*
 * Answers text commands by looking their first word up in one table, whose row says on which
 * thread the work runs. Help is answered at once, window commands go through a time-limited call
 * to the message thread and on to `run`, and "wait" stays on the calling thread and makes a short
 * message-thread call for each look. Work that crosses threads carries a weak reference to the
 * port and turns it into a pointer only on the message thread, where the port is also destroyed.
 * That keeps the port alive for as long as a command is using it.
 */
#include "commandport/TestPort.h"

#include "commandport/MessageThreadCall.h"
#include "commandport/ScreenListing.h"
#include "commandport/ScreenScan.h"
#include "commandport/Screenshot.h"
#include "commandport/StateReport.h"
#include "commandport/WaitRequest.h"
#include "platform/OutsideText.h"

namespace
{
// Sent when the message thread gave no result within the limit; `closingReply` is for a call that
// did run but found the port gone.
const juce::String noAnswerReply = "error: the Hub didn't answer in time";
const juce::String closingReply = "error: the Hub is closing";

/** One look at the Hub for a wait: whether it holds, and the report to send with the answer. */
struct WaitLook
{
    // When this is set, the other two members hold nothing of use, so `waitFor` tests it before
    // them.
    bool isPortGone = false;
    bool holds = false;
    juce::String report;
};
}

TestPort::TestPort (CommandPortHost& hostToDrive, const juce::File& folderForShots)
    : host (hostToDrive), shotsFolder (folderForShots)
{
    // JUCE sets up the shared part of a weak reference when the first one is made, without a lock.
    // Making it here on the message thread means that other threads only copy it.
    JUCE_ASSERT_MESSAGE_THREAD
    self = this;
}

TestPort::~TestPort()
{
    // Commands still queued for the message thread find the port gone and do nothing.
    masterReference.clear();
    // After the clear, so a command that still arrives while the server is being taken down gets
    // `closingReply` instead of a port that is half destroyed.
    server.reset();
}

juce::String TestPort::start (int port)
{
    shotsFolder.createDirectory();

    // The handler holds only a weak reference: a connection may outlive this object.
    server = std::make_unique<CommandServer> ([weak = self] (const juce::String& line) { return answer (weak, line); });
    if (server->start (port))
        return {};

    // Dropping the server leaves the port as it was before the call, so `start` can be tried again
    // with another number.
    server.reset();
    return "Port " + juce::String (port) + " is taken";
}

juce::String TestPort::answer (const juce::String& line) const
{
    // The same path as a line from a connection, only without the server, so the reply is the
    // same.
    return answer (self, line);
}

juce::String TestPort::answer (const juce::WeakReference<TestPort>& port, const juce::String& line)
{
    // Parsing and lookup stay on the calling thread. Empty lines, unknown words and "help" are
    // therefore answered even when the message thread is busy.
    const auto command = PortCommand::parse (line);
    if (command.word.isEmpty())
        return helpText();

    const auto* known = find (command.word);
    if (known == nullptr)
        return unknownCommandReply (command.word);
    if (known->runs == Runs::asHelp)
        return helpText();
    // This work must not be queued as one message-thread call: it would block the very thread that
    // has to bring about the state it waits for.
    if (known->runs == Runs::onConnectionThread)
        return known->connectionWork (port, command);

    // Port and command are captured by value, so the lambda needs nothing from this stack frame
    // should it run after the time limit has passed.
    const auto reply = callOnMessageThread<juce::String> ([port, command] {
        if (auto* alive = port.get())
            return alive->run (command);
        return closingReply;
    },
                                                          messageThreadLimitMs);
    return reply.value_or (noAnswerReply);
}

juce::String TestPort::waitFor (const juce::WeakReference<TestPort>& port, const PortCommand& command)
{
    // Parsed once, and the deadline is fixed before the first look, so the time spent in the looks
    // counts towards the limit.
    const auto request = WaitRequest::fromCommand (command);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + request.seconds * 1000.0;

    for (;;)
    {
        // The test and the report are made in one message-thread call, so nothing else on that
        // thread can change the Hub between them.
        const auto look = callOnMessageThread<WaitLook> ([port, request]() -> WaitLook {
            auto* alive = port.get();
            if (alive == nullptr)
                return { true, false, {} };
            return { false, request.holdsFor (alive->host.getHubState()), alive->report() };
        },
                                                         messageThreadLimitMs);

        if (! look.has_value())
            return noAnswerReply;
        if (look->isPortGone)
            return closingReply;
        // Tested before the deadline, so a state that is reached by the last look still counts as
        // success. The loop also looks at least once: a condition that already holds is answered
        // without any sleep.
        if (look->holds)
            return request.doneReply (look->report);
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return request.timeoutReply (look->report);

        // Only the connection's thread sleeps; the message thread is free between looks.
        juce::Thread::sleep (waitPollMs);
    }
}

juce::String TestPort::run (const PortCommand& command)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto* known = find (command.word);
    // `run` is public and can be handed any command. "help" and "wait" have no `windowWork`, so
    // they are turned away here before the null pointer would be called.
    if (known == nullptr || known->runs != Runs::onMessageThread)
        return unknownCommandReply (command.word);
    return known->windowWork (*this, command);
}

bool TestPort::isKnown (const juce::String& word)
{
    return find (word) != nullptr;
}

const juce::String& TestPort::helpText()
{
    // Built on the first call and then shared, which is why a reference can be returned.
    static const juce::String text = [] {
        const auto heading = [] (const char* name) { return juce::String (name).paddedRight (' ', 10); };

        // Usages fill a line up to the help's width, then carry on in the next one, under the heading.
        std::vector<juce::StringArray> lines (1);
        for (const auto& command : commands())
        {
            // "help" itself has no usage and is left out.
            if (command.usage.isEmpty())
                continue;
            // The width counts the ten-column heading. With 115 characters already in the line, a
            // usage of 4 gives 10 + 115 + 3 + 4 = 132 and still fits; one of 5 starts a new line.
            const auto widened = heading ("") + lines.back().joinIntoString (" | ") + " | " + command.usage;
            // An empty line takes its first usage whatever the length, or an overlong one would
            // leave a blank line before it.
            if (! lines.back().isEmpty() && widened.length() > helpWidth)
                lines.emplace_back();
            lines.back().add (command.usage);
        }

        juce::String help;
        // Comparing addresses singles out the first line; the others get a blank heading of the
        // same width, so the usages line up.
        for (const auto& line : lines)
            help << heading (&line == &lines.front() ? "COMMANDS" : "") << line.joinIntoString (" | ") << "\n";
        return help << heading ("CONTEXT") << "a product id (marlow, studio), or header, toolbar, notice, page, profile\n"
                    << heading ("FIELDS") << "search, email, password, name, code";
    }();
    return text;
}

juce::String TestPort::unknownCommandReply (const juce::String& word)
{
    return "error: unknown command '" + word + "'\n" + helpText();
}

const std::vector<TestPort::Command>& TestPort::commands()
{
    // The static is initialised once, even if several threads arrive together, and is const
    // afterwards, so they can read it without a lock. Each row must fill the function pointer that
    // its `Runs` value calls for: the fourth member for the message thread, the fifth for the
    // connection's thread. The lambdas capture nothing, as they have to convert to plain function
    // pointers.
    static const std::vector<Command> table {
        { "help", {}, Runs::asHelp },
        { "state", "state", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand&) { return port.report(); } },
        { "list", "list", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand&) { return port.list(); } },
        { "click", "click WORDS [@ CONTEXT]", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.click (command.rest); } },
        { "open", "open PRODUCT", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.open (command.rest); } },
        { "profile", "profile", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand&) { return port.profile(); } },
        { "back", "back", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand&) { return port.key ("escape"); } },
        { "type", "type FIELD TEXT", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.type (command); } },
        { "key", "key escape|left|right", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.key (command.argument (1)); } },
        { "scroll", "scroll top|bottom|up|down|PIXELS", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.scroll (command.argument (1)); } },
        { "shot", "shot [NAME]", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.shot (PortCommand::unquote (command.rest)); } },
        { "checkout", "checkout", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand&) { return port.checkout(); } },
        { "window", "window WIDTH HEIGHT", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.window (command); } },
        { "enlarge", "enlarge PICTURE", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand& command) { return port.enlarge (command.argument (1)); } },
        { "wait", "wait idle|signed-in|purchase|installed PRODUCT|status WORDS [SECONDS]", Runs::onConnectionThread, nullptr, waitFor },
        { "quit", "quit", Runs::onMessageThread,
          [] (TestPort& port, const PortCommand&) { return port.quit(); } },
    };
    return table;
}

const TestPort::Command* TestPort::find (const juce::String& word)
{
    // The match is exact, so the word must already be in lower case. The pointer stays valid
    // because the table never changes.
    for (const auto& command : commands())
        if (command.word == word)
            return &command;
    return nullptr;
}

juce::String TestPort::report()
{
    auto& hub = host.getHubComponent();
    // The size is the controller's without the window's frame, the same measure that `window`
    // takes and reports.
    return StateReport::format (host.getHubState(), ScreenScan::titlesOf (ScreenScan::findDialogs (hub)), hub.getWidth(), hub.getHeight());
}

juce::String TestPort::list()
{
    const ScreenScan scan (host.getHubComponent());
    return ScreenListing::format (scan.getButtons(), scan.getFields());
}

juce::String TestPort::click (const juce::String& rest)
{
    const auto [words, context] = ScreenListing::splitClickTarget (rest);
    const ScreenScan scan (host.getHubComponent());
    // The index is valid for this scan only, so the choice, the click and the reply all use the
    // same one.
    const auto choice = ScreenListing::choose (scan.getButtons(), words, context);
    if (choice.index < 0)
        return choice.error;

    // The same path as a mouse click: the button flashes, toggles if it toggles, and calls
    // its listeners, from the message queue right after this reply.
    scan.getButtonComponent (choice.index)->triggerClick();
    // The click is only queued so far, so the reply describes the button as it was scanned, before
    // its listeners have acted.
    return ScreenListing::clickedReply (scan.getButtons()[(size_t) choice.index]);
}

juce::String TestPort::open (const juce::String& rest)
{
    // Kept in a local because `product` comes from it and is still read after `openProduct`, which
    // may change the Hub's own state.
    const auto state = host.getHubState();
    const auto* product = state.findProduct (PortCommand::unquote (rest));
    if (product == nullptr)
        return "error: no product " + rest;

    host.openProduct (product->id);
    return "opened " + product->id + "'s page";
}

juce::String TestPort::profile()
{
    host.openProfile();
    return "the profile is open";
}

juce::String TestPort::key (const juce::String& name)
{
    // Escape has no test of its own: it is what remains when no other name matches, and "back"
    // uses it too.
    const auto lowerName = name.toLowerCase();
    const auto keyCode = lowerName == "left"      ? juce::KeyPress::leftKey
                       : lowerName == "right"     ? juce::KeyPress::rightKey
                       : lowerName == "backspace" ? juce::KeyPress::backspaceKey
                                                  : juce::KeyPress::escapeKey;
    const auto used = host.handleKey (juce::KeyPress (keyCode));
    return "pressed " + name + (used ? "" : " (nothing happened)");
}

juce::String TestPort::type (const PortCommand& command)
{
    const auto field = command.argument (1).toLowerCase();
    // The text is cut out of the whole rest of the line instead of being put together from tokens,
    // which keeps the spaces inside it. For "email a b" the cut comes after five characters, and
    // trimming leaves "a b".
    const auto afterField = command.rest.indexOf (command.tokens[1]);
    const auto text = PortCommand::unquote (command.rest.substring (afterField + command.tokens[1].length()).trim());

    const ScreenScan scan (host.getHubComponent());
    const auto& fields = scan.getFields();
    // Other fields must start with the word, while these two may have it anywhere: "name" would
    // find a field called "first name".
    const auto mayContain = field == "name" || field == "code";

    // An empty word is a prefix of every name, so without the `isNotEmpty` test a bare "type"
    // would fill the first field. The first match in scan order wins.
    for (int index = 0; index < (int) fields.size() && field.isNotEmpty(); ++index)
    {
        const auto& name = fields[(size_t) index].name;
        if (! name.startsWith (field) && ! (mayContain && name.contains (field)))
            continue;

        auto* editor = scan.getFieldComponent (index);
        // Replaces the whole content and notifies the listeners, so the Hub reacts as it does to
        // typing.
        editor->setText (text, true);
        // JUCE expects a component to be showing when it grabs the focus, which isn't so for a
        // controller without a window.
        if (field == "search" && editor->isShowing())
            editor->grabKeyboardFocus();
        return "typed in " + name;
    }
    return "error: no " + field + " field on screen";
}

juce::String TestPort::scroll (const juce::String& where)
{
    // Only the first viewport on screen is scrolled, so the host's order decides between several.
    for (auto* viewport : host.getScrollableViewports())
    {
        if (! ScreenScan::isOnScreen (*viewport, host.getHubComponent()))
            continue;

        const auto* content = viewport->getViewedComponent();
        const auto contentHeight = content != nullptr ? content->getHeight() : 0;
        const auto top = PortCommand::scrollTop (where.toLowerCase(), viewport->getViewPositionY(), viewport->getViewHeight(), contentHeight);
        viewport->setViewPosition (viewport->getViewPositionX(), top);
        // The position is read back because the viewport keeps it within its content, so it can
        // differ from the one asked for.
        return "scrolled to " + juce::String (viewport->getViewPositionY()) + " of " + juce::String (contentHeight);
    }
    return "error: nothing scrolls here";
}

juce::String TestPort::shot (const juce::String& name)
{
    // Counted before anything is written, so a failed shot uses up its number too. The first shot
    // named "page" becomes "page-001.png".
    ++shotCounter;
    auto& hub = host.getHubComponent();
    shotsFolder.createDirectory();  // a script may have removed it since the start
    const auto picture = shotsFolder.getChildFile (Screenshot::fileName (name, shotCounter));

    juce::String error;
    const auto size = Screenshot::write (hub, picture, error);
    if (error.isNotEmpty())
        return error;

    auto reply = "shot " + picture.getFullPathName() + "  (" + juce::String (size.getWidth()) + " x " + juce::String (size.getHeight()) + ")";

    const ScreenScan scan (hub);
    // `getFirst` gives null when no dialog is open. With several open, only the first gets a
    // picture.
    if (auto* dialog = scan.getDialogs().getFirst())
    {
        const auto dialogPicture = Screenshot::dialogFileFor (picture);
        // `error` is still empty here, as the main picture's failure has returned above. A failure
        // now concerns the dialog alone and is added as a second line, while the main picture's
        // line stays.
        Screenshot::write (*dialog, dialogPicture, error);
        reply << "\n"
              << (error.isNotEmpty() ? error : "shot " + dialogPicture.getFullPathName() + "  (the dialog \"" + dialog->getName() + "\")");
    }
    return reply;
}

juce::String TestPort::checkout()
{
    const auto state = host.getHubState();
    // The address is handed out only while a purchase waits, so a script can't pick up one left
    // from an earlier purchase.
    if (! state.isPurchaseWaiting)
        return "error: no purchase is waiting for its checkout";
    return state.checkoutAddress;
}

juce::String TestPort::window (const PortCommand& command)
{
    auto& hub = host.getHubComponent();
    const auto wanted = PortCommand::windowSize (command.argument (1), command.argument (2));

    // The window's frame stays as it is; only the difference reaches the controller.
    auto& top = *hub.getTopLevelComponent();
    // For a controller of 1000 x 700 in a window of 1016 x 739, asking for 1200 x 800 sets the
    // window to 1216 x 839. Without a parent the controller is its own top level and simply gets
    // the wanted size.
    top.setSize (top.getWidth() + wanted.x - hub.getWidth(), top.getHeight() + wanted.y - hub.getHeight());
    return "the Hub is " + juce::String (hub.getWidth()) + " x " + juce::String (hub.getHeight());
}

juce::String TestPort::enlarge (const juce::String& picture)
{
    // Pictures count from 1 in the command and from 0 in the host: "3" asks for index 2. Anything
    // below 1 is taken as the first picture.
    const auto number = juce::jmax (1, OutsideText::intValue (picture));
    if (! host.enlargePicture (number - 1))
        return "error: no picture " + juce::String (number) + " to show here";
    return "picture " + juce::String (number) + " is open full size (key escape closes it)";
}

juce::String TestPort::quit()
{
    // Queued so that this call can return its reply before the shutdown begins. The lambda
    // captures nothing, so it doesn't matter whether the port still exists when it runs.
    juce::MessageManager::callAsync ([] {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    });
    return "quitting";
}
