#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Where this computer keeps the certificate authorities it trusts. Each distribution
    puts its bundle somewhere else; the Hub's HTTPS checks every server against the one it
    finds here and against nothing else. */
namespace CertificateStore
{
struct Location
{
    juce::String bundleFile;  // one file of PEM certificates, when the system has one
    juce::String folder;      // else a folder of hashed certificate files
    bool isEmpty() const noexcept { return bundleFile.isEmpty() && folder.isEmpty(); }
};

/** The first bundle file that exists, in the order the distributions are listed (Debian
    and Ubuntu, Fedora, openSUSE), else the folder /etc/ssl/certs when it exists, else
    nothing: then no server is trusted. */
Location find (const std::function<bool (const juce::String& path)>& isFile,
               const std::function<bool (const juce::String& path)>& isFolder);

/** find() on this computer, looked up once. */
const Location& ofThisComputer();
}
