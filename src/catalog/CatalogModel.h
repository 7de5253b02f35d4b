#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** The catalog: what the maker offers, as plain values read from catalog.json. */
namespace Catalog
{
enum class Kind
{
    instrument = 0,
    songwriting = 1,
    effect = 2,
    daw = 3
};

/** A downloadable package: the zip for one computer kind, or the Hub's own. */
struct Package
{
    juce::String url;      // address, path, reference relative to the catalog, or "shop:..."
    juce::String sha256;   // lower-case hexadecimal; empty means "no check"
    juce::int64 size = 0;  // bytes: the progress's total and the most a download may grow to
};

/** A purchasable edition of a product (the Studio's Lite, Pro and Pro AI). */
struct Edition
{
    juce::String id;
    juce::String name;
    double price = 0.0;  // 0 or less means free
    juce::String launch;
};

struct Picture
{
    juce::String url;
    juce::String caption;
    int width = 0;
    int height = 0;
};

/** A version of a product before its current one, which the user may go back to. */
struct EarlierVersion
{
    juce::String version;
    juce::String date;  // as the catalog gives it ("2026-10-02")
    juce::StringArray whatsNew;
    Package windowsPackage;
    Package macPackage;
    Package linuxPackage;

    /** The package this computer installs; its url is empty when there is none. */
    const Package& localPackage() const noexcept { return linuxPackage; }
};

struct Product
{
    juce::String id;
    juce::String name;
    juce::String family;
    juce::String tagline;
    juce::String description;
    juce::String mark;
    Kind kind = Kind::instrument;
    bool free = false;
    bool isNew = false;
    double price = 0.0;
    juce::String access;
    juce::String version { "0.0.0" };
    juce::String bundle;
    juce::StringArray replaces;
    juce::String appFolder;
    juce::String appExe;
    juce::String linuxExe;  // program file inside appFolder on Linux
    std::vector<Edition> editions;
    Package windowsPackage;
    Package macPackage;
    Package linuxPackage;
    juce::StringArray features;
    juce::StringArray whatsNew;
    std::vector<EarlierVersion> earlier;  // newest first, as the catalog lists them
    std::vector<std::pair<juce::String, juce::String>> facts;
    std::vector<Picture> pictures;
    juce::String card;

    /** The package this computer installs. */
    const Package& localPackage() const noexcept { return linuxPackage; }
    /** The program file inside the app folder on this computer. */
    const juce::String& localExe() const noexcept { return linuxExe; }
    bool isApp() const noexcept { return appFolder.isNotEmpty(); }
};

/** One loaded catalog. A non-empty error means nothing loaded; the text is shown as is. */
struct Contents
{
    juce::String source;
    juce::String error;
    juce::String warning;  // loaded, but the user should know (an expired catalog)
    std::optional<juce::Time> issued, expires;  // when the maker signed it and until when it holds
    std::vector<Product> products;
    bool developer = false;
    bool verified = false;
    juce::String hubVersion;
    Package hubPackage;       // the Hub's Windows package
    Package hubLinuxPackage;  // the Hub's package for this computer
    juce::String shopUrl;
    juce::String aiUrl;
    bool shopSimulated = false;
};

/** The product as it was at an earlier version: that version, its notes and its packages,
    everything else as now. What a job installs when the user goes back. */
Product atEarlierVersion (const Product& product, const EarlierVersion& earlier);

/** The product's earlier version `version`, or nullptr when the catalog lists none. */
const EarlierVersion* findEarlier (const Product& product, const juce::String& version);

/** "Instrument", "Songwriting", "Effect" or "DAW". */
juce::String kindName (Kind kind);
}
