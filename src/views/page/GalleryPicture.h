#pragma once

#include "views/grid/ClickableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Pictures;

/** The product page's large picture, with an "ENLARGE" badge under the pointer. Until the
    picture can be drawn (or when the product has none) it shows the product's mark on a
    tint of its kind's colour and a word saying why. A click raises `onOpen`; without
    pictures it takes no clicks and the pointer stays an arrow. */
class GalleryPicture final : public ClickableCard
{
public:
    explicit GalleryPicture (Pictures& pictures);
    ~GalleryPicture() override;

    /** The product's mark (may be null) and kind colour, for the stand-in. */
    void setMark (std::unique_ptr<juce::Drawable> mark, juce::Colour kindColour);

    /** The picture to show, already resolved; empty, with `productHasPictures` false, for a
        product without pictures. */
    void setPicture (const juce::String& address, bool productHasPictures);

    void paint (juce::Graphics&) override;

private:
    Pictures& pictures;
    std::unique_ptr<juce::Drawable> mark;
    juce::Colour kindColour;
    juce::String address;
    bool hasPictures = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GalleryPicture)
};
