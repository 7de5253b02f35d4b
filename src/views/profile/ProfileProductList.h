#pragma once

#include "views/profile/ProfileLayout.h"
#include "views/profile/ProfileProductRow.h"
#include "views/profile/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

/** The products under "MY PLUGINS": those on this computer first, then the rest, each
    group under its label with its count, and each product a row of its own. */
class ProfileProductList final : public juce::Component
{
public:
    ProfileProductList();
    ~ProfileProductList() override;

    /** One row per entry. The rows are made anew only when the products themselves change;
        otherwise each row takes its new entry, and a row under the mouse stays lit.
        @param icons  by product id, kept by the caller for as long as the list lives */
    void setEntries (const std::vector<ProfileRows::ProductEntry>& entries,
                     const std::map<juce::String, std::unique_ptr<juce::Drawable>>& icons);

    /** Puts the size of each group into `input`. */
    void fillLayoutInput (ProfileLayout::Input& input) const;

    void setLayout (const ProfileLayout::ProductParts& newLayout);

    std::function<void (int catalogIndex)> onOpenProduct;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::OwnedArray<ProfileProductRow> rows;
    ProfileLayout::ProductParts layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileProductList)
};
