/*
 * Picks the system's certificate store by probing fixed paths, preferring a single bundle file
 * over a folder. find takes the probes as functions, so its choice rests on what they report, and
 * ofThisComputer passes it real file checks.
 */
#include "platform/CertificateStore.h"

namespace CertificateStore
{
Location find (const std::function<bool (const juce::String& path)>& isFile,
               const std::function<bool (const juce::String& path)>& isFolder)
{
    static constexpr const char* bundles[] = {
        "/etc/ssl/certs/ca-certificates.crt",  // Debian, Ubuntu, Arch
        "/etc/pki/tls/certs/ca-bundle.crt",    // Fedora, RHEL
        "/etc/ssl/ca-bundle.pem",              // openSUSE
    };
    for (const auto* bundle : bundles)
        if (isFile (bundle))
            return { bundle, {} };

    if (isFolder ("/etc/ssl/certs"))
        return { {}, "/etc/ssl/certs" };
    return {};
}

const Location& ofThisComputer()
{
    // Initialised once, even when several threads arrive together. A store that appears later goes
    // unnoticed until the program restarts.
    static const Location location = find ([] (const juce::String& path) { return juce::File (path).existsAsFile(); },
                                           [] (const juce::String& path) { return juce::File (path).isDirectory(); });
    return location;
}
}
