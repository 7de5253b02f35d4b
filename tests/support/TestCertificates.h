#pragma once

#include "support/Commands.h"

#include <juce_core/juce_core.h>

/** Certificate authorities and server certificates made for one test with the openssl
    command-line tool (elliptic-curve keys: quick to make, valid for two days). */
namespace TestCertificates
{
struct KeyPair
{
    juce::File key, certificate;  // PEM files
};

/** A new authority named `name`, its files in `folder`; empty files when openssl failed. */
inline KeyPair makeAuthority (const juce::File& folder, const juce::String& name)
{
    const KeyPair authority { folder.getChildFile (name + ".key"), folder.getChildFile (name + ".pem") };
    runCommand ({ "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", authority.key.getFullPathName(), "-out", authority.certificate.getFullPathName(), "-days", "2",
                  "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE",
                  "-addext", "keyUsage=critical,keyCertSign,cRLSign" });
    return authority;
}

/** A server certificate signed by `authority` for the names in `subjectAltName`
    ("IP:127.0.0.1,DNS:localhost"). */
inline KeyPair makeServer (const KeyPair& authority, const juce::File& folder, const juce::String& name,
                           const juce::String& subjectAltName)
{
    const KeyPair server { folder.getChildFile (name + ".key"), folder.getChildFile (name + ".pem") };
    const auto request = folder.getChildFile (name + ".csr");
    const auto extensions = folder.getChildFile (name + ".ext");
    extensions.replaceWithText ("subjectAltName=" + subjectAltName + "\n", false, false, "\n");
    runCommand ({ "openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", server.key.getFullPathName(), "-out", request.getFullPathName(), "-subj", "/CN=" + name });
    runCommand ({ "openssl", "x509", "-req", "-in", request.getFullPathName(), "-CA", authority.certificate.getFullPathName(),
                  "-CAkey", authority.key.getFullPathName(), "-CAcreateserial", "-days", "2",
                  "-extfile", extensions.getFullPathName(), "-out", server.certificate.getFullPathName() });
    return server;
}

/** A folder holding `authority`'s certificate under its hashed name, as /etc/ssl/certs does. */
inline bool makeHashedFolder (const KeyPair& authority, const juce::File& folder)
{
    return folder.createDirectory()
        && authority.certificate.copyFileTo (folder.getChildFile (authority.certificate.getFileName()))
        && runCommand ({ "openssl", "rehash", folder.getFullPathName() }) == 0;
}
}
