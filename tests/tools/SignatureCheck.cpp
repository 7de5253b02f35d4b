/*
 * Verifies SHA-256 signatures by running openssl on temporary files. The constructor derives the
 * public key once from the private key file, and verifies() uses it for each check; a step that
 * fails gives false.
 */
#include "tools/SignatureCheck.h"

#include "support/MakerServerProcess.h"

namespace
{
bool run (const juce::StringArray& command, juce::String* output = nullptr)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return false;
    // Read before waiting: a child with much output would block on a full pipe. The 20 second
    // limit starts only after the output ends.
    const auto text = process.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    return process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
}
}

SignatureCheck::SignatureCheck()
{
    const auto privateKey = MakerServerProcess::devKeyFile();
    if (privateKey.existsAsFile()
        && run ({ "openssl", "pkey", "-in", privateKey.getFullPathName(), "-pubout", "-out", publicKeyFile.getFile().getFullPathName() }))
        publicKey = publicKeyFile.getFile();
}

bool SignatureCheck::verifies (const juce::MemoryBlock& bytes, const juce::String& signatureText) const
{
    // Maps the URL alphabet to the standard one, then restores the padding: 86 characters get "=="
    // to reach 88.
    auto base64 = signatureText.trim().replaceCharacter ('-', '+').replaceCharacter ('_', '/');
    while (base64.length() % 4 != 0)
        base64 << "=";

    juce::MemoryOutputStream signature;
    if (! isReady() || ! juce::Base64::convertFromBase64 (signature, base64))
        return false;

    const juce::TemporaryFile dataFile, signatureFile;
    if (! dataFile.getFile().replaceWithData (bytes.getData(), bytes.getSize())
        || ! signatureFile.getFile().replaceWithData (signature.getData(), signature.getDataSize()))
        return false;

    juce::String output;
    return run ({ "openssl", "dgst", "-sha256", "-verify", publicKey.getFullPathName(),
                  "-signature", signatureFile.getFile().getFullPathName(), dataFile.getFile().getFullPathName() },
                &output)
        && output.contains ("Verified OK");
}
