/*
 * Shows one product's pictures: a large one, its position and caption, and a strip of thumbnails.
 * show resolves the picture addresses and builds a thumbnail for each, and setLayout places them.
 * A click on a thumbnail only raises onSelect; the picture changes when the owner answers with
 * setSelectedPicture. The index in selected ties the large picture, the caption and the
 * highlighted thumbnail together, and showSelection brings the first and last in line with it.
 */
#include "views/page/PageGallery.h"

#include "catalog/References.h"
#include "views/look/Fonts.h"
#include "views/look/Icons.h"
#include "views/page/PageText.h"
#include "views/look/Palette.h"
#include "views/pictures/Pictures.h"

PageGallery::PageGallery (Pictures& sharedPictures) : pictures (sharedPictures), largePicture (sharedPictures)
{
    // The gallery's right edge is the large picture's, so it goes unclipped too.
    setPaintingIsUnclipped (true);

    addAndMakeVisible (largePicture);
    // Reads selected at the time of the click, so this one callback serves whichever picture is
    // shown.
    largePicture.onOpen = [this] {
        if (onEnlarge)
            onEnlarge (selected);
    };
}

PageGallery::~PageGallery() = default;

void PageGallery::show (const Catalog::Product& product, const juce::String& catalogSource)
{
    shown.clear();
    thumbnails.clear();

    for (const auto& picture : product.pictures)
    {
        const auto address = Catalog::resolveReference (catalogSource, picture.url);
        // The result is not used here; the call is made so that loading starts for pictures not
        // yet selected too.
        pictures.get (address);
        shown.push_back ({ address, picture.caption });

        // Taken before the push, so it equals this picture's index in both shown and thumbnails.
        const auto index = (int) thumbnails.size();
        auto thumbnail = std::make_unique<GalleryThumbnail> (pictures, address);
        thumbnail->onOpen = [this, index] {
            if (index != selected && onSelect)
                onSelect (index);
        };
        addChildComponent (*thumbnail);
        thumbnails.push_back (std::move (thumbnail));
    }

    largePicture.setMark (iconFor (product.mark), Palette::kindColour ((int) product.kind));
    // Set directly, because setSelectedPicture returns early when the index is already 0 and would
    // leave the previous product's picture showing.
    selected = 0;
    showSelection();
    resized();
}

void PageGallery::clear()
{
    shown.clear();
    thumbnails.clear();
    largePicture.setMark (nullptr, {});
    selected = 0;
    showSelection();
}

void PageGallery::setSelectedPicture (int index)
{
    if (index == selected)
        return;

    // The index is stored unchecked; showSelection and paint treat one out of range as no picture.
    selected = index;
    showSelection();
}

void PageGallery::setLayout (const PageLayout::Gallery& newParts)
{
    parts = newParts;
    resized();
    repaint();
}

void PageGallery::paint (juce::Graphics& g)
{
    const auto count = (int) shown.size();

    if (count == 0 || ! juce::isPositiveAndBelow (selected, count))
        return;

    auto row = parts.caption;

    // With a single picture there is no position to show, so the caption takes the row.
    if (count >= 2)
    {
        // The position takes 44 pixels off the left of the row, or the whole row if it is
        // narrower, and the caption gets the rest.
        const auto position = row.removeFromLeft (juce::jmin (44, row.getWidth()));
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
        g.drawText (PageText::picturePosition (selected, count), position, juce::Justification::centredLeft, false);
    }

    g.setColour (Palette::slate);
    g.setFont (Fonts::uiFont (12.5f));
    g.drawFittedText (shown[(size_t) selected].caption, row, juce::Justification::centredLeft, 1, 0.85f);
}

void PageGallery::resized()
{
    largePicture.setBounds (parts.largePicture);

    for (size_t i = 0; i < thumbnails.size(); ++i)
    {
        // The layout gives no places to a single picture's thumbnail.
        const bool isPlaced = i < parts.thumbnails.size();
        thumbnails[i]->setBounds (isPlaced ? parts.thumbnails[i] : juce::Rectangle<int>());
        thumbnails[i]->setVisible (isPlaced);
    }
}

void PageGallery::showSelection()
{
    const bool isShown = juce::isPositiveAndBelow (selected, (int) shown.size());
    // An index out of range gives an empty address; the second argument still tells whether the
    // product has pictures at all.
    largePicture.setPicture (isShown ? shown[(size_t) selected].address : juce::String(), ! shown.empty());

    for (size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i]->setSelected ((int) i == selected);

    repaint();
}
