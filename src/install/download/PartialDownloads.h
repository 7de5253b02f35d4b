#pragma once

#include "catalog/CatalogModel.h"

#include <optional>

/** Downloads that broke off part-way and may be continued by a later job, even after the
    Hub was restarted: the package file stays in the product's work folder beside a note of
    what it is (the address it was fetched from, its digest and size, and the server's
    validator). A note is good for a day. Only a package whose digest is known is kept: the
    digest is what proves the continued file whole.

    The `Catalog::Package` given to find and keep describes the package as it is fetched:
    its `url` is the address actually asked for (a shop package's with its edition), its
    digest and size those the download checks against. */
namespace PartialDownloads
{
inline constexpr const char* packageFileName = "package.zip";
inline constexpr const char* noteFileName = "partial.json";
inline constexpr juce::int64 keptForMs = 24 * 60 * 60 * 1000;

/** What an earlier try left that this package's download may continue from. */
struct Kept
{
    juce::String validator;
    juce::int64 bytes = 0;
};

/** The part kept in `workFolder` for this package: its note names the same address,
    digest and size, is less than a day old, and the file is there, not empty and not
    yet whole. Nothing otherwise, and nothing for a package without a digest. */
std::optional<Kept> find (const juce::File& workFolder, const Catalog::Package& package, juce::Time now);

/** Writes the note that lets a later job continue the package file in `workFolder`, as a
    whole new file put in place in one step. False, and nothing written, for a package
    without a digest. */
bool keep (const juce::File& workFolder, const Catalog::Package& package, const juce::String& validator, juce::Time now);

/** Clears the temp folder after a job or at start-up: everything goes but the kept parts
    of downloads that are still good (their package file and note) and what a running Hub
    holds (see TempFolderLocks), and the folder itself when nothing is left in it. */
void tidy (const juce::File& tempFolder, juce::Time now);
}
