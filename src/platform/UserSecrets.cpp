#include "platform/UserSecrets.h"

#include "platform/Crypto.h"
#include "platform/FileSystem.h"

#include <openssl/crypto.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace UserSecrets
{
namespace
{
    // Leads every blob, so a later change of format or cipher can tell old blobs apart.
    constexpr char formatVersion = 1;

    /** Wipes a key when it goes out of scope, so it does not linger in freed memory. */
    struct KeyBytes
    {
        juce::MemoryBlock bytes;

        ~KeyBytes() { OPENSSL_cleanse (bytes.getData(), bytes.getSize()); }
    };

    std::string keyPathIn (const juce::File& folder)
    {
        return folder.getChildFile (keyFileName).getFullPathName().toStdString();
    }

    juce::MemoryBlock associatedDataFor (const juce::String& purpose)
    {
        juce::MemoryBlock data (&formatVersion, 1);
        data.append (purpose.toRawUTF8(), purpose.getNumBytesAsUTF8());
        return data;
    }

    bool readExactly (int descriptor, void* target, size_t size)
    {
        auto* bytes = static_cast<char*> (target);
        while (size > 0)
        {
            const auto count = ::read (descriptor, bytes, size);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            bytes += count;
            size -= (size_t) count;
        }
        return true;
    }

    /** The key in `folder`, when its file is a plain file of this user that nobody else may
        read or write and holds exactly one key. */
    bool readKey (const juce::File& folder, KeyBytes& key)
    {
        const auto descriptor = ::open (keyPathIn (folder).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return false;

        struct stat info = {};
        key.bytes.setSize (Crypto::aes256KeySize, true);
        const auto isFit = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid()
                        && (info.st_mode & 077) == 0 && (size_t) info.st_size == Crypto::aes256KeySize
                        && readExactly (descriptor, key.bytes.getData(), Crypto::aes256KeySize);
        ::close (descriptor);
        return isFit;
    }

    /** A key for sealing: the one in `folder`, or a new one put there. */
    bool keyForSealing (const juce::File& folder, KeyBytes& key)
    {
        if (readKey (folder, key))
            return true;

        if (! FileSystem::createPrivateFolder (folder))
            return false;

        key.bytes = Crypto::randomBytes (Crypto::aes256KeySize);
        if (key.bytes.isEmpty())
            return false;

        // The key is complete in its own file before it gets its name, and link() never
        // replaces: two Hubs saving at once end up sharing the first key made.
        const auto keyPath = keyPathIn (folder);
        auto temporary = folder.getChildFile (juce::String (".") + keyFileName + ".XXXXXX").getFullPathName().toStdString();
        const auto descriptor = ::mkostemp (temporary.data(), O_CLOEXEC);
        if (descriptor < 0)
            return false;

        auto isWritten = ::write (descriptor, key.bytes.getData(), key.bytes.getSize()) == (ssize_t) key.bytes.getSize()
                      && ::fsync (descriptor) == 0;
        ::close (descriptor);

        if (isWritten && ::link (temporary.c_str(), keyPath.c_str()) != 0)
        {
            const auto linkError = errno;
            KeyBytes existing;
            if (linkError == EEXIST && readKey (folder, existing))
            {
                ::unlink (temporary.c_str());
                key.bytes.swapWith (existing.bytes);
                return true;
            }
            // What is there is no usable key (wrong size, readable by others, not a file):
            // a fresh one takes its place.
            isWritten = linkError == EEXIST && ::rename (temporary.c_str(), keyPath.c_str()) == 0;
        }

        ::unlink (temporary.c_str());
        return isWritten;
    }
}

juce::MemoryBlock protect (const juce::MemoryBlock& plain, const juce::String& purpose, const juce::File& folder)
{
    KeyBytes key;
    if (! keyForSealing (folder, key))
        return {};

    auto sealed = Crypto::sealAes256Gcm (key.bytes, plain.getData(), plain.getSize(), associatedDataFor (purpose));
    if (sealed.isEmpty())
        return {};

    juce::MemoryBlock blob (&formatVersion, 1);
    blob.append (sealed.getData(), sealed.getSize());
    return blob;
}

std::optional<juce::MemoryBlock> unprotect (const juce::MemoryBlock& blob, const juce::String& purpose, const juce::File& folder)
{
    if (blob.isEmpty() || blob[0] != formatVersion)
        return std::nullopt;

    KeyBytes key;
    if (! readKey (folder, key))
        return std::nullopt;

    const juce::MemoryBlock sealed (static_cast<const char*> (blob.getData()) + 1, blob.getSize() - 1);
    return Crypto::openAes256Gcm (key.bytes, sealed, associatedDataFor (purpose));
}
}
