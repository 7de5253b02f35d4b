#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductStatus.h"
#include "views/page/PageLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The "EARLIER VERSIONS" section of the product page: each version's title, its notes
    and its install button. It shows what it is given and raises `onInstallVersion`. */
class PageEarlierVersions final : public juce::Component
{
public:
    PageEarlierVersions();
    ~PageEarlierVersions() override;

    /** One button per earlier version of `product` (none without), in its order. */
    void show (const Catalog::Product& product);
    void clear();

    /** Which buttons show and may be pressed, for the installed state and the job. */
    void setState (const Catalog::Product& product, const InstalledProduct& installed, bool busy,
                   const ProductStatus& status);

    /** The rows in the section's coordinates, and the colour of the bullets. */
    void setLayout (const PageLayout::EarlierVersions& parts, juce::Colour bulletColour);

    std::function<void (const juce::String& version)> onInstallVersion;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::vector<std::unique_ptr<juce::TextButton>> buttons;  // one per earlier version
    PageLayout::EarlierVersions parts;
    juce::Colour bullet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageEarlierVersions)
};
