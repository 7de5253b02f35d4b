/*
 * Tests the signed-in session in memory, then its copy on disk. The first group feeds JSON replies
 * and hand-made tokens to a session and checks the texts it takes over and the expiry it works out
 * from a fixed clock. The second group saves sessions to a folder, looks at the raw files and
 * their modes, damages or removes them, and loads again. Two files in that folder belong together:
 * the sealed session and the key that opens it, so a case that touches one decides what the other
 * is still good for.
 */
#include "shop/Session.h"
#include "shop/SessionFile.h"
#include "platform/FileModes.h"
#include "platform/UserSecrets.h"
#include "support/JsonObject.h"
#include "support/TempFolder.h"
#include "RecordingShop.h"

#include <gtest/gtest.h>

namespace
{
// Milliseconds since 1970, passed in instead of reading the clock, so that expected times are
// exact. With the fallback below, now + fourteenMinutes is 1'750'000'840'000.
constexpr juce::int64 now = 1'750'000'000'000;
// 840'000 ms, the lifetime a session gets when its token doesn't tell a usable one.
constexpr juce::int64 fourteenMinutes = 14 * 60 * 1000;

// Encodes as a token part does: "hello" is "aGVsbG8=" in standard Base64 and "aGVsbG8" here. It
// lets a test put a middle part into a token with too few or too many parts, which makeAccessToken
// can't build.
juce::String base64Url (const juce::String& text)
{
    return juce::Base64::toBase64 (text).replaceCharacters ("+/", "-_").trimCharactersAtEnd ("=");
}

TEST (ShopSession, SetFromReplyReplacesEveryTextAndKeepsTheTesterFlag)
{
    Shop::Session session;
    session.tester = true;
    // The exp claim counts seconds while expiresAt counts milliseconds, so 1'800'000'000 has to
    // come out a thousand times larger.
    session.setFromReply (juce::JSON::parse (identityReply (makeAccessToken (jsonObject ({ { "exp", 1'800'000'000 } })), "r-1")), now);

    EXPECT_EQ (session.id, "c-1");
    EXPECT_EQ (session.name, "Ada Lovelace");
    EXPECT_EQ (session.email, "ada@example.com");
    EXPECT_EQ (session.refreshToken, "r-1");
    EXPECT_EQ (session.expiresAt, 1'800'000'000'000);
    EXPECT_TRUE (session.tester) << "identity replies never set the tester flag";
    EXPECT_TRUE (session.isSignedIn());

    // Members that are missing or not texts empty what was there; numbers keep their text.
    session.setFromReply (juce::JSON::parse (R"({"id": 42, "name": ["Ada"], "email": {"a": 1}, "accessToken": null})"), now);
    EXPECT_EQ (session.id, "42");
    EXPECT_EQ (session.name, "");
    EXPECT_EQ (session.email, "");
    EXPECT_EQ (session.accessToken, "");
    EXPECT_EQ (session.refreshToken, "");
    // With both tokens emptied by the second reply the session no longer counts as signed in,
    // though it still has the id "42".
    EXPECT_FALSE (session.isSignedIn());
    // The empty access token has no exp claim, so the expiry is set anew from now; the
    // 1'800'000'000'000 of the first reply doesn't linger.
    EXPECT_EQ (session.expiresAt, now + fourteenMinutes);
    EXPECT_TRUE (session.tester);

    // Unlike a reply, clear() also drops the tester flag and puts the expiry at 0 rather than at
    // the fallback.
    session.clear();
    EXPECT_FALSE (session.tester);
    EXPECT_EQ (session.expiresAt, 0);
}

TEST (ShopSession, ExpiryIsTheTokensExpClaimOrFourteenMinutesFromNow)
{
    // "~~~???" makes standard Base64 use both "+" and "/", so the token needs base64url.
    const auto urlSafe = makeAccessToken (jsonObject ({ { "exp", 1'760'000'000 }, { "pad", "~~~???" } }));
    // The fixed header and signature hold neither "-" nor "_", so a match proves that the payload
    // does. Without one, the "base64url letters" case would pass with a standard Base64 decoder
    // too.
    ASSERT_TRUE (urlSafe.containsAnyOf ("-_"));

    struct Case
    {
        const char* what;
        juce::String token;
        juce::int64 expected;
    };
    // The first four rows have a usable exp and the others fall back. A fraction is cut to whole
    // seconds: 1'760'000'000.75 gives 1'760'000'000'000, without the extra 750 ms. 1.0e300 doesn't
    // fit a 64-bit integer at all; 1e17 does, but times 1000 it is 1e20, above the limit of about
    // 9.2e18, so the range must be checked before multiplying.
    const Case cases[] = {
        { "exp present", makeAccessToken (jsonObject ({ { "exp", 1'760'000'000 }, { "sub", "c-1" } })), 1'760'000'000'000 },
        { "base64url letters", urlSafe, 1'760'000'000'000 },
        { "white space around", "  " + makeAccessToken (jsonObject ({ { "exp", 1'760'000'000 } })) + "\n", 1'760'000'000'000 },
        { "exp with a fraction", makeAccessToken (jsonObject ({ { "exp", 1'760'000'000.75 } })), 1'760'000'000'000 },
        { "exp beyond any date", makeAccessToken (jsonObject ({ { "exp", 1.0e300 } })), now + fourteenMinutes },
        { "exp too large for milliseconds", makeAccessToken (jsonObject ({ { "exp", (juce::int64) 1e17 } })), now + fourteenMinutes },
        { "exp absent", makeAccessToken (jsonObject ({ { "sub", "c-1" } })), now + fourteenMinutes },
        { "exp not a number", makeAccessToken (jsonObject ({ { "exp", "tomorrow" } })), now + fourteenMinutes },
        { "one part", "opaque-token", now + fourteenMinutes },
        { "two parts", "a." + base64Url (R"({"exp": 1760000000})"), now + fourteenMinutes },
        { "four parts", "a." + base64Url (R"({"exp": 1760000000})") + ".c.d", now + fourteenMinutes },
        { "middle not JSON", "a." + base64Url ("hello") + ".c", now + fourteenMinutes },
        { "middle not Base64", "a.!!**.c", now + fourteenMinutes },
        { "middle a JSON array", "a." + base64Url (R"([{"exp": 1760000000}])") + ".c", now + fourteenMinutes },
        { "middle empty", "a..c", now + fourteenMinutes },
        { "no token", "", now + fourteenMinutes },
    };

    for (const auto& c : cases)
    {
        Shop::Session session;
        // The refresh token is the same in each row and now is fixed, so the access token alone
        // decides the expiry.
        session.setFromReply (jsonObject ({ { "accessToken", c.token }, { "refreshToken", "r" } }), now);
        EXPECT_EQ (session.expiresAt, c.expected) << c.what;
    }
}

TEST (ShopSession, ReadTokenClaimsGivesThePayloadObject)
{
    const auto claims = Shop::readTokenClaims (makeAccessToken (jsonObject ({ { "sub", "c-1" }, { "exp", 1'760'000'000 } })));
    ASSERT_TRUE (claims.isObject());
    EXPECT_EQ (claims["sub"].toString(), "c-1");
    EXPECT_EQ ((juce::int64) claims["exp"], 1'760'000'000);

    // Two parts are not a token, and the answer is a void var rather than an empty object, which
    // is how a caller tells "no claims" from "claims without this member".
    EXPECT_TRUE (Shop::readTokenClaims ("a.b").isVoid());
    // 0xff and 0xfe can't occur in UTF-8. The four bytes encode to "//57fQ==", which becomes
    // "__57fQ==", so the middle part has the right letters but what it decodes to is no text.
    const unsigned char notText[] = { 0xff, 0xfe, '{', '}' };
    const auto notTextBase64 = juce::Base64::toBase64 (notText, sizeof (notText)).replaceCharacters ("+/", "-_");
    EXPECT_TRUE (Shop::readTokenClaims ("a." + notTextBase64 + ".c").isVoid());
}

/** A folder for session.bin that does not exist yet, inside a temporary one. */
class ShopSessionFile : public ::testing::Test
{
protected:
    // Must stay declared before folder, whose initialiser uses it; members are initialised in the
    // order of their declaration.
    TempFolder temp;
    juce::File folder = temp / "config/TevAudio/Hub";

    // The name has a two-byte letter and quotation marks, so it comes back intact only if both
    // UTF-8 and JSON escaping survive the round trip. The tester flag and the access token are set
    // so that a test can see them missing after loading.
    static Shop::Session fullSession()
    {
        auto session = signedInSession();
        session.name = juce::String::fromUTF8 ("Zo\xc3\xab \"Q\" Example");
        session.tester = true;
        return session;
    }

    juce::File sessionFile() const { return folder.getChildFile (Shop::SessionFile::fileName); }
    juce::File keyFile() const { return folder.getChildFile (UserSecrets::keyFileName); }
};

TEST_F (ShopSessionFile, KeepsOnlyWhoIsSignedInLockedToThisUser)
{
    const auto session = fullSession();
    ASSERT_TRUE (Shop::SessionFile::save (session, folder));

    EXPECT_EQ (FileModes::getMode (folder), 0700) << "a folder it makes is private";
    EXPECT_EQ (FileModes::getMode (sessionFile()), 0600);
    EXPECT_EQ (FileModes::getMode (keyFile()), 0600);

    juce::MemoryBlock stored;
    ASSERT_TRUE (sessionFile().loadFileAsData (stored));
    // Built with an explicit size, because sealed bytes may contain zeros and a plain C string
    // would end at the first one, hiding the rest from the search.
    const std::string bytes (static_cast<const char*> (stored.getData()), stored.getSize());
    for (const auto& secret : { session.refreshToken, session.email, session.id })
        EXPECT_EQ (bytes.find (secret.toStdString()), std::string::npos) << "the file holds no readable text";

    const auto loaded = Shop::SessionFile::load (folder);
    EXPECT_EQ (loaded.id, session.id);
    EXPECT_EQ (loaded.name, session.name);
    EXPECT_EQ (loaded.email, session.email);
    EXPECT_EQ (loaded.refreshToken, session.refreshToken);
    EXPECT_EQ (loaded.accessToken, "") << "never stored";
    // Without an access token there is no expiry to keep: 0 marks it as already past, not as
    // fourteen minutes from now.
    EXPECT_EQ (loaded.expiresAt, 0);
    EXPECT_FALSE (loaded.tester);

    // A second save replaces the whole file under the same key.
    juce::MemoryBlock keyBefore;
    keyFile().loadFileAsData (keyBefore);
    auto other = session;
    other.refreshToken = "refresh-2";
    ASSERT_TRUE (Shop::SessionFile::save (other, folder));
    EXPECT_EQ (Shop::SessionFile::load (folder).refreshToken, "refresh-2");
    juce::MemoryBlock keyAfter;
    keyFile().loadFileAsData (keyAfter);
    EXPECT_EQ (keyBefore, keyAfter);
    // The two are the session file and the key file.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 2)
        << "no temporary file is left behind";
}

TEST_F (ShopSessionFile, SavingASignedOutSessionForgetsTheFile)
{
    ASSERT_TRUE (Shop::SessionFile::save (fullSession(), folder));
    ASSERT_TRUE (sessionFile().existsAsFile());

    // A default session isn't signed in, so saving it removes the file and still reports success.
    EXPECT_TRUE (Shop::SessionFile::save (Shop::Session(), folder));
    EXPECT_FALSE (sessionFile().exists());
    EXPECT_FALSE (Shop::SessionFile::load (folder).isSignedIn());

    Shop::SessionFile::forget (folder);  // nothing there: still fine
    EXPECT_FALSE (sessionFile().exists());
}

TEST_F (ShopSessionFile, AnUnreadableFileGivesASignedOutSessionAndStays)
{
    TempFolder otherUser;
    // Sealed in a folder of its own and so under a different key: the file is whole and correct,
    // just not for the key in this test's folder.
    ASSERT_TRUE (Shop::SessionFile::save (fullSession(), otherUser.get()));

    // Applies one named kind of damage. A name that matches no branch leaves the file good, and
    // the test then fails because the session loads as signed in.
    const auto damage = [this, &otherUser] (const juce::String& how) {
        juce::MemoryBlock bytes;
        sessionFile().loadFileAsData (bytes);
        if (how == "empty")
        {
            juce::FileOutputStream output (sessionFile());
            // The stream opens an existing file at its end, and truncate() cuts at the current
            // position, so without going back to 0 nothing would be removed.
            output.setPosition (0);
            output.truncate();
        }
        else if (how == "truncated")
            sessionFile().replaceWithData (bytes.getData(), bytes.getSize() / 2);
        else if (how == "last byte flipped" || how == "first byte flipped")
        {
            auto* data = static_cast<char*> (bytes.getData());
            // Flips the lowest bit of one byte and keeps the size, so the change has to be noticed
            // from the content.
            data[how.startsWith ("last") ? bytes.getSize() - 1 : 0] ^= 1;
            sessionFile().replaceWithData (bytes.getData(), bytes.getSize());
        }
        else if (how == "plain text")
            sessionFile().replaceWithText (R"({"customer": "c-1", "refresh": "stolen"})");
        else if (how == "another user's key")
            otherUser.get().getChildFile (Shop::SessionFile::fileName).copyFileTo (sessionFile());
        else if (how == "key missing")
            keyFile().deleteFile();
    };

    for (const auto* how : { "empty", "truncated", "last byte flipped", "first byte flipped", "plain text",
                             "another user's key", "key missing" })
    {
        // Saving again gives each round a good file and key to start from, whatever the round
        // before did to them.
        ASSERT_TRUE (Shop::SessionFile::save (fullSession(), folder));
        damage (how);

        const auto loaded = Shop::SessionFile::load (folder);
        EXPECT_FALSE (loaded.isSignedIn()) << how;
        EXPECT_TRUE (loaded.id.isEmpty() && loaded.name.isEmpty() && loaded.email.isEmpty()) << how;
        EXPECT_TRUE (sessionFile().existsAsFile()) << how << ": loading never deletes";
        // Counts for the "key missing" round alone; in the others the key is there from the save.
        EXPECT_FALSE (keyFile().exists() && juce::String (how) == "key missing") << "loading never makes a key";
    }

    EXPECT_FALSE (Shop::SessionFile::load (temp / "nowhere").isSignedIn());
}

TEST_F (ShopSessionFile, ANewKeyAfterALostOneStartsAfresh)
{
    ASSERT_TRUE (Shop::SessionFile::save (fullSession(), folder));
    keyFile().deleteFile();
    ASSERT_FALSE (Shop::SessionFile::load (folder).isSignedIn());

    auto next = fullSession();
    next.refreshToken = "after-the-loss";
    ASSERT_TRUE (Shop::SessionFile::save (next, folder));
    // The new save makes a new key and replaces the file sealed under the lost one, so the loss
    // costs one sign-in and doesn't block later saves.
    EXPECT_EQ (Shop::SessionFile::load (folder).refreshToken, "after-the-loss");
}

TEST_F (ShopSessionFile, AFailedSaveLeavesTheOlderFile)
{
    ASSERT_TRUE (Shop::SessionFile::save (fullSession(), folder));
    juce::MemoryBlock before;
    sessionFile().loadFileAsData (before);

    // No key can be made where a folder took the key file's name.
    keyFile().deleteFile();
    // The key file has to go first, since a folder can't be created under a name that a file
    // holds.
    ASSERT_TRUE (keyFile().createDirectory());
    auto next = fullSession();
    next.refreshToken = "never-written";
    EXPECT_FALSE (Shop::SessionFile::save (next, folder));

    juce::MemoryBlock after;
    sessionFile().loadFileAsData (after);
    // Compared as raw bytes, because with its key deleted the older file can't be loaded any more.
    EXPECT_EQ (before, after);
}
}

TEST_F (ShopSessionFile, ASealedTextThatIsNotUtf8IsReadAsText)
{
    // Sealed as SessionFile seals it, so that only the text inside is odd: a lead byte
    // before the closing quote, which the framework's UTF-8 check let through.
    const std::string text = "{\"customer\": \"c-1\", \"name\": \"Zo\xd0\", \"refresh\": \"r-1\"}";
    // Sealed with the key in this folder, so unsealing succeeds and the odd byte reaches the step
    // that reads the text.
    const auto blob = UserSecrets::protect (juce::MemoryBlock (text.data(), text.size()), "VORN AUDIO Hub session", folder);
    ASSERT_FALSE (blob.isEmpty());
    ASSERT_TRUE (sessionFile().replaceWithData (blob.getData(), blob.getSize()));

    const auto loaded = Shop::SessionFile::load (folder);
    // 0xd0 announces a two-byte letter, but the next byte is the closing quote. The lone byte
    // turns into U+FFFD (ef bf bd) and the quote is kept; had it been swallowed as the second
    // byte, the name would run on and the refresh token would be lost.
    EXPECT_EQ (loaded.name, juce::String::fromUTF8 ("Zo\xef\xbf\xbd"));
    EXPECT_EQ (loaded.refreshToken, "r-1");
}
