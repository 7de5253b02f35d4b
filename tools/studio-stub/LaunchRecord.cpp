/*
 * Turns argv and the environment into a record and writes it out as JSON. fromCommandLine copies
 * the arguments first, because optionValue then searches that copy for the options.
 * writeToOutFolder stores what toJson builds under the --out folder. A missing option is no error:
 * it leaves an empty text or 0.
 */
#include "LaunchRecord.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
bool isQuote (juce::juce_wchar character) { return character == '"' || character == '\''; }

/** The value after option. A value that opens a quote runs on, across arguments that a
    plain split on spaces may have cut it into, until the quote closes. */
juce::String optionValue (const juce::StringArray& arguments, const juce::String& option)
{
    // The first occurrence counts, and an option that comes last has no value to return.
    const auto index = arguments.indexOf (option);
    if (index < 0 || index + 1 >= arguments.size())
        return {};

    auto value = arguments[index + 1];
    if (value.isEmpty() || ! isQuote (value[0]))
        return value;

    const auto quote = value[0];
    // The pieces "/tmp/my and dir" join with a space to "/tmp/my dir", quotes included. The length
    // test keeps a lone opening quote from passing as its own closing one. If no quote closes, the
    // value takes in every remaining argument.
    for (int next = index + 2; (value.length() < 2 || value.getLastCharacter() != quote) && next < arguments.size(); ++next)
        value << " " << arguments[next];

    value = value.substring (1);
    return value.getLastCharacter() == quote ? value.dropLastCharacters (1) : value;
}
}

LaunchRecord LaunchRecord::fromCommandLine (int argc, const char* const* argv)
{
    LaunchRecord record;
    record.pid = (int) getpid();
    for (int index = 0; index < argc; ++index)
        record.arguments.add (juce::String::fromUTF8 (argv[index]));

    record.port = optionValue (record.arguments, "--port").getIntValue();
    record.outFolder = optionValue (record.arguments, "--out");
    if (const auto* aiUrl = std::getenv ("VORN_AI_URL"))
        record.aiUrl = juce::String::fromUTF8 (aiUrl);
    return record;
}

juce::var LaunchRecord::toJson() const
{
    juce::Array<juce::var> argv;
    for (const auto& argument : arguments)
        argv.add (argument);

    // The returned var shares ownership of this object by reference count, so it isn't deleted by
    // hand.
    auto* json = new juce::DynamicObject();
    json->setProperty ("pid", pid);
    json->setProperty ("argv", argv);
    json->setProperty ("port", port);
    json->setProperty ("out", outFolder);
    json->setProperty ("aiUrl", aiUrl);
    return juce::var (json);
}

juce::String LaunchRecord::writeToOutFolder() const
{
    if (outFolder.isEmpty())
        return {};

    // A relative --out is taken from the working directory, an absolute one as it stands.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (outFolder);
    if (! folder.createDirectory())
        return "Couldn't create " + folder.getFullPathName();

    // Written aside and moved into place, so a reader never sees half a file.
    const auto target = folder.getChildFile ("launch.json");
    const auto partial = folder.getChildFile ("launch.json.partial");
    if (! partial.replaceWithText (juce::JSON::toString (toJson()) + "\n", false, false, "\n") || ! partial.moveFileTo (target))
        return "Couldn't write " + target.getFullPathName();
    return {};
}
