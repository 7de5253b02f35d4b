#pragma once

#include "catalog/CatalogModel.h"
#include "views/pictures/Pictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A dark overlay over the whole window that shows one of a product's pictures at a time,
    whole, with its caption and arrows to the others. A click away from the arrows closes
    it; the keys (Escape, left, right) are the controller's, which calls `hide` and `step`. */
class Lightbox final : public juce::Component
{
public:
    explicit Lightbox (Pictures& pictureSource);
    ~Lightbox() override;

    /** Opens on picture `pictureIndex` of `product`, covering the parent; the picture
        references are resolved against `catalogSource`. Does nothing when the product has
        no pictures. */
    void show (const Catalog::Product& product, const juce::String& catalogSource, int pictureIndex);

    void hide();

    /** Shows the previous (-1) or next (+1) picture, wrapping at both ends. Nothing happens
        with fewer than two pictures. */
    void step (int delta);

    int getPictureIndex() const noexcept { return pictureIndex; }

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    int pictureCount() const;
    void drawBands (juce::Graphics& g, int count) const;
    static void drawArrow (juce::Graphics& g, juce::Point<float> centre, int direction);

    Pictures& pictures;
    Catalog::Product product;
    juce::String catalogSource;
    int pictureIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lightbox)
};
