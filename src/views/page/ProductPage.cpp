/*
 * Holds one product's page together: it keeps the product, its status and the selected picture,
 * and passes them to the child components. Data comes in through show, setState and setOffers;
 * layout then computes one PageLayout::Page, from which resized places the children and paint
 * draws the headings and text blocks. Clicks travel the other way, from a child's callback through
 * a relay to the page's own callback. The last width is remembered so that a change of content can
 * be laid out again without the caller.
 */
#include "views/page/ProductPage.h"

#include "views/look/Fonts.h"
#include "views/page/PageText.h"
#include "views/look/Palette.h"

ProductPage::ProductPage (Pictures& pictureSource) : gallery (pictureSource)
{
    addAndMakeVisible (gallery);
    addAndMakeVisible (header);
    addAndMakeVisible (actions);
    addAndMakeVisible (facts);
    addAndMakeVisible (earlierVersions);

    gallery.onSelect = [this] (int index) { selectPicture (index); };
    gallery.onEnlarge = [this] (int index) {
        if (onEnlarge)
            onEnlarge (index);
    };

    // The controller sets the page's callbacks later, so each relay reads its callback when called.
    const auto relay = [] (const std::function<void()>& callback) {
        // What is captured is a reference to the page's own std::function member, which lives as
        // long as the page. Capturing a copy here would freeze the callback while it is still
        // empty.
        return [&callback] {
            if (callback)
                callback();
        };
    };
    actions.onInstall = relay (onInstall);
    actions.onRemove = relay (onRemove);
    actions.onBuy = relay (onBuy);
    actions.onExplain = relay (onExplain);
    actions.onOpenApp = relay (onOpenApp);
    actions.onBuyEdition = [this] (const juce::String& editionId) {
        if (onBuyEdition)
            onBuyEdition (editionId);
    };
    earlierVersions.onInstallVersion = [this] (const juce::String& version) {
        if (onInstallVersion)
            onInstallVersion (version);
    };
}

ProductPage::~ProductPage() = default;

void ProductPage::show (const Catalog::Product& productToShow, const juce::String& catalogSource,
                        const InstalledProduct& installed, bool busy, double progress, const ProductStatus& newStatus,
                        const std::vector<EditionOffer>& offers)
{
    // The product must be in place before setState, which only clears the buttons when there is
    // none. The status must in turn be set before layout, which builds the facts from it.
    product = productToShow;
    selectedPicture = 0;

    gallery.show (*product, catalogSource);
    header.show (*product);
    earlierVersions.show (*product);

    setState (installed, busy, progress, newStatus);
    setOffers (offers);

    // Before the first layout the width is 0 and there is nothing to lay out for. Later this runs
    // even if setOffers has just laid the page out, because unchanged offers do not trigger a
    // layout.
    if (lastWidth > 0)
        layout (lastWidth);
}

void ProductPage::clear()
{
    // Reset first, because setOffers below may call layout, which must then find no product and
    // produce an empty page.
    product.reset();
    selectedPicture = 0;
    gallery.clear();
    header.clear();
    actions.clear();
    earlierVersions.clear();
    setOffers ({});
    page = {};
    // Called directly because emptying the page does not by itself change this component's size;
    // the children take their empty bounds here.
    resized();
    repaint();
}

void ProductPage::layout (int width)
{
    lastWidth = width;

    // The number of edition buttons is read from the actions, so offers have to be applied before
    // the layout that makes room for them.
    if (product.has_value())
        page = PageLayout::layoutPage (*product, selectedPicture, width, actions.getNumEditionButtons(),
                                       PageText::factsFor (*product, status));
    else
        page = {};

    gallery.setSelectedPicture (selectedPicture);
    gallery.setLayout (page.gallery);
    actions.setLayout (page.actions);
    facts.setRows (page.facts.rows);
    earlierVersions.setLayout (page.earlier, product.has_value() ? Palette::kindColour ((int) product->kind) : juce::Colour());

    const auto newBounds = juce::Rectangle<int> (getX(), getY(), width, page.height);

    // JUCE calls resized from setBounds only when the size changes. With the same size the
    // children may still have to move, for example after another picture is selected, so it is
    // called by hand.
    if (newBounds.getWidth() == getWidth() && newBounds.getHeight() == getHeight())
        resized();
    else
        setBounds (newBounds);

    repaint();
}

void ProductPage::setState (const InstalledProduct& installed, bool busy, double progress,
                            const ProductStatus& newStatus)
{
    // Kept as well as passed on, since layout needs it later for the facts.
    status = newStatus;

    if (product.has_value())
    {
        actions.setState (*product, installed, busy, progress, status);
        earlierVersions.setState (*product, installed, busy, status);
    }
    else
    {
        actions.clear();
    }
}

void ProductPage::setOffers (const std::vector<EditionOffer>& offers)
{
    // The editions row comes and goes with the buttons, moving everything below it.
    if (actions.setOffers (offers) && lastWidth > 0)
        layout (lastWidth);
}

void ProductPage::paint (juce::Graphics& g)
{
    if (! product.has_value())
        return;

    // One colour, chosen by the product's kind, marks the headings and the bullets.
    const auto colour = Palette::kindColour ((int) product->kind);

    for (const auto& heading : page.headings)
    {
        g.setColour (colour);
        // A bar 3 wide stands at the heading's left edge and the text starts 11 in, which leaves a
        // gap of 8.
        g.fillRect (heading.area.withWidth (3.0f));
        g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.18f));
        g.drawText (heading.text, heading.area.withTrimmedLeft (11.0f), juce::Justification::centredLeft, false);
    }

    for (const auto& block : page.blocks)
    {
        if (block.bulleted)
        {
            g.setColour (colour);
            // The bullet lies outside the block's area: it starts 15 to the left and is 5 wide, so
            // 10 remain before the text. The layout has to leave that margin free.
            g.fillEllipse (block.area.getX() - 15.0f, block.area.getY() + 7.0f, 5.0f, 5.0f);
        }

        block.text.draw (g, block.area);
    }

    page.tagline.text.draw (g, page.tagline.area);
}

void ProductPage::resized()
{
    gallery.setBounds (page.gallery.bounds);
    header.setBounds (page.header);
    actions.setBounds (page.actions.bounds);
    facts.setBounds (page.facts.bounds);
    earlierVersions.setBounds (page.earlier.bounds);
}

void ProductPage::selectPicture (int index)
{
    // The index is stored as given. The whole page is laid out again because the selected picture
    // is one of the inputs of layoutPage.
    selectedPicture = index;
    layout (lastWidth);
}
