#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** The proportions of the demo pictures, in pixels. */
enum class PictureShape
{
    card,      // 960 x 540 (16:9), the card picture
    wide,      // 1280 x 720 (16:9)
    standard,  // 1024 x 768 (4:3)
    square,    // 900 x 900
    tall,      // 720 x 960 (3:4)
    cinema     // 1260 x 540 (21:9)
};

/** What a picture shows, drawn like a screenshot of the product. */
enum class PictureScene
{
    synth,        // knobs, an oscilloscope and a keyboard
    keys,         // a large keyboard with a few controls
    drums,        // pads and a step grid
    reverb,       // a decay curve and room controls
    dynamics,     // meters and a transfer curve
    delay,        // echo taps over time
    songwriting,  // chord blocks over a piano roll
    arrangement,  // the Studio's tracks and clips
    mixer         // the Studio's channel strips
};

struct DemoPicture
{
    juce::String caption;
    PictureShape shape;
    PictureScene scene;
};

/** A version before the current one, offered for going back. Free products only: its
    package is a plain file beside the catalog. */
struct DemoEarlierVersion
{
    juce::String version;
    juce::String date;  // "2026-10-02"
    juce::StringArray whatsNew;
};

struct DemoEdition
{
    juce::String id;
    juce::String name;
    double price = 0.0;
    juce::String launch;
};

/** One product of the demo catalog, as it is written into catalog.json. */
struct DemoProduct
{
    juce::String id;  // also the mark
    juce::String name;
    juce::String family;
    juce::String kindKey;  // "instrument", "effect", "songwriting" or "studio"
    juce::String version;
    bool isFree = false;
    bool isNew = false;
    double price = 0.0;   // written for products that aren't free
    juce::String access;  // "soon", "testers" or empty
    juce::String tagline;
    juce::String description;
    juce::StringArray features;
    juce::StringArray whatsNew;
    juce::StringArray replaces;
    std::vector<std::pair<juce::String, juce::String>> facts;
    PictureScene cardScene = PictureScene::synth;
    std::vector<DemoPicture> pictures;
    std::vector<DemoEarlierVersion> earlier;  // newest first

    // The Studio only.
    juce::String appFolder, appExe, linuxExe;
    std::vector<DemoEdition> editions;

    /** Writes this product's digest in upper case, which readers must accept. */
    bool writesDigestInUpperCase = false;

    bool isApp() const noexcept { return appFolder.isNotEmpty(); }

    /** Sold in the shop: its package needs an account that may have it. */
    bool isSold() const noexcept { return ! isFree && (price > 0.0 || ! editions.empty()); }

    juce::String bundle() const { return isApp() ? juce::String() : name + ".vst3"; }
};

/** The demo catalog's products, in catalog order. */
const std::vector<DemoProduct>& demoProducts();
