#pragma once

#include "catalog/CatalogModel.h"
#include "views/page/GalleryPicture.h"
#include "views/page/GalleryThumbnail.h"
#include "views/page/PageLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class Pictures;

/** The pictures on the product page: the large picture, under it the shown picture's
    position ("2 / 4") and caption, and the thumbnails that choose which one is shown. It
    shows the selection it is given; the page decides what a click changes. */
class PageGallery final : public juce::Component
{
public:
    explicit PageGallery (Pictures& pictures);
    ~PageGallery() override;

    /** Takes the pictures of `product` (references resolved against `catalogSource`), asks
        the loader for every one of them and shows the first. */
    void show (const Catalog::Product& product, const juce::String& catalogSource);

    /** Shows no pictures. */
    void clear();

    /** The picture shown large, by its index among the product's pictures. */
    void setSelectedPicture (int index);

    /** Where the large picture, caption and thumbnails go, in the gallery's coordinates. */
    void setLayout (const PageLayout::Gallery& parts);

    std::function<void (int pictureIndex)> onSelect;   // a thumbnail other than the shown one was clicked
    std::function<void (int pictureIndex)> onEnlarge;  // the large picture was clicked

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Shown
    {
        juce::String address, caption;
    };

    void showSelection();

    Pictures& pictures;
    std::vector<Shown> shown;
    int selected = 0;
    PageLayout::Gallery parts;

    GalleryPicture largePicture;
    std::vector<std::unique_ptr<GalleryThumbnail>> thumbnails;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageGallery)
};
