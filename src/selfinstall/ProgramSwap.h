#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Puts a new copy of a program in the place of the old one so that the place never holds
    no program or half of one: the whole copy is written beside the old program, flushed to
    the disk and made executable, and only then renamed over it in one step. A program that
    is running goes on running from its old file. The Hub's setup and its self-update both
    replace the Hub this way. */
namespace ProgramSwap
{
enum class Outcome
{
    replaced,    // the new program is in place
    notCopied,   // no whole copy could be put in place; the old program is as it was
    notSetAside  // the rename failed, and the old program could not be moved out of the way either
};

/** The name an old program is set aside under when the rename over it fails: its file
    name + ".old", in its folder. The next start of the Hub removes it. */
juce::File setAsideFileFor (const juce::File& program);

/** Replaces `target` with a copy of `newProgram` (mode 0755). `isCopyUsable`, when given,
    sees the finished copy before it goes live; refusing it abandons the swap. When the
    rename over `target` fails, the old program is set aside instead (an earlier set-aside
    copy goes first) and the copy takes the free place; if that fails too, the old program
    is moved back. No partial copy is ever left behind. */
Outcome replaceProgram (const juce::File& newProgram, const juce::File& target,
                        const std::function<bool (const juce::File& copy)>& isCopyUsable = {});
}
