/*
 * Keeps one row component per catalog product and places the rows in two groups, installed and not
 * installed. `setEntries` updates or rebuilds the rows, `fillLayoutInput` reports the size of each
 * group, and `setLayout` brings back the areas computed from those sizes. `resized` then deals the
 * areas out to the rows, and `paint` draws only the group labels, since the rows draw themselves.
 * After new entries the caller has to run the layout again, or the areas still match the old
 * groups.
 */
#include "views/profile/ProfileProductList.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileDrawing.h"

#include <algorithm>

namespace
{
const juce::Drawable* iconFor (const juce::String& productId,
                               const std::map<juce::String, std::unique_ptr<juce::Drawable>>& icons)
{
    const auto found = icons.find (productId);
    // Null when the id is unknown or its stored icon is null; the row then draws no icon.
    return found != icons.end() ? found->second.get() : nullptr;
}

void paintGroupLabel (juce::Graphics& g, const juce::String& title, int count, juce::Rectangle<float> area)
{
    if (area.isEmpty())
        return;

    g.setColour (Palette::muted);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.14f));
    g.drawText (title + "  " + ProfileDrawing::middleDot() + "  " + juce::String (count), area,
                juce::Justification::centredLeft, true);
}
}

ProfileProductList::ProfileProductList() = default;

ProfileProductList::~ProfileProductList() = default;

void ProfileProductList::setEntries (const std::vector<ProfileRows::ProductEntry>& entries,
                                     const std::map<juce::String, std::unique_ptr<juce::Drawable>>& icons)
{
    // Lists of different lengths compare as unequal. The catalog index counts as well as the id,
    // because each row's `onOpen` holds the index it was made with: the same products in a new
    // order need new rows.
    const auto sameProducts = std::equal (entries.begin(), entries.end(), rows.begin(), rows.end(),
                                          [] (const ProfileRows::ProductEntry& entry, const ProfileProductRow* row) {
                                              return entry.productId == row->getEntry().productId
                                                  && entry.catalogIndex == row->getEntry().catalogIndex;
                                          });

    if (sameProducts)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            rows[(int) i]->setEntry (entries[i], iconFor (entries[i].productId, icons));
    }
    else
    {
        rows.clear();

        for (const auto& entry : entries)
        {
            auto* row = rows.add (new ProfileProductRow (entry, iconFor (entry.productId, icons)));
            // The index is copied into the lambda, as `entry` is gone once the loop ends.
            row->onOpen = [this, index = entry.catalogIndex] { if (onOpenProduct != nullptr) onOpenProduct (index); };
            addAndMakeVisible (row);
        }
    }

    // Needed even when the rows were kept: a product that has just been installed moves to the
    // other group.
    resized();
}

void ProfileProductList::fillLayoutInput (ProfileLayout::Input& input) const
{
    input.installedCount = 0;
    input.notInstalledCount = 0;

    for (const auto* row : rows)
        (row->getEntry().installed ? input.installedCount : input.notInstalledCount)++;
}

void ProfileProductList::setLayout (const ProfileLayout::ProductParts& newLayout)
{
    layout = newLayout;
    // Called directly because the areas inside can change while the component's own bounds stay
    // the same.
    resized();
    repaint();
}

void ProfileProductList::paint (juce::Graphics& g)
{
    paintGroupLabel (g, "ON THIS COMPUTER", (int) layout.installedRows.size(), layout.installedLabel);
    paintGroupLabel (g, "NOT INSTALLED", (int) layout.notInstalledRows.size(), layout.notInstalledLabel);
}

void ProfileProductList::resized()
{
    // Rows keep catalog order within their group: installed first, then the rest.
    size_t installedBefore = 0, othersBefore = 0;

    for (auto* row : rows)
    {
        // Each group has its own counter. With rows installed, not installed, installed, the areas
        // used are installed 0, not installed 0 and installed 1.
        const auto& groupRows = row->getEntry().installed ? layout.installedRows : layout.notInstalledRows;
        const auto position = row->getEntry().installed ? installedBefore++ : othersBefore++;
        // Until a new layout arrives there can be more rows than areas; a row left over gets an
        // empty area and paints nothing.
        row->setArea (position < groupRows.size() ? groupRows[position] : juce::Rectangle<float>());
    }
}
