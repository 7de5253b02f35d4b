#pragma once

#include "views/grid/ClickableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Pictures;

/** One of the small pictures under the product page's large picture: outlined in the
    accent colour when it is the one shown large, otherwise dimmed, less so under the
    pointer. A click on it raises `onOpen`. */
class GalleryThumbnail final : public ClickableCard
{
public:
    /** @param pictures    shared loader, must outlive the thumbnail
        @param address     the picture, already resolved */
    GalleryThumbnail (Pictures& pictures, const juce::String& address);
    ~GalleryThumbnail() override;

    void setSelected (bool isSelected);
    bool isSelected() const noexcept { return selected; }

    void paint (juce::Graphics&) override;

private:
    Pictures& pictures;
    const juce::String address;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GalleryThumbnail)
};
