#pragma once

#include <juce_core/juce_core.h>

/** Maps request paths onto the files under the site's root folder. */
namespace SiteFiles
{
/** The regular file a request path names, or File() when there is none or the path would
    lead out of the root (through "..", or a link that points elsewhere). */
juce::File resolve (const juce::File& root, const juce::String& requestPath);

/** True when file, with every link resolved, lies inside folder (or is it). */
bool isInside (const juce::File& folder, const juce::File& file);

/** The Content-Type to serve a file with, chosen by its extension. */
juce::String contentTypeFor (const juce::File& file);
}
