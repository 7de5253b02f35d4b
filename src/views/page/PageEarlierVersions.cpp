/*
 * Turns a product's earlier versions into install buttons and draws their titles and bulleted
 * notes beside them. The buttons come from show, their labels and visibility from setState, and
 * their places from the rows given to setLayout. All three are matched by index, so they must be
 * given the same product's versions in the same order. A click goes out through onInstallVersion
 * and changes nothing here.
 */
#include "views/page/PageEarlierVersions.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/page/PageText.h"

PageEarlierVersions::PageEarlierVersions() = default;

PageEarlierVersions::~PageEarlierVersions() = default;

void PageEarlierVersions::show (const Catalog::Product& product)
{
    buttons.clear();
    for (const auto& earlier : product.earlier)
    {
        auto button = std::make_unique<juce::TextButton> ("Install " + earlier.version);
        button->setComponentID ("earlier " + earlier.version);
        // The version is copied into the callback, so a click doesn't depend on the product passed
        // to show still being alive.
        button->onClick = [this, version = earlier.version] {
            if (onInstallVersion)
                onInstallVersion (version);
        };
        // Added hidden: a new button stays out of sight until setState decides whether it is
        // visible.
        addChildComponent (*button);
        buttons.push_back (std::move (button));
    }
    resized();
}

void PageEarlierVersions::clear()
{
    buttons.clear();
    parts = {};
    repaint();
}

void PageEarlierVersions::setState (const Catalog::Product& product, const InstalledProduct& installed, bool busy,
                                    const ProductStatus& status)
{
    // Stops at the shorter list, so a product with fewer versions than there are buttons leaves
    // the remaining buttons as they were.
    for (size_t i = 0; i < buttons.size() && i < product.earlier.size(); ++i)
    {
        const auto state = PageText::earlierButtonFor (product, product.earlier[i], installed, busy, status);
        auto& button = *buttons[i];
        button.setButtonText (state.label);
        button.setTooltip (state.tooltip);
        button.setEnabled (state.enabled);
        button.setVisible (state.visible);
    }
}

void PageEarlierVersions::setLayout (const PageLayout::EarlierVersions& newParts, juce::Colour bulletColour)
{
    parts = newParts;
    bullet = bulletColour;
    resized();
    repaint();
}

void PageEarlierVersions::paint (juce::Graphics& g)
{
    for (const auto& row : parts.rows)
    {
        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (14.0f, Fonts::bold));
        g.drawText (row.title, row.titleArea, juce::Justification::centredLeft, true);

        for (const auto& note : row.notes)
        {
            g.setColour (bullet);
            g.fillEllipse (note.area.getX() - 15.0f, note.area.getY() + 7.0f, 5.0f, 5.0f);
            note.text.draw (g, note.area);
        }
    }
}

void PageEarlierVersions::resized()
{
    // A button without a row gets an empty rectangle, so it covers no area until setLayout
    // supplies one.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (i < parts.rows.size() ? parts.rows[i].button : juce::Rectangle<int>());
}
