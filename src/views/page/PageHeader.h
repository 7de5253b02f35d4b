#pragma once

#include "catalog/CatalogModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The head of the product page's right column: the product's mark in a 64-pixel column,
    then its family and kind line, its title and "Version x". */
class PageHeader final : public juce::Component
{
public:
    PageHeader();
    ~PageHeader() override;

    void show (const Catalog::Product& product);
    void clear();

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> mark;
    juce::Colour kindColour;
    juce::String kindLine, title, versionLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageHeader)
};
