/*
 * Starts `unshare` with a sleeping program as the holder of a new mount namespace, then reaches
 * into that namespace by the holder's pid. The constructor either leaves a live holder or a reason
 * in whyUnavailable. The mount calls go through run(), which puts the nsenter words of prefix()
 * before the command, while inside() takes the way through /proc instead.
 */
#include "support/PrivateMounts.h"

#include "support/Commands.h"

#include <unistd.h>

namespace
{
// Looks in fixed system folders, whatever PATH says; an empty File means the tool is missing.
juce::File findTool (const juce::String& name)
{
    for (auto folder : { "/usr/bin", "/bin", "/usr/sbin", "/sbin" })
        if (const auto file = juce::File (folder).getChildFile (name); file.existsAsFile())
            return file;
    return {};
}
}

PrivateMounts::PrivateMounts()
{
    if (geteuid() != 0)
    {
        whyUnavailable = "mount namespaces need root";
        return;
    }
    for (auto tool : { "unshare", "nsenter", "mount", "sleep" })
    {
        if (findTool (tool) == juce::File())
        {
            whyUnavailable = juce::String ("no ") + tool + " on this machine";
            return;
        }
    }

    // Private propagation: nothing mounted inside reaches the machine's own mount table.
    holder = std::make_unique<SpawnedProcess> (juce::StringArray { findTool ("unshare").getFullPathName(), "--mount",
                                                                   "--propagation", "private", "--",
                                                                   findTool ("sleep").getFullPathName(), "3600" },
                                               juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                   .getChildFile ("vorn-private-mounts.log"));

    // The holder is ready once its namespace differs from ours.
    const auto ownNamespace = juce::File ("/proc/self/ns/mnt").getLinkedTarget().getFileName();
    // Until unshare has done its work, the child still shows our own namespace link, and a command
    // sent in then would mount on the machine itself. The wait is about 2 s at most: 100 rounds of
    // 20 ms.
    for (int i = 0; i < 100; ++i)
    {
        if (! holder->isRunning())
            break;
        const auto theirs = juce::File ("/proc/" + juce::String (holder->getPid()) + "/ns/mnt").getLinkedTarget().getFileName();
        if (theirs.isNotEmpty() && theirs != ownNamespace)
            return;
        juce::Thread::sleep (20);
    }
    // A null holder is the mark of "no namespace" that the other methods check.
    holder.reset();
    whyUnavailable = "unshare could not make a mount namespace here";
}

PrivateMounts::~PrivateMounts() = default;

juce::StringArray PrivateMounts::prefix() const
{
    if (holder == nullptr)
        return {};
    return { findTool ("nsenter").getFullPathName(), "--target", juce::String (holder->getPid()), "--mount", "--" };
}

int PrivateMounts::run (const juce::StringArray& arguments, juce::String* output, int timeoutMs) const
{
    // Without this check the empty prefix would let the command run in the machine's own
    // namespace.
    if (holder == nullptr)
        return -1;
    auto words = prefix();
    words.addArray (arguments);
    return runCommand (words, output, timeoutMs);
}

bool PrivateMounts::mountEmpty (const juce::File& folder, juce::int64 bytes, int mode)
{
    // The mode must be written in octal: 0755 with 1048576 bytes gives "size=1048576,mode=755".
    const auto options = "size=" + juce::String (bytes) + ",mode=" + juce::String::formatted ("%o", mode);
    return run ({ findTool ("mount").getFullPathName(), "-t", "tmpfs", "-o", options, "tmpfs", folder.getFullPathName() }) == 0;
}

bool PrivateMounts::bindOver (const juce::File& source, const juce::File& target)
{
    return run ({ findTool ("mount").getFullPathName(), "--bind", source.getFullPathName(), target.getFullPathName() }) == 0;
}

juce::File PrivateMounts::inside (const juce::File& path) const
{
    if (holder == nullptr)
        return path;
    // The path is absolute and brings its own slash: /opt/app under holder 4321 becomes
    // /proc/4321/root/opt/app.
    return juce::File ("/proc/" + juce::String (holder->getPid()) + "/root" + path.getFullPathName());
}
