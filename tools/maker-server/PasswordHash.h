#pragma once

#include <juce_core/juce_core.h>

/** What the shop keeps of a password: a PBKDF2-HMAC-SHA256 digest under a random salt of
    the account's own, never the password. */
class PasswordHash final
{
public:
    PasswordHash() = default;

    /** Hashes a password under a fresh salt. Slow on purpose (a few tenths of a second). */
    static PasswordHash make (const juce::String& password);

    /** True when password is the one this hash was made from. Takes as long as make(). */
    bool matches (const juce::String& password) const;

    /** A hash that matches no password, to spend the same time on an unknown email. */
    static const PasswordHash& decoy();

    // OWASP's figure for PBKDF2-HMAC-SHA256.
    static constexpr int iterations = 600000;

private:
    static juce::MemoryBlock derive (const juce::String& password, const juce::MemoryBlock& salt);

    juce::MemoryBlock salt;
    juce::MemoryBlock digest;

    JUCE_LEAK_DETECTOR (PasswordHash)
};
