#pragma once

#include "support/SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A mount namespace of the tests' own, kept alive by a sleeping holder process: file
    systems mounted in it are seen only by the programs run inside it, and all of them go
    when the holder ends, even after a crash. Needs root (unshare, nsenter, mount). */
class PrivateMounts
{
public:
    PrivateMounts();
    ~PrivateMounts();

    /** Empty when the namespace could be made; otherwise why not, for a test to skip with. */
    const juce::String& unavailableReason() const noexcept { return whyUnavailable; }

    /** Mounts an empty tmpfs of `bytes` over `folder` (which must exist), owned by root with
        `mode`. False when the mount failed. */
    bool mountEmpty (const juce::File& folder, juce::int64 bytes, int mode = 0755);

    /** Mounts `source` over `target` (a file over a file, or a folder over a folder). */
    bool bindOver (const juce::File& source, const juce::File& target);

    /** The words that run a program inside the namespace: put them before its own. */
    juce::StringArray prefix() const;

    /** Runs `arguments` inside the namespace and waits; the exit code, or -1. */
    int run (const juce::StringArray& arguments, juce::String* output = nullptr, int timeoutMs = 30000) const;

    /** `path` as the programs inside the namespace see it, readable from outside. */
    juce::File inside (const juce::File& path) const;

private:
    std::unique_ptr<SpawnedProcess> holder;
    juce::String whyUnavailable;

    JUCE_DECLARE_NON_COPYABLE (PrivateMounts)
};
