/*
 * Finds the file a request path names under a site folder, and the content type to send with it.
 * resolve cleans the path part by part, then compares locations with all links resolved; isInside
 * makes the same comparison for a file already at hand. The disk is asked on each call, and a path
 * that doesn't exist is refused.
 */
#include "SiteFiles.h"

#include <filesystem>

namespace
{
/** The path with every link resolved, or empty when it doesn't exist. */
std::filesystem::path realPath (const juce::File& file)
{
    std::error_code error;
    // With an error code passed in, a missing file gives an empty path instead of an exception.
    auto path = std::filesystem::canonical (file.getFullPathName().toStdString(), error);
    return error ? std::filesystem::path() : path;
}
}

namespace SiteFiles
{
juce::File resolve (const juce::File& root, const juce::String& requestPath)
{
    if (! requestPath.startsWithChar ('/'))
        return {};

    juce::StringArray parts;
    for (const auto& part : juce::StringArray::fromTokens (requestPath, "/", ""))
    {
        if (part == "..")
            return {};
        if (part.isNotEmpty() && part != ".")
            parts.add (part);
    }
    if (parts.isEmpty())
        return {};

    const auto candidate = root.getChildFile (parts.joinIntoString ("/"));
    const auto rootPath = realPath (root);
    const auto filePath = realPath (candidate);
    if (rootPath.empty() || filePath.empty() || ! std::filesystem::is_regular_file (filePath))
        return {};

    // A link inside the site may point anywhere; only files that really lie inside are served.
    const auto relative = filePath.lexically_relative (rootPath);
    // For the root "/site", the file "/site2/a.txt" gives "../site2/a.txt" and is refused, though
    // its text begins with the root's.
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return candidate;
}

bool isInside (const juce::File& folder, const juce::File& file)
{
    const auto folderPath = realPath (folder);
    const auto filePath = realPath (file);
    if (folderPath.empty() || filePath.empty())
        return false;
    const auto relative = filePath.lexically_relative (folderPath);
    // The folder itself gives "." and so counts as inside.
    return ! relative.empty() && *relative.begin() != "..";
}

juce::String contentTypeFor (const juce::File& file)
{
    // Lower-cased, so "A.PNG" is an image too; an unlisted extension gets the general binary type.
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".json") return "application/json";
    if (extension == ".sig" || extension == ".txt") return "text/plain; charset=utf-8";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".gif") return "image/gif";
    if (extension == ".svg") return "image/svg+xml";
    if (extension == ".zip") return "application/zip";
    if (extension == ".html" || extension == ".htm") return "text/html; charset=utf-8";
    return "application/octet-stream";
}
}
