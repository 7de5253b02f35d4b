#pragma once

#include "views/page/PageLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The "AT A GLANCE" table on the product page: one row per fact, its label in small
    capitals on the left and its value beside it, with a line above every row and one
    under the last. */
class PageFacts final : public juce::Component
{
public:
    PageFacts();
    ~PageFacts() override;

    /** The rows with their places in the table's coordinates. */
    void setRows (std::vector<PageLayout::FactRow> rows);

    void paint (juce::Graphics&) override;

private:
    std::vector<PageLayout::FactRow> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageFacts)
};
