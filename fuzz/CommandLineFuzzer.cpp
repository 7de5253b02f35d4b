// The Hub's command line through its tokenizer and every option the start-up reads: the
// mode, the job file of the apply mode, the folders, addresses and port, the words the
// Studio is started with and the ones a replacing Hub starts with.

#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "platform/OutsideText.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::File testFolder ("/tmp/vorn-hub-test");
    // The framework hands the application its command line as text.
    const auto commandLine = OutsideText::fromUtf8 (data, size);

    const auto tokens = CommandLine::tokenize (commandLine);
    for (const auto& token : tokens)
        if (token.isEmpty())
            __builtin_trap();  // separators never make a token of their own

    (void) CommandLine::modeOf (tokens);
    (void) CommandLine::applyJobPath (tokens);
    for (const auto* option : { "--test-folders", "--ai", "--catalog", "--shop", "--snapshot" })
        (void) CommandLine::optionValue (tokens, option);

    if (CommandLine::portOf (tokens) < 0)
        __builtin_trap();

    (void) StartUp::studioLaunchWords (tokens, testFolder);
    (void) StartUp::updatedArguments (tokens, true);
    return 0;
}
