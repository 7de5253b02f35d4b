/*
 * Checks that UserSecrets::protect locks a secret into a blob and that unprotect opens it only
 * with the same key file and purpose. protect makes the folder and its 32-byte key when they are
 * missing and replaces a key that is unfit. unprotect never does either and returns an empty
 * optional on failure. Each test gets a fresh fixture, so no key carries over from one to the
 * next.
 */
#include "platform/UserSecrets.h"

#include "platform/FileModes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** A user's data folder that doesn't exist yet, and a secret to lock into it. */
class UserSecretsTest : public ::testing::Test
{
protected:
    // Declaration order matters: folder is built from temp and key from folder, and members are
    // initialised in this order.
    TempFolder temp;
    juce::File folder = temp / "config/TevAudio/Hub";
    juce::File key = folder.getChildFile (UserSecrets::keyFileName);
    // 15 is the length of the text without its terminating zero.
    const juce::MemoryBlock secret { "refresh-token-1", 15 };
    const juce::String purpose { "VORN AUDIO Hub session" };
};

TEST_F (UserSecretsTest, MakesAPrivateKeyOnceAndOpensOnlyWithItForTheSamePurpose)
{
    // The folder doesn't exist yet, so this call has to create it and the key, both open to their
    // owner alone (0700 and 0600).
    const auto blob = UserSecrets::protect (secret, purpose, folder);
    ASSERT_FALSE (blob.isEmpty());
    EXPECT_EQ (FileModes::getMode (folder), 0700);
    EXPECT_EQ (FileModes::getMode (key), 0600);
    EXPECT_EQ (key.getSize(), 32);

    EXPECT_EQ (UserSecrets::unprotect (blob, purpose, folder), secret);
    EXPECT_FALSE (UserSecrets::unprotect (blob, "another purpose", folder).has_value());

    // The key is made once and kept: a second blob opens with it as well as the first.
    juce::MemoryBlock keyBefore;
    key.loadFileAsData (keyBefore);
    const auto second = UserSecrets::protect (secret, purpose, folder);
    juce::MemoryBlock keyAfter;
    key.loadFileAsData (keyAfter);
    EXPECT_EQ (keyBefore, keyAfter);
    EXPECT_EQ (UserSecrets::unprotect (blob, purpose, folder), secret);
    EXPECT_EQ (UserSecrets::unprotect (second, purpose, folder), secret);

    // Another user's folder has another key.
    TempFolder other;
    ASSERT_FALSE (UserSecrets::protect (secret, purpose, other.get()).isEmpty());
    EXPECT_FALSE (UserSecrets::unprotect (blob, purpose, other.get()).has_value());
}

TEST_F (UserSecretsTest, AnUnfitKeyNeverOpensAndIsReplacedOnTheNextProtect)
{
    const auto blob = UserSecrets::protect (secret, purpose, folder);
    ASSERT_FALSE (blob.isEmpty());
    juce::MemoryBlock original;
    key.loadFileAsData (original);

    TempFolder elsewhere;
    // This copy has the right bytes and the right mode, so in the link case only the link itself
    // can be the reason for refusal.
    const auto outside = elsewhere.get().getChildFile ("copied.key");
    ASSERT_TRUE (outside.replaceWithData (original.getData(), original.getSize()));
    ASSERT_TRUE (FileModes::setMode (outside, 0600));

    struct Case
    {
        const char* what;
        std::function<void()> spoil;
    };
    // Each entry spoils one thing. The short key gets its mode set again after writing, so that
    // its 31 bytes are all that is wrong with it.
    const Case cases[] = {
        { "missing", [&] { key.deleteFile(); } },
        { "readable by others", [&] { FileModes::setMode (key, 0644); } },
        { "a byte short", [&] { key.replaceWithData (original.getData(), 31); FileModes::setMode (key, 0600); } },
        { "a link to the right key", [&] { key.deleteFile(); outside.createSymbolicLink (key, true); } },
    };

    for (const auto& c : cases)
    {
        // The previous round ended with a new key that can't open `blob`, so the original is put
        // back. Opening the blob before spoiling proves that the failure below comes from the
        // spoiling alone.
        key.deleteFile();
        ASSERT_TRUE (key.replaceWithData (original.getData(), original.getSize()));
        ASSERT_TRUE (FileModes::setMode (key, 0600));
        ASSERT_TRUE (UserSecrets::unprotect (blob, purpose, folder).has_value()) << c.what;

        c.spoil();
        EXPECT_FALSE (UserSecrets::unprotect (blob, purpose, folder).has_value()) << c.what;
        // existsAsFile follows links, so the link is asked about separately. Only in the "missing"
        // case should nothing be there.
        EXPECT_EQ (key.existsAsFile() || FileModes::isSymbolicLink (key), juce::String (c.what) != "missing")
            << c.what << ": opening never makes or mends a key";

        const auto fresh = UserSecrets::protect (secret, purpose, folder);
        ASSERT_FALSE (fresh.isEmpty()) << c.what;
        EXPECT_FALSE (FileModes::isSymbolicLink (key)) << c.what;
        EXPECT_EQ (FileModes::getMode (key), 0600) << c.what;
        EXPECT_EQ (UserSecrets::unprotect (fresh, purpose, folder), secret) << c.what;
    }

    juce::MemoryBlock outsideAfter;
    outside.loadFileAsData (outsideAfter);
    // Had protect written through the link, the new key would have landed in this file outside the
    // folder.
    EXPECT_EQ (outsideAfter, original) << "a link is replaced, never written through";
}

TEST_F (UserSecretsTest, DamagedOrForeignBlobsFailCleanly)
{
    const auto blob = UserSecrets::protect (secret, purpose, folder);
    ASSERT_FALSE (blob.isEmpty());

    auto otherVersion = blob;
    otherVersion[0] = (char) (otherVersion[0] + 1);
    // The inputs are nothing at all, a single byte, a blob without its last byte, one whose first
    // byte is changed, and text that was never a blob. The key is intact throughout, so each
    // refusal is due to the blob.
    for (const auto& damaged : { juce::MemoryBlock(), juce::MemoryBlock (blob.getData(), 1), juce::MemoryBlock (blob.getData(), blob.getSize() - 1),
                                 otherVersion, juce::MemoryBlock ("plain text, not a blob", 22) })
        EXPECT_FALSE (UserSecrets::unprotect (damaged, purpose, folder).has_value()) << damaged.getSize();
}
}
