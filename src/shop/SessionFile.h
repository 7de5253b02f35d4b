#pragma once

#include "shop/Session.h"

#include <juce_core/juce_core.h>

namespace Shop
{
/** session.bin: what keeps a person signed in across restarts (customer id, name, email and
    refresh token; never the password, the access token or the tester flag), locked to the
    user on this computer with a key kept beside it. */
namespace SessionFile
{
    inline constexpr const char* fileName = "session.bin";

    /** session.bin in `folder` (the Hub's data folder), opened with this user's key in the
        same folder. A missing, empty, damaged, or foreign file (another user's key), or a
        missing key, gives an empty (signed out) session; never throws, never deletes. */
    Session load (const juce::File& folder);

    /** Writes the four stored members; an empty refresh token forgets instead. False when
        nothing could be written (an older file stays). Replaces the file whole. */
    bool save (const Session& session, const juce::File& folder);

    /** Deletes session.bin; a missing file is fine. */
    void forget (const juce::File& folder);
}
}
