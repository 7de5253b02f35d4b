/*
 * Keeps a sign-in on disk as one protected file. save writes four members as JSON, has UserSecrets
 * protect the text and replaces the file; load goes the other way and gives a signed-out session
 * at the first step that fails. Both need the same purpose, folder and property names, or a saved
 * session can't be read back. A loaded session has no access token, so one must be renewed from
 * the refresh token first.
 */
#include "shop/SessionFile.h"

#include "shop/JsonValues.h"
#include "platform/FileSystem.h"
#include "platform/OutsideJson.h"
#include "platform/OutsideText.h"
#include "platform/UserSecrets.h"

namespace Shop::SessionFile
{
namespace
{
    // Binds each blob to this use: a blob made for another purpose with the same key fails.
    const juce::String purpose { "VORN AUDIO Hub session" };

    // Far more than four texts need; a larger file is not one of ours.
    constexpr juce::int64 maximumFileSize = 16 * 1024 * 1024;

    juce::File fileIn (const juce::File& folder)
    {
        return folder.getChildFile (fileName);
    }
}

Session load (const juce::File& folder)
{
    Session session;
    const auto file = fileIn (folder);
    const auto size = file.getSize();
    // Checked before loading, so an oversized file is never read into memory.
    if (! file.existsAsFile() || size <= 0 || size > maximumFileSize)
        return session;

    juce::MemoryBlock blob;
    if (! file.loadFileAsData (blob))
        return session;

    const auto plain = UserSecrets::unprotect (blob, purpose, folder);
    if (! plain.has_value())
        return session;

    const auto stored = OutsideJson::parse (OutsideText::fromUtf8 (plain->getData(), plain->getSize()));
    session.id = JsonValues::text (stored.getProperty ("customer", {}));
    session.name = JsonValues::text (stored.getProperty ("name", {}));
    session.email = JsonValues::text (stored.getProperty ("email", {}));
    session.refreshToken = JsonValues::text (stored.getProperty ("refresh", {}));
    return session;
}

bool save (const Session& session, const juce::File& folder)
{
    if (! session.isSignedIn())
    {
        forget (folder);
        // Success means the file is gone, including when there was none.
        return ! fileIn (folder).exists();
    }

    auto* stored = new juce::DynamicObject();
    // Owns the object from here on and frees it on return.
    const juce::var keeper (stored);
    stored->setProperty ("customer", session.id);
    stored->setProperty ("name", session.name);
    stored->setProperty ("email", session.email);
    stored->setProperty ("refresh", session.refreshToken);

    const auto text = juce::JSON::toString (keeper, true);
    juce::MemoryBlock plain (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const auto blob = UserSecrets::protect (plain, purpose, folder);
    // Must come after protect, which still needs the readable bytes.
    plain.fillWith (0);

    // An empty blob counts as failure and leaves the older file in place. 0600 lets only the owner
    // read and write.
    return ! blob.isEmpty() && FileSystem::replaceFileAtomically (fileIn (folder), blob, 0600);
}

void forget (const juce::File& folder)
{
    fileIn (folder).deleteFile();
}
}
