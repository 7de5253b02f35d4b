/*
 * Shows one catalog product as a page with pictures, texts, status and buttons, and turns clicks
 * into callbacks for its owner. Content arrives through show, setState and setOffers; layout turns
 * it into the rectangles in `page`, which painting, button placement and mouse hits all read.
 * Those rectangles must therefore be rebuilt whenever the product, the selected picture, the width
 * or the presence of edition buttons changes. Until layout has been given a width, show and
 * setOffers only store their input. Without a valid product index the page paints nothing and
 * ignores clicks.
 */
#include "views/ProductPage.h"

#include "catalog/References.h"
#include "views/CardLayout.h"
#include "views/Fonts.h"
#include "views/Icons.h"
#include "views/PageText.h"
#include "views/Palette.h"

#include <algorithm>

ProductPage::ProductPage (Pictures& pictureSource) : pictures (pictureSource)
{
    // Added hidden: applyButtonState decides when each one appears, once there is a product.
    addChildComponent (actionButton);
    addChildComponent (removeButton);
    actionButton.setComponentID ("action");
    removeButton.setComponentID ("remove");

    actionButton.onClick = [this] { actionClicked(); };
    // The callback is tested at the click, not here, so the owner may set it at any time or leave
    // it empty.
    removeButton.onClick = [this] {
        if (onRemove)
            onRemove();
    };
}

ProductPage::~ProductPage() = default;

void ProductPage::show (const Catalog::Contents& contents, int newProductIndex, const InstalledProduct& newInstalled,
                        bool isBusy, double newProgress, const ProductStatus& newStatus,
                        const std::vector<EditionOffer>& newOffers)
{
    // A negative or too large index empties the page instead of leaving the previous product on
    // it.
    if (! juce::isPositiveAndBelow (newProductIndex, (int) contents.products.size()))
    {
        clear();
        return;
    }

    // The page keeps its own contents, so it doesn't depend on the caller's object after this
    // call. Pointers from shownProduct point into this member and must not be held across show or
    // clear.
    catalog = contents;
    productIndex = newProductIndex;
    selectedPicture = 0;
    // The hovered thumbnail number belonged to the previous product's pictures.
    setHover (-1, false);

    const auto& product = catalog.products[(size_t) productIndex];
    mark = iconFor (product.mark);
    removeButton.setTooltip ("Remove " + product.name + " from this computer");

    // The returned images aren't used; this asks the picture source for each address ahead of
    // painting.
    for (size_t i = 0; i < product.pictures.size(); ++i)
        pictures.get (pictureAddress ((int) i));

    // State goes before offers: setOffers reads `busy` for its new buttons, and the layout it may
    // run reads `status` for the facts.
    setState (newInstalled, isBusy, newProgress, newStatus);
    setOffers (newOffers);

    // Needed even after setOffers, which returns without a layout when the offers are the same as
    // before.
    if (lastWidth > 0)
        layout (lastWidth);
}

void ProductPage::clear()
{
    catalog = {};
    productIndex = -1;
    mark.reset();
    selectedPicture = 0;
    setHover (-1, false);
    // Comes after the index is reset, so a layout started from here finds no product and builds an
    // empty page. With no offers to drop it returns early, which is why `page` is also emptied
    // below.
    setOffers ({});
    actionButton.setVisible (false);
    removeButton.setVisible (false);
    page = {};
    repaint();
}

void ProductPage::layout (int width)
{
    lastWidth = width;

    if (const auto* product = shownProduct())
        page = PageLayout::layoutPage (*product, selectedPicture, width, ! editionButtons.empty(),
                                       PageText::factsFor (*product, status));
    else
        page = {};

    // The owner chooses the position and the width; the height follows from the content.
    const auto newBounds = juce::Rectangle<int> (getX(), getY(), width, page.height);

    // setBounds calls resized only when the size changes. A new layout can move the buttons at an
    // unchanged size, so resized is called directly in that case.
    if (newBounds.getWidth() == getWidth() && newBounds.getHeight() == getHeight())
        resized();
    else
        setBounds (newBounds);

    repaint();
}

void ProductPage::setState (const InstalledProduct& newInstalled, bool isBusy, double newProgress,
                            const ProductStatus& newStatus)
{
    installed = newInstalled;
    busy = isBusy;
    progress = newProgress;
    status = newStatus;

    // The button's look and its click action both come from this one result, so they can't
    // disagree. With no product both fall back to defaults.
    if (const auto* product = shownProduct())
    {
        const auto button = PageText::actionButtonFor (*product, installed, busy, status);
        buttonState = button.state;
        canOpen = button.canOpen;
    }
    else
    {
        buttonState = {};
        canOpen = false;
    }

    applyButtonState();
    // Puts the buttons back on the current `page` rectangles; no new layout is made here.
    resized();
    repaint();
}

void ProductPage::setOffers (const std::vector<EditionOffer>& newOffers)
{
    // The form of std::equal with both ends also compares the lengths, so a shorter or longer list
    // counts as different and nothing is read past its end. Equal ids and labels in the same order
    // keep the existing buttons.
    const auto sameOffers = std::equal (newOffers.begin(), newOffers.end(), offers.begin(), offers.end(),
                                        [] (const EditionOffer& a, const EditionOffer& b) {
                                            return a.id == b.id && a.label == b.label;
                                        });
    if (sameOffers)
        return;

    offers = newOffers;
    editionButtons.clear();

    for (const auto& offer : offers)
    {
        auto button = std::make_unique<juce::TextButton> (offer.label, offer.description);
        button->setColour (juce::TextButton::buttonOnColourId, Palette::amber);
        // Toggled on for its looks alone: a TextButton uses buttonOnColourId only in that state.
        button->setToggleState (true, juce::dontSendNotification);
        button->setEnabled (! busy);
        // The id is copied into the lambda, so the click doesn't depend on `offers` staying in
        // place.
        button->onClick = [this, id = offer.id] {
            if (onBuyEdition)
                onBuyEdition (id);
        };
        addAndMakeVisible (*button);
        editionButtons.push_back (std::move (button));
    }

    // The editions row comes and goes with the buttons, moving everything below it.
    if (lastWidth > 0)
        layout (lastWidth);
}

void ProductPage::paint (juce::Graphics& g)
{
    const auto* product = shownProduct();

    // The drawing helpers take `page` as it is, so it must have been laid out for this same
    // product.
    if (product == nullptr)
        return;

    drawLargePicture (g, *product);
    drawCaption (g, *product);
    drawThumbnails (g);
    drawTexts (g);
    drawHeader (g, *product);
    drawStatusRow (g, *product);
    drawFacts (g);
}

void ProductPage::resized()
{
    const auto buttons = PageLayout::actionButtons (page.buttons);
    actionButton.setBounds (buttons.action);
    removeButton.setBounds (buttons.remove);

    // One rectangle per button is expected back, since the loop below indexes the result by button
    // number. An empty `page` gives the buttons empty bounds.
    const auto editionBounds = PageLayout::editionButtons (page.editions, (int) editionButtons.size());

    for (size_t i = 0; i < editionButtons.size(); ++i)
        editionButtons[i]->setBounds (editionBounds[i]);
}

void ProductPage::mouseMove (const juce::MouseEvent& event)
{
    const auto* product = shownProduct();
    const auto point = event.getPosition();

    int thumbnail = -1;

    // Goes from last to first, the reverse of the drawing order, so the one drawn on top would win
    // if two overlapped. -1 remains when none is hit.
    for (int i = (int) page.thumbnails.size(); --i >= 0;)
    {
        if (page.thumbnails[(size_t) i].contains (point))
        {
            thumbnail = i;
            break;
        }
    }

    // Without pictures this area shows a placeholder that can't be enlarged, so it gets no hand
    // cursor.
    const bool overPicture = product != nullptr && ! product->pictures.empty() && page.largePicture.contains (point);
    setHover (thumbnail, overPicture);
}

void ProductPage::mouseExit (const juce::MouseEvent&)
{
    setHover (-1, false);
}

void ProductPage::mouseUp (const juce::MouseEvent& event)
{
    const auto* product = shownProduct();

    // A press that became a drag isn't a click.
    if (product == nullptr || event.mouseWasDraggedSinceMouseDown())
        return;

    const auto point = event.getPosition();

    if (! product->pictures.empty() && page.largePicture.contains (point))
    {
        if (onEnlarge)
            onEnlarge (selectedPicture);
        return;
    }

    for (int i = (int) page.thumbnails.size(); --i >= 0;)
    {
        if (! page.thumbnails[(size_t) i].contains (point))
            continue;

        if (i != selectedPicture)
        {
            selectedPicture = i;
            // A full layout rather than a repaint, because the selected picture is one of
            // layoutPage's inputs. Clicking the thumbnail already selected skips it.
            layout (lastWidth);
        }
        return;
    }
}

const Catalog::Product* ProductPage::shownProduct() const
{
    // The one place that checks the index; the other methods rely on nullptr meaning that there is
    // no product.
    if (! juce::isPositiveAndBelow (productIndex, (int) catalog.products.size()))
        return nullptr;

    return &catalog.products[(size_t) productIndex];
}

juce::String ProductPage::pictureAddress (int index) const
{
    const auto* product = shownProduct();

    if (product == nullptr || ! juce::isPositiveAndBelow (index, (int) product->pictures.size()))
        return {};

    // The catalog's picture url may be relative, so it is resolved against where the catalog came
    // from. An index outside the pictures gives an empty address above.
    return Catalog::resolveReference (catalog.source, product->pictures[(size_t) index].url);
}

juce::Colour ProductPage::kindColour() const
{
    const auto* product = shownProduct();
    return Palette::kindColour (product == nullptr ? 0 : (int) product->kind);
}

void ProductPage::applyButtonState()
{
    const bool hasProduct = shownProduct() != nullptr;

    actionButton.setButtonText (buttonState.label);
    actionButton.setTooltip (buttonState.tooltip);
    actionButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonState.colour));
    actionButton.setEnabled (buttonState.enabled);
    // An enabled button that only explains stays unlit, so it looks different from one that opens,
    // buys or installs.
    actionButton.setToggleState (buttonState.enabled && ! buttonState.explainsSoon, juce::dontSendNotification);
    // An "INSTALLED" label leaves nothing to press, so the button goes away unless a job is
    // running. This compares the exact text from PageText::actionButtonFor, so the two must change
    // together.
    actionButton.setVisible (hasProduct && (busy || buttonState.label != "INSTALLED"));

    removeButton.setVisible (hasProduct && installed.present && ! busy);

    // setState must reach the existing edition buttons too, since setOffers sets this only when it
    // makes them.
    for (auto& button : editionButtons)
        button->setEnabled (! busy);
}

void ProductPage::actionClicked()
{
    // Calling an empty std::function would throw, so an unset callback makes the click do nothing.
    const auto call = [] (const std::function<void()>& callback) {
        if (callback)
            callback();
    };

    // The first match wins: a product that can be opened is opened even if its state also says it
    // buys. Installing is what remains when no flag is set.
    if (canOpen)
        call (onOpenApp);
    else if (buttonState.buys)
        call (onBuy);
    else if (buttonState.explainsSoon)
        call (onExplain);
    else
        call (onInstall);
}

void ProductPage::setHover (int thumbnail, bool overPicture)
{
    // Mouse moves arrive continuously; without this test each one would repaint the whole page.
    if (thumbnail == hoveredThumbnail && overPicture == overLargePicture)
        return;

    hoveredThumbnail = thumbnail;
    overLargePicture = overPicture;
    setMouseCursor (thumbnail >= 0 || overPicture ? juce::MouseCursor::PointingHandCursor
                                                  : juce::MouseCursor::NormalCursor);
    repaint();
}

void ProductPage::drawLargePicture (juce::Graphics& g, const Catalog::Product& product) const
{
    const auto area = page.largePicture.toFloat();
    juce::Path shape;
    shape.addRoundedRectangle (area, 12.0f);

    {
        // The rounded clip lasts until the end of this block, so the outline further down is drawn
        // unclipped.
        const juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (shape);
        g.setColour (Palette::nightInk);
        g.fillPath (shape);

        const auto address = pictureAddress (selectedPicture);

        if (pictures.draw (g, address, area, true))
        {
            if (overLargePicture)
            {
                // The badge shrinks before it breaks its 12-pixel margins: in an area 400 wide it
                // is 104, in one 100 wide it is 100 - 24 = 76.
                const auto badgeWidth = juce::jmin (104.0f, area.getWidth() - 24.0f);
                const auto badgeHeight = juce::jmin (26.0f, area.getHeight() - 24.0f);
                const juce::Rectangle<float> badge (area.getRight() - 12.0f - badgeWidth,
                                                    area.getBottom() - 12.0f - badgeHeight, badgeWidth, badgeHeight);
                g.setColour (Palette::withAlphaByte (Palette::nightInk, 0xD1));
                g.fillRoundedRectangle (badge, 13.0f);
                g.setColour (Palette::mist);
                g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.14f));
                g.drawText ("ENLARGE", badge, juce::Justification::centred, false);
            }
        }
        else
        {
            const auto colour = kindColour();
            // The kind's colour starts at alpha 0x24, 36 of 255 or about 14 percent, so the dark
            // fill beneath still shows through and the tint fades towards the bottom right.
            g.setGradientFill (juce::ColourGradient (Palette::withAlphaByte (colour, 0x24), area.getTopLeft(),
                                                     Palette::nightInk, area.getBottomRight(), false));
            g.fillPath (shape);

            if (mark != nullptr)
                mark->drawWithin (g, juce::Rectangle<float> (72.0f, 72.0f).withCentre (area.getCentre()),
                                  juce::RectanglePlacement::centred, 0.5f);

            g.setColour (Palette::muted);
            g.setFont (Fonts::uiFont (12.0f, Fonts::bold, 0.08f));
            // The text starts 50 below the centre. The 72-pixel mark ends 36 below it, which
            // leaves a gap of 14.
            g.drawText (PageText::missingPictureText (! product.pictures.empty(), pictures.hasFailed (address)),
                        juce::Rectangle<float> (area.getX(), area.getCentreY() + 50.0f, area.getWidth(), 18.0f),
                        juce::Justification::centred, false);
        }
    }

    g.setColour (Palette::line);
    // The line is 1 pixel wide and centred on its path; moving the path in by half of that keeps
    // the outline inside the picture area.
    g.drawRoundedRectangle (area.reduced (0.5f), 12.0f, 1.0f);
}

void ProductPage::drawCaption (juce::Graphics& g, const Catalog::Product& product) const
{
    const auto count = (int) product.pictures.size();

    // Guards the caption lookup at the end, which indexes the pictures directly.
    if (count == 0 || ! juce::isPositiveAndBelow (selectedPicture, count))
        return;

    auto row = page.caption;

    // With a single picture there is no position to show, so the caption takes the row.
    if (count >= 2)
    {
        const auto position = row.removeFromLeft (juce::jmin (44, row.getWidth()));
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
        g.drawText (PageText::picturePosition (selectedPicture, count), position, juce::Justification::centredLeft, false);
    }

    g.setColour (Palette::slate);
    g.setFont (Fonts::uiFont (12.5f));
    g.drawFittedText (product.pictures[(size_t) selectedPicture].caption, row, juce::Justification::centredLeft, 1, 0.85f);
}

void ProductPage::drawThumbnails (juce::Graphics& g) const
{
    for (int i = 0; i < (int) page.thumbnails.size(); ++i)
    {
        const auto area = page.thumbnails[(size_t) i].toFloat();
        const bool isSelected = i == selectedPicture;
        const bool isHovered = i == hoveredThumbnail;

        {
            const juce::Graphics::ScopedSaveState clip (g);
            juce::Path shape;
            shape.addRoundedRectangle (area, 6.0f);
            g.reduceClipRegion (shape);
            g.setColour (Palette::nightInk);
            g.fillPath (shape);
            // The result is ignored: if no picture is drawn, the dark fill stays as the thumbnail.
            pictures.draw (g, pictureAddress (i), area, true);

            if (! isSelected)
            {
                // A veil of the canvas colour dims the thumbnails not selected: 0x59 is about 35
                // percent, eased to 0x1A, about 10 percent, under the mouse.
                g.setColour (Palette::withAlphaByte (Palette::canvas, isHovered ? 0x1A : 0x59));
                g.fillPath (shape);
            }
        }

        if (isSelected)
        {
            g.setColour (Palette::accent);
            g.drawRoundedRectangle (area.reduced (1.0f), 6.0f, 2.0f);
        }
        else
        {
            g.setColour (isHovered ? Palette::muted : Palette::rule);
            g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
        }
    }
}

void ProductPage::drawTexts (juce::Graphics& g) const
{
    const auto colour = kindColour();

    for (const auto& heading : page.headings)
    {
        g.setColour (colour);
        g.fillRect (heading.area.withWidth (3.0f));
        g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.18f));
        // The coloured bar takes 3 of the 11 pixels trimmed off, leaving 8 between bar and text.
        g.drawText (heading.text, heading.area.withTrimmedLeft (11.0f), juce::Justification::centredLeft, false);
    }

    for (const auto& block : page.blocks)
    {
        if (block.bulleted)
        {
            g.setColour (colour);
            // The bullet sits outside the block's area: it starts 15 pixels left of the text and
            // is 5 wide, leaving a gap of 10. The layout has to keep that strip free.
            g.fillEllipse (block.area.getX() - 15.0f, block.area.getY() + 7.0f, 5.0f, 5.0f);
        }

        block.text.draw (g, block.area);
    }

    page.tagline.text.draw (g, page.tagline.area);
}

void ProductPage::drawHeader (juce::Graphics& g, const Catalog::Product& product) const
{
    const auto header = page.header.toFloat();

    if (mark != nullptr)
    {
        // Scaled about its own centre into the middle of the 64-pixel column.
        const auto markCentre = mark->getDrawableBounds().getCentre() * 0.64f;
        const juce::Point<float> columnCentre (header.getX() + 32.0f, header.getCentreY());
        // Scaling about the origin also moves the mark's centre, so the shift starts from the
        // scaled centre. For a mark centred at (50, 50) that is (32, 32), and the translation
        // carries it to the column's centre.
        mark->draw (g, 1.0f, juce::AffineTransform::scale (0.64f).translated (columnCentre - markCentre));
    }

    // Skips the 64-pixel mark column and a 16-pixel gap. The kind line takes 18 of the height and
    // the title 36; the version gets whatever is left.
    auto text = header.withTrimmedLeft (80.0f);
    g.setColour (kindColour());
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.16f));
    g.drawText (CardLayout::kindLine (product), text.removeFromTop (18.0f), juce::Justification::centredLeft, true);

    const auto title = CardLayout::displayName (product);
    const auto titleArea = text.removeFromTop (36.0f);
    g.setColour (Palette::ink);
    g.setFont (CardLayout::titleFont (title, titleArea.getWidth(), 23.0f, 14.0f));
    g.drawFittedText (title.toUpperCase(), titleArea.toNearestInt(), juce::Justification::centredLeft, 1, 0.85f);

    g.setColour (Palette::muted);
    g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
    g.drawText ("Version " + product.version, text, juce::Justification::centredLeft, true);
}

void ProductPage::drawStatusRow (juce::Graphics& g, const Catalog::Product& product) const
{
    auto row = page.status;

    for (const auto& pill : PageText::statusPills (product, status))
    {
        // Each pill cuts its width and an 8-pixel gap off the row, so the bar or text below starts
        // after the last one. Pills narrow to what is left rather than overrun the row.
        const auto width = juce::jmin (row.getWidth(), Fonts::pillWidth (pill.text));
        const auto area = row.removeFromLeft (width).withSizeKeepingCentre (width, 20.0f);
        Fonts::drawPill (g, pill.text, area, juce::Colour (pill.colour));
        row.removeFromLeft (juce::jmin (row.getWidth(), 8.0f));
    }

    // A negative progress means there is none to show. Zero already draws an empty track, which
    // takes the place of the installed line.
    if (progress >= 0.0)
    {
        const auto track = row.withSizeKeepingCentre (row.getWidth(), 6.0f);
        g.setColour (Palette::line);
        g.fillRoundedRectangle (track, 3.0f);
        g.setColour (Palette::accent);
        // Clamped so that a value above 1 can't run past the track: 0.25 fills 50 of 200 pixels,
        // and 1.2 fills all 200.
        g.fillRoundedRectangle (track.withWidth (track.getWidth() * (float) juce::jlimit (0.0, 1.0, progress)), 3.0f);
        return;
    }

    g.setColour (installed.present ? Palette::slate : Palette::muted);
    g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
    g.drawFittedText (installedLine (product, installed), row.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}

void ProductPage::drawFacts (juce::Graphics& g) const
{
    for (const auto& fact : page.facts)
    {
        const auto row = fact.area;
        g.setColour (Palette::line);
        g.fillRect (row.withHeight (1.0f));

        // The label gets 40 percent of the row, up to 124 pixels: 100 in a row 250 wide, 124 in
        // one 400 wide.
        const auto labelWidth = juce::jmin (0.4f * row.getWidth(), 124.0f);
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.1f));
        g.drawText (fact.label.toUpperCase(), row.withWidth (labelWidth), juce::Justification::centredLeft, true);

        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (13.0f));
        g.drawFittedText (fact.value, row.withTrimmedLeft (labelWidth).toNearestInt(), juce::Justification::centredLeft,
                          1, 0.8f);
    }

    // Each row draws only its top line, so the last one needs a closing line at its bottom. The
    // test is required because back() on an empty list is undefined.
    if (! page.facts.empty())
    {
        g.setColour (Palette::line);
        g.fillRect (page.facts.back().area.withY (page.facts.back().area.getBottom()).withHeight (1.0f));
    }
}
