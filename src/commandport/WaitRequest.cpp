/*
 * Reads a "wait" line into a kind, an argument and a time limit, tests them against a snapshot of
 * the Hub and words the outcome. It does no waiting itself: the caller repeats `holdsFor` and
 * keeps the time.
 */
#include "commandport/WaitRequest.h"

#include "platform/OutsideText.h"

WaitRequest WaitRequest::fromCommand (const PortCommand& command)
{
    WaitRequest request;
    const auto& tokens = command.tokens;

    const auto lastNumber = tokens.size() > 1 ? OutsideText::doubleValue (PortCommand::unquote (tokens[tokens.size() - 1])) : 0.0;
    // A last token that is no positive number means 60 seconds; 0.2 becomes 1 and 900 becomes 600.
    request.seconds = juce::jlimit (1.0, 600.0, lastNumber > 0.0 ? lastNumber : 60.0);

    request.kind = command.argument (1).toLowerCase();

    // With exactly three tokens a number in third place is the time, not the argument.
    const auto thirdIsTime = tokens.size() == 3 && OutsideText::doubleValue (command.argument (2)) != 0.0;
    // "wait idle 5" leaves the argument empty, while "wait installed marlow 90" has four tokens
    // and keeps "marlow".
    if (tokens.size() >= 3 && ! thirdIsTime)
        request.argument = command.argument (2);
    return request;
}

bool WaitRequest::holdsFor (const HubState& state) const
{
    if (kind == "idle")
        return ! state.isJobWorking && ! state.isPurchaseWaiting;
    if (kind == "signed-in")
        return state.accountEmail.isNotEmpty() && state.areCreditsKnown;
    if (kind == "purchase")
        return ! state.isPurchaseWaiting;
    if (kind == "installed")
    {
        const auto* product = state.findProduct (argument);
        // A job still running may be changing this product, so it has to end first.
        return product != nullptr && product->isInstalled && ! state.isJobWorking;
    }
    if (kind == "status")
        return state.statusText.containsIgnoreCase (argument);
    return true;
}

juce::String WaitRequest::doneReply (const juce::String& report) const
{
    return "done waiting (" + kind + ")\n" + report;
}

juce::String WaitRequest::timeoutReply (const juce::String& report) const
{
    return "error: still waiting for " + kind + " after " + juce::String (seconds) + " s\n" + report;
}
