/*
 * Checks signature verification, SHA-256 digests and AES-256-GCM sealing. The RSA tests share one
 * key and folder made by SetUpTestSuite; each writes a file there, has openssl sign it, and
 * verifies the bytes read back from disk. The digest test reaches the same known digest of "abc"
 * from memory, from a file and from a stream fed in pieces. The sealing test makes its own random
 * key, then damages and shortens the sealed block to see that it no longer opens.
 */
#include "catalog/CatalogSignature.h"
#include "platform/Crypto.h"
#include "support/OpensslSigner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** One key pair made by openssl for the whole suite (key generation takes a moment). */
class RsaVerify : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempFolder>();
        key = folder->get().getChildFile ("key.pem");
        ASSERT_TRUE (OpensslSigner::makeKey (key));
        modulus = OpensslSigner::modulusHex (key);
        // 512 hex digits are 256 bytes, a 2048-bit modulus, and the signatures have the same
        // length.
        ASSERT_EQ (modulus.length(), 512);
    }

    // The folder is static, so without this reset it would live on until the program exits.
    static void TearDownTestSuite() { folder.reset(); }

    // Text that doesn't decode counts as refused, so a false result covers a bad encoding as well
    // as a wrong signature. The exponent is in hex like the modulus: 10001 is 65537.
    static bool verify (const juce::MemoryBlock& data, const juce::String& base64, const juce::String& modulusHex = modulus)
    {
        juce::MemoryBlock signature;
        if (! Catalog::decodeSignature (base64, signature))
            return false;
        return Crypto::verifyRsaSha256 (data.getData(), data.getSize(), signature, modulusHex, "10001");
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline juce::File key;
    static inline juce::String modulus;
};
}

TEST_F (RsaVerify, AcceptsOpensslSignaturesInEveryBase64Form)
{
    const auto data = folder->write ("catalog.json", "{\"products\": []}\r\n");
    const auto base64 = OpensslSigner::signBase64 (key, data);
    ASSERT_TRUE (base64.isNotEmpty());
    // 256 bytes are 85 groups of three and one byte over, so the base64 ends in two padding
    // characters.
    ASSERT_TRUE (base64.endsWith ("=")) << "a 256-byte signature needs padding, so the unpadded case is real";

    juce::MemoryBlock bytes;
    data.loadFileAsData (bytes);
    // Each form has to decode to the same 256 bytes: standard, URL-safe, with a line break, with
    // white space on both sides, and without padding.
    for (auto form : { base64, OpensslSigner::toUrlSafe (base64), base64 + "\n", "  " + base64 + " \r\n",
                       base64.trimCharactersAtEnd ("=") })
        EXPECT_TRUE (verify (bytes, form)) << form;
}

TEST_F (RsaVerify, RefusesChangedDataAndBrokenSignatures)
{
    const auto data = folder->write ("catalog.json", "{\"products\": []}\n");
    const auto base64 = OpensslSigner::signBase64 (key, data);
    juce::MemoryBlock bytes;
    data.loadFileAsData (bytes);

    auto changed = bytes;
    static_cast<char*> (changed.getData())[changed.getSize() - 1] = '\r';  // one line ending
    EXPECT_FALSE (verify (changed, base64));

    EXPECT_FALSE (verify (bytes, ""));
    EXPECT_FALSE (verify (bytes, "not*base64!"));
    // 40 characters decode to 30 bytes, valid base64 but far too short for this key's signature.
    EXPECT_FALSE (verify (bytes, base64.substring (0, 40)));
    EXPECT_FALSE (verify (bytes, base64, modulus.replaceSection (10, 1, modulus[10] == 'a' ? "b" : "a")));
    EXPECT_FALSE (verify (bytes, base64, "zz-not-hex"));
}

TEST (Sha256, MatchesKnownDigestsForMemoryAndFiles)
{
    EXPECT_EQ (Crypto::sha256Hex ("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    TempFolder folder;
    const auto file = folder.write ("data.bin", "abc");
    EXPECT_EQ (Crypto::sha256HexOfFile (file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A missing file and a folder give an empty text, which can't be mistaken for the digest of an
    // empty file.
    EXPECT_EQ (Crypto::sha256HexOfFile (folder / "missing"), "");
    EXPECT_EQ (Crypto::sha256HexOfFile (folder.get()), "");

    Crypto::Sha256Stream pieces;
    // If restart() kept this byte, the digest below would be that of "xabc". The empty piece in
    // the middle must not change the result either.
    pieces.update ("x", 1);
    pieces.restart();
    for (const auto* piece : { "a", "", "bc" })
        pieces.update (piece, std::strlen (piece));
    EXPECT_EQ (pieces.finishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ (pieces.finishHex(), "") << "a finished stream gives nothing more";
}

namespace
{
// The length comes from strlen, so the closing zero byte is not part of the block.
juce::MemoryBlock bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

TEST (CryptoAesGcm, OpensOnlyWithTheSameKeyPurposeAndEveryByteIntact)
{
    const auto key = Crypto::randomBytes (Crypto::aes256KeySize);
    ASSERT_EQ (key.getSize(), 32u);
    const auto purpose = bytesOf ("purpose A");
    const auto plain = bytesOf ("{\"refresh\": \"r-1\"}");

    const auto blob = Crypto::sealAes256Gcm (key, plain.getData(), plain.getSize(), purpose);
    // The sealed block carries a 12-byte nonce and a 16-byte tag and has no padding: the 18 bytes
    // here become 46.
    ASSERT_EQ (blob.getSize(), plain.getSize() + 12 + 16);
    EXPECT_EQ (Crypto::openAes256Gcm (key, blob, purpose), plain);
    EXPECT_NE (Crypto::sealAes256Gcm (key, plain.getData(), plain.getSize(), purpose), blob) << "a fresh nonce every time";

    const auto empty = Crypto::sealAes256Gcm (key, nullptr, 0, purpose);
    // Sealing nothing still leaves the nonce and the tag, 12 + 16 bytes. An empty result from
    // sealing therefore can't mean an empty text, and a refused key is reported that way below.
    ASSERT_EQ (empty.getSize(), 28u);
    // Not compared with an empty MemoryBlock: the framework's comparison of two empty
    // blocks hands memcmp null pointers, which the undefined-behaviour checker stops.
    const auto openedEmpty = Crypto::openAes256Gcm (key, empty, purpose);
    ASSERT_TRUE (openedEmpty.has_value());
    EXPECT_TRUE (openedEmpty->isEmpty());

    EXPECT_FALSE (Crypto::openAes256Gcm (Crypto::randomBytes (32), blob, purpose).has_value()) << "another key";
    EXPECT_FALSE (Crypto::openAes256Gcm (key, blob, bytesOf ("purpose B")).has_value()) << "another purpose";
    // One flipped bit at each position in turn reaches the nonce, the encrypted text and the tag.
    for (size_t i = 0; i < blob.getSize(); ++i)
    {
        auto changed = blob;
        changed[i] = (char) (changed[i] ^ 0x01);
        EXPECT_FALSE (Crypto::openAes256Gcm (key, changed, purpose).has_value()) << "byte " << i;
    }
    // Tries every shorter length from 0 up, including those below 28 that can't even hold a nonce
    // and a tag.
    for (size_t length = 0; length < blob.getSize(); ++length)
        EXPECT_FALSE (Crypto::openAes256Gcm (key, juce::MemoryBlock (blob.getData(), length), purpose).has_value()) << length;

    EXPECT_TRUE (Crypto::sealAes256Gcm (juce::MemoryBlock (16), plain.getData(), plain.getSize(), purpose).isEmpty())
        << "only 256-bit keys";
    EXPECT_NE (Crypto::randomBytes (32), Crypto::randomBytes (32));
}
}
