/*
 * Turns a control request's name and JSON body into a ControlRequest value, changing nothing in
 * the server. parse reads the body, hands the names of faults to parseFault and treats the others
 * in one chain of branches. Fields are filled in before they are checked, so a request with an
 * error may hold values out of range. The caller must therefore look at error before it uses the
 * rest.
 */
#include "ControlRequest.h"

namespace
{
// The action keeps its default here, which is Action::reset: acting on it without looking at error
// would reset the server's state.
ControlRequest failed (const juce::String& error)
{
    ControlRequest request;
    request.error = error;
    return request;
}

// A missing "path" reads as empty text and fails the same check. The result tells callers whether
// to go on with checks of their own, which would otherwise overwrite this error.
bool readPath (const juce::var& body, ControlRequest& request)
{
    request.path = body.getProperty ("path", {}).toString();
    if (request.path.startsWithChar ('/'))
        return true;
    request.error = "\"path\" must be a path beginning with \"/\"";
    return false;
}

// The last branch takes "redirect" as the one name left over. A name added to the list in parse
// without a branch here would be read as a redirect too.
ControlRequest parseFault (const juce::String& name, const juce::var& body)
{
    ControlRequest request;
    request.action = ControlRequest::Action::setFault;
    if (! readPath (body, request))
        return request;

    auto& fault = request.fault;
    if (name == "status")
    {
        fault.kind = Fault::Kind::status;
        // A missing status becomes 0, which the range check below refuses, so it needs no check of
        // its own.
        fault.status = (int) body.getProperty ("status", 0);
        if (fault.status < 100 || fault.status > 599)
            request.error = "\"status\" must be an HTTP status from 100 to 599";
    }
    else if (name == "stall")
    {
        fault.kind = Fault::Kind::stall;
        // Left out, the stall gets the longest time, 60 seconds. FaultSwitches::waitWhileStalled
        // clamps to the same constant.
        fault.seconds = (int) body.getProperty ("seconds", FaultSwitches::longestStallSeconds);
        if (fault.seconds < 1 || fault.seconds > FaultSwitches::longestStallSeconds)
            request.error = "\"seconds\" must be from 1 to " + juce::String (FaultSwitches::longestStallSeconds);
    }
    else if (name == "drop")
    {
        fault.kind = Fault::Kind::drop;
    }
    else if (name == "cut" || name == "short")
    {
        fault.kind = name == "cut" ? Fault::Kind::cut : Fault::Kind::shortRange;
        // The unconverted values are kept because the casts hide mistakes: a missing "bytes" would
        // become 0, which is a valid cut, and 1.5 would become 1. The type checks below look at
        // these instead.
        const auto bytes = body.getProperty ("bytes", {});
        const auto times = body.getProperty ("times", 1);
        fault.bytes = (juce::int64) bytes;
        fault.times = (int) times;
        // Both integer types are accepted because a count above 2147483647 doesn't fit the 32-bit
        // one. A cut may send 0 bytes, but a short range has to hold at least 1.
        if (! (bytes.isInt() || bytes.isInt64()) || fault.bytes < 0)
            request.error = "\"bytes\" must be how many bytes of the body to send, 0 or more";
        else if (fault.kind == Fault::Kind::shortRange && fault.bytes < 1)
            request.error = "\"bytes\" must be how many bytes of the range to send, 1 or more";
        else if (! times.isInt() || fault.times < 1 || fault.times > 1000)
            request.error = "\"times\" must be from 1 to 1000";
    }
    else if (body.hasProperty ("hops"))
    {
        // The presence of "hops" alone picks the chain, so a "to" in the same body is ignored.
        fault.kind = Fault::Kind::redirectChain;
        fault.hops = (int) body.getProperty ("hops", 0);
        if (fault.hops < 1 || fault.hops > 50)
            request.error = "\"hops\" must be from 1 to 50";
    }
    else
    {
        fault.kind = Fault::Kind::redirect;
        fault.target = body.getProperty ("to", {}).toString();
        // The target is where a 302 points, and a line break would end the header line that names
        // it.
        if (fault.target.isEmpty() || fault.target.containsAnyOf ("\r\n"))
            request.error = "\"to\" must name where to redirect, or \"hops\" how many redirects to chain";
    }
    return request;
}
}

ControlRequest ControlRequest::parse (const juce::String& name, const juce::String& bodyText)
{
    // An empty body leaves this void. Reading a property of a void var gives the default, so
    // "reset" works without a body, while other requests fail their own checks.
    juce::var body;
    if (bodyText.trim().isNotEmpty() && juce::JSON::parse (bodyText, body).failed())
        return failed ("The body isn't JSON");

    if (name == "status" || name == "stall" || name == "drop" || name == "cut" || name == "short" || name == "redirect")
        return parseFault (name, body);

    ControlRequest request;
    if (name == "reset")
    {
        request.action = Action::reset;
    }
    else if (name == "clear")
    {
        request.action = Action::clearFault;
        // The result can be dropped: a bad path has already set the error, and nothing else is
        // left to check.
        readPath (body, request);
    }
    else if (name == "slow")
    {
        request.action = Action::setSpeedLimit;
        const auto rate = body.getProperty ("bytesPerSecond", {});
        request.bytesPerSecond = (int) rate;
        // The path is read first, so its error stands and the rate isn't looked at. A missing rate
        // is void, not an int, and is refused.
        if (readPath (body, request) && (! rate.isInt() || request.bytesPerSecond < 1))
            request.error = "\"bytesPerSecond\" must be a whole number of at least 1";
    }
    else if (name == "whole")
    {
        request.action = Action::ignoreRanges;
        readPath (body, request);
    }
    else if (name == "served")
    {
        request.action = Action::reportServed;
        // A trailing "*" marks a prefix pattern in the fault tables; this report takes a single
        // path.
        if (readPath (body, request) && request.path.endsWithChar ('*'))
            request.error = "\"path\" must be one exact path";
    }
    else if (name == "catalog")
    {
        request.action = Action::replaceCatalog;
        if (body.hasProperty ("base64"))
        {
            // The stream writes into the request's own block and trims it to the bytes written
            // when it is destroyed, so it must go out of scope before the request is returned.
            // "base64" wins when "text" is given as well.
            juce::MemoryOutputStream bytes (request.catalogBytes, false);
            if (! juce::Base64::convertFromBase64 (bytes, body.getProperty ("base64", {}).toString()))
                request.error = "\"base64\" isn't Base64";
        }
        else if (body.hasProperty ("text"))
        {
            const auto text = body.getProperty ("text", {}).toString();
            // The byte count leaves out the terminating null, so the block holds just the text's
            // UTF-8. An empty text is accepted and gives an empty catalog.
            request.catalogBytes.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        else
        {
            request.error = "Give the stand-in catalog as \"text\" or \"base64\"";
        }
    }
    else if (name == "signature")
    {
        request.action = Action::setSignatureMode;
        const auto mode = body.getProperty ("mode", {}).toString();
        if (mode == "standard")
            request.signatureMode = CatalogState::SignatureMode::standard;
        else if (mode == "forged")
            request.signatureMode = CatalogState::SignatureMode::forged;
        else if (mode == "urlsafe")
            request.signatureMode = CatalogState::SignatureMode::urlSafe;
        else if (mode == "newline")
            request.signatureMode = CatalogState::SignatureMode::trailingNewline;
        else
            request.error = "\"mode\" must be \"standard\", \"forged\", \"urlsafe\" or \"newline\"";
    }
    else if (name == "dates")
    {
        request.action = Action::setDates;
        const auto undated = body.getProperty ("undated", false);
        request.dates.undated = (bool) undated;
        request.dates.issued = body.getProperty ("issued", {}).toString();
        request.dates.expires = body.getProperty ("expires", {}).toString();
        // Empty passes, as it stands for the default date. "2026-12-01T00:00:00Z" has exactly 20
        // characters, so a bare date with its 10 is refused before parsing. The parser returns
        // time 0 for text it can't read, hence the comparison with 0.
        const auto isTime = [] (const juce::String& text) {
            return text.isEmpty() || (text.length() >= 20 && juce::Time::fromISO8601 (text).toMilliseconds() > 0);
        };
        if (! undated.isBool())
            request.error = "\"undated\" must be true or false";
        else if (! isTime (request.dates.issued) || ! isTime (request.dates.expires))
            request.error = "\"issued\" and \"expires\" must be UTC times such as \"2026-12-01T00:00:00Z\"";
    }
    else if (name == "replay")
    {
        request.action = Action::replayCatalog;
        const auto back = body.getProperty ("back", 1);
        // Without "back" the replay goes one version back. Whether the server has signed that many
        // is for CatalogState::replayEarlier to tell.
        request.back = (int) back;
        if (! back.isInt() || request.back < 1)
            request.error = "\"back\" must be a whole number of at least 1";
    }
    else if (name == "publish")
    {
        request.action = Action::publish;
        request.productId = body.getProperty ("id", {}).toString();
        request.version = body.getProperty ("version", {}).toString();
        if (request.productId.isEmpty() || request.version.isEmpty())
            request.error = "Publishing needs \"id\" and \"version\"";
    }
    else if (name == "hub-release")
    {
        request.action = Action::releaseHub;
        request.version = body.getProperty ("version", {}).toString();
        // The package is optional here: without "base64" the block stays empty and the request
        // still stands.
        juce::MemoryOutputStream bytes (request.packageBytes, false);
        if (request.version.isEmpty())
            request.error = "A Hub release needs \"version\"";
        else if (body.hasProperty ("base64") && ! juce::Base64::convertFromBase64 (bytes, body.getProperty ("base64", {}).toString()))
            request.error = "\"base64\" isn't Base64";
    }
    else if (name == "package")
    {
        request.action = Action::standInPackage;
        request.productId = body.getProperty ("id", {}).toString();
        // Lower case first, so that digits in either case pass the check below and are stored in
        // one form.
        request.packageDigest = body.getProperty ("sha256", {}).toString().toLowerCase();
        juce::MemoryOutputStream bytes (request.packageBytes, false);
        if (request.productId.isEmpty() || ! body.hasProperty ("base64"))
            request.error = "A stand-in package needs \"id\" and \"base64\"";
        else if (! juce::Base64::convertFromBase64 (bytes, body.getProperty ("base64", {}).toString()))
            request.error = "\"base64\" isn't Base64";
        else if (request.packageDigest.isNotEmpty()
                 && (request.packageDigest.length() != 64 || ! request.packageDigest.containsOnly ("0123456789abcdef")))
            request.error = "\"sha256\" must be 64 hexadecimal digits";
    }
    else if (name == "token-lifetime")
    {
        request.action = Action::setTokenLifetime;
        // There is no default: a missing value is void and fails isInt, though its cast gives 0,
        // which is a valid lifetime.
        const auto seconds = body.getProperty ("seconds", {});
        request.seconds = (int) seconds;
        if (! seconds.isInt() || request.seconds < 0 || request.seconds > 86400)
            request.error = "\"seconds\" must be a whole number from 0 to 86400";
    }
    else if (name == "revoke" || name == "tester")
    {
        // Both names share the reading of the account. "tester" defaults to true, so naming just
        // the email makes the account a tester. Its type is checked for a revoke as well.
        request.action = name == "revoke" ? Action::revokeRefresh : Action::setTester;
        request.email = body.getProperty ("email", {}).toString();
        request.flag = (bool) body.getProperty ("tester", true);
        if (request.email.isEmpty())
            request.error = "Name the account by its \"email\"";
        else if (! body.getProperty ("tester", true).isBool())
            request.error = "\"tester\" must be true or false";
    }
    else if (name == "shop")
    {
        request.action = Action::setOpenToAll;
        // Without a default, a body that leaves this out is refused instead of closing the shop by
        // accident.
        const auto openToAll = body.getProperty ("openToAll", {});
        request.flag = (bool) openToAll;
        if (! openToAll.isBool())
            request.error = "\"openToAll\" must be true or false";
    }
    else if (name == "order")
    {
        request.action = Action::settleOrder;
        request.orderId = body.getProperty ("id", {}).toString();
        const auto status = body.getProperty ("status", {}).toString();
        // Any status but "Completed" gives false, a misspelt one too; the check below keeps that
        // from passing as a cancellation.
        request.flag = status == "Completed";
        if (request.orderId.isEmpty() || (status != "Completed" && status != "Cancelled"))
            request.error = "Settling an order needs its \"id\" and a \"status\" of \"Completed\" or \"Cancelled\"";
    }
    else
    {
        // Lets the caller tell an unknown name from a known request with a bad body, since both
        // set error.
        request.isKnown = false;
        request.error = "No control request \"" + name + "\"";
    }
    return request;
}
