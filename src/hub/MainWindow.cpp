// The main window's own drawing and layout: header, toolbar, grid, footer.

#include "hub/HubComponent.h"

#include "local/Versions.h"
#include "platform/Folders.h"
#include "views/Fonts.h"
#include "views/MainLayout.h"
#include "views/Palette.h"

namespace
{
    // tabLabelWidth measures in this font, so the widths it gives hold only while the tab buttons
    // draw their text in the same one.
    const juce::Font tabFont() { return Fonts::uiFont (11.5f, Fonts::bold, 0.1f); }
    // Rounds up: a label measured at 40.2 pixels is given 41, where a plain cast would give 40 and
    // clip it.
    int tabLabelWidth (const juce::String& text) { return (int) std::ceil (Fonts::textWidth (text, tabFont())); }
}

//==============================================================================
void HubComponent::GridArea::setMessage (const juce::String& newMessage)
{
    // layoutGrid calls this on each layout, so an unchanged message returns early and costs no
    // repaint.
    if (newMessage == message)
        return;
    message = newMessage;
    repaint();
}

void HubComponent::GridArea::paint (juce::Graphics& g)
{
    if (message.isEmpty())
        return;
    g.setColour (Palette::slate);
    g.setFont (Fonts::uiFont (15.0f));
    // The text keeps 40 pixels free on both sides, and jmax stops the width going negative in an
    // area narrower than 80. Capping the height at 240 holds the message near the top: in an area
    // 900 high it is centred at 120, not at 450. It may wrap to three lines and be squeezed to 90%
    // of its width.
    g.drawFittedText (message, juce::Rectangle<int> (40, 0, juce::jmax (0, getWidth() - 80), juce::jmin (getHeight(), 240)),
                      juce::Justification::centred, 3, 0.9f);
}

//==============================================================================
std::vector<GridRules::ProductFacts> HubComponent::productFacts() const
{
    // One entry per product, in catalog order: layoutGrid relies on facts[i] describing
    // catalog.products[i], so no product may be skipped here.
    std::vector<GridRules::ProductFacts> facts;
    facts.reserve (catalog.products.size());
    for (auto& product : catalog.products)
    {
        const auto found = installed.find (product.id);
        // A product without an entry counts as a default InstalledProduct. The lookup uses find
        // because this method is const and must not add entries to the map.
        const auto entry = found != installed.end() ? found->second : InstalledProduct();
        const auto status = statusOf (product);
        GridRules::ProductFacts f;
        f.kind = product.kind;
        f.present = entry.present;
        f.updateAvailable = updateAvailable (product, entry);
        f.installable = ::isInstallable (product, status);
        f.free = product.free;
        f.owned = status.owned;
        // Having no app folder is what makes a product count as a plugin here; its kind isn't
        // consulted.
        f.isPlugin = product.appFolder.isEmpty();
        facts.push_back (f);
    }
    return facts;
}

int HubComponent::tabStripWidth() const
{
    // Each tab takes its label plus 36 pixels, so labels of 30 and 50 give 66 + 86 = 152. The sum
    // uses the texts the buttons have at this moment, and resized passes it on to choose the
    // frame.
    int width = 0;
    for (auto& button : tabButtons)
        width += tabLabelWidth (button->getButtonText()) + 36;
    return width;
}

void HubComponent::updateToolbar()
{
    // GridRules decides every text and state from the facts, the developer flag and whether work
    // is going on; the rest of this method only copies the answer onto the buttons.
    const auto toolbar = GridRules::toolbarFor (productFacts(), catalog.developer, working);

    for (size_t tab = 0; tab < tabButtons.size(); ++tab)
    {
        tabButtons[tab]->setButtonText (toolbar.tabTexts[(int) tab]);
        // The toggle follows currentTab, not the other way round, so it is set without notifying
        // listeners as a user's click would.
        tabButtons[tab]->setToggleState ((int) tab == currentTab, juce::dontSendNotification);
    }

    auto apply = [] (juce::TextButton& button, const GridRules::BulkButton& state) {
        button.setButtonText (state.text);
        // A state with no tooltip leaves the button's present one in place.
        if (state.tooltip.isNotEmpty())
            button.setTooltip (state.tooltip);
        button.setToggleState (state.toggled, juce::dontSendNotification);
        button.setEnabled (state.enabled);
    };
    apply (installAllButton, toolbar.installAll);
    apply (updateAllButton, toolbar.updateAll);
    apply (installAllFreeButton, toolbar.installAllFree);
    refreshButton.setEnabled (toolbar.refreshEnabled);

    // The header's layout and the room for the subtitle both depend on whether this button shows,
    // so a flip needs a new layout. Testing for a real change first matters because resized lays
    // out the entire window, grid included.
    if (installAllButton.isVisible() != toolbar.installAll.visible)
    {
        installAllButton.setVisible (toolbar.installAll.visible);
        resized();
    }
}

void HubComponent::layoutGrid()
{
    // Applies the tab and the search to the catalog, then places what is left. It needs
    // gridViewport's current size, and it refreshes filteredIndices even while a page covers the
    // grid.
    const auto facts = productFacts();
    const auto query = searchBox.getText();
    const auto* studio = studioProduct();

    // The Studio's large card needs three things: a product in the catalog, a card that has a
    // Studio to show, and a tab among these three. Even then it must pass the same filter as
    // everything else.
    bool studioShown = false;
    if (studio != nullptr && studioCard->hasStudio()
        && (currentTab == GridRules::all || currentTab == GridRules::installedTab || currentTab == GridRules::updates))
    {
        // Subtracting the array's start turns the pointer into an index, which works only because
        // studio points into catalog.products itself. A pointer to a copy would give a meaningless
        // number.
        const auto index = (size_t) (studio - catalog.products.data());
        studioShown = GridRules::matchesFilter (*studio, facts[index], currentTab, query);
    }

    // What passes the filter also decides where the page's previous and next go.
    filteredIndices.clear();
    std::vector<ProductCard*> shownCards;
    // The cards run parallel to catalog.products and facts: the same i is used for all three, so
    // the cards must be rebuilt whenever the catalog's products change.
    for (size_t i = 0; i < cards.size(); ++i)
    {
        const bool passes = GridRules::matchesFilter (catalog.products[i], facts[i], currentTab, query);
        if (passes)
            filteredIndices.push_back ((int) i);
        // A daw product gets no ordinary card, as the Studio card stands for it in the grid. It is
        // already in filteredIndices by now, so previous and next can still reach its page.
        const bool shown = passes && catalog.products[i].kind != Catalog::Kind::daw;
        cards[i]->setVisible (shown);
        if (shown)
            shownCards.push_back (cards[i].get());
    }

    // Only the count of visible cards goes in, and the rectangles come back in that order:
    // grid.cards[k] belongs to shownCards[k], not to catalog product k.
    const auto grid = MainLayout::layoutGrid (gridViewport.getWidth(), gridViewport.getHeight(), studioShown, (int) shownCards.size());
    studioCard->setVisible (studioShown);
    if (studioShown)
        studioCard->setBounds (grid.studioCard);
    for (size_t k = 0; k < shownCards.size(); ++k)
        shownCards[k]->setBounds (grid.cards[k]);

    // The message appears only when neither a card nor the Studio card is left; otherwise the
    // empty string clears an earlier one.
    gridArea.setMessage (shownCards.empty() && ! studioShown ? GridRules::emptyMessage (currentTab, query) : juce::String());
    // Only the size changes. Keeping x and y means that a new layout doesn't throw away how far
    // the user has scrolled.
    gridArea.setBounds (gridArea.getX(), gridArea.getY(), grid.usableWidth, grid.areaHeight);
}

//==============================================================================
void HubComponent::resized()
{
    // An openProductIndex of -1 means that no product page is open. Either kind of page replaces
    // the grid's toolbar with the page's own.
    const bool pageShown = openProductIndex >= 0 || profileShown;
    const auto frame = MainLayout::layoutFrame (getWidth(), getHeight(), tabStripWidth(), pageShown, noticeBar.isVisible());
    // The header, toolbar and footer areas are kept because the paint methods draw into them later
    // without working out the layout again.
    headerArea = frame.header;
    toolbarArea = frame.toolbar;
    footerArea = frame.footer;
    noticeArea = frame.notice;
    narrowToolbar = frame.narrowToolbar;
    noticeBar.setBounds (noticeArea);

    // The layout has to know whether the install button shows, which is why updateToolbar calls
    // resized when that changes.
    const auto header = MainLayout::layoutHeaderButtons (headerArea, installAllButton.isVisible());
    profileButton.setBounds (header.profile);
    refreshButton.setBounds (header.refresh);
    installAllButton.setBounds (header.installAll);

    // Both toolbars share one strip, so each control is switched on or off here on every layout.
    // Previous and next belong to a product page only; the profile page has just the back button.
    for (auto& tab : tabButtons)
        tab->setVisible (! pageShown);
    searchBox.setVisible (! pageShown);
    updateAllButton.setVisible (! pageShown);
    installAllFreeButton.setVisible (! pageShown);
    backButton.setVisible (pageShown);
    previousButton.setVisible (openProductIndex >= 0);
    nextButton.setVisible (openProductIndex >= 0);

    if (pageShown)
    {
        // Only a product page can lead back to the profile. On the profile page itself the button
        // names the grid, which matches what closeProfile shows.
        const bool backToProfile = openProductIndex >= 0 && pageFromProfile;
        // CharPointer_UTF8 is needed because juce::String takes a plain char literal to be ASCII,
        // and these bytes are UTF-8.
        backButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xb9"))
                                  + (backToProfile ? "  PROFILE" : "  ALL PRODUCTS"));
        backButton.setTooltip (backToProfile ? "Back to your profile (Esc)" : "Back to everything (Esc)");
        const auto page = MainLayout::layoutPageToolbar (toolbarArea, openProductIndex >= 0);
        backButton.setBounds (page.back);
        previousButton.setBounds (page.previous);
        nextButton.setBounds (page.next);
    }
    else
    {
        // These are bare label widths, without the 36 pixels that tabStripWidth adds. The result
        // holds one rectangle per tab, in the same order as tabButtons.
        std::vector<int> widths;
        for (auto& tab : tabButtons)
            widths.push_back (tabLabelWidth (tab->getButtonText()));
        const auto toolbar = MainLayout::layoutGridToolbar (toolbarArea, narrowToolbar, widths);
        installAllFreeButton.setBounds (toolbar.installAllFree);
        updateAllButton.setBounds (toolbar.updateAll);
        searchBox.setBounds (toolbar.search);
        for (size_t i = 0; i < tabButtons.size(); ++i)
            tabButtons[i]->setBounds (toolbar.tabs[i]);
    }

    // The viewports get their bounds before anything inside them is laid out, since layoutGrid and
    // both page layouts read their sizes. The product and profile pages share one rectangle
    // because they are never shown together.
    gridViewport.setBounds (frame.gridViewport);
    pageViewport.setBounds (frame.pageViewport);
    profileViewport.setBounds (frame.pageViewport);
    layoutGrid();
    // The scroll bar's thickness is taken off so that it doesn't cover the page's right edge, and
    // jmax guards against a negative width in a tiny window.
    if (openProductIndex >= 0)
        productPage.layout (juce::jmax (0, pageViewport.getWidth() - MainLayout::scrollBarThickness));
    if (profileShown)
        profilePage.layOutForWidth (juce::jmax (0, profileViewport.getWidth() - MainLayout::scrollBarThickness));
    lightbox.setBounds (getLocalBounds());
}

void HubComponent::paintBackground (juce::Graphics& g, float width, float height)
{
    // This first fill covers every pixel, which it must: paint creates the image without clearing
    // it, so its contents are undefined until now.
    g.setGradientFill (juce::ColourGradient (Palette::white, 0.0f, 0.0f, Palette::canvas, 0.0f, height, false));
    g.fillAll();

    // Adds a soft round glow at the left and right edges, 15% of the way down, with a radius of
    // 45% of the width. In a 1000 by 800 window the centres are (0, 120) and (1000, 120) and the
    // radius is 450. Alpha runs from 0x1F, 31 of 255 or about 12%, to zero in the same colour, so
    // the fade doesn't shift in hue.
    for (auto [x, colour] : { std::pair { 0.0f, Palette::accent }, std::pair { width, Palette::hot } })
    {
        const juce::Point<float> centre (x, 0.15f * height);
        g.setGradientFill (juce::ColourGradient (Palette::withAlphaByte (colour, 0x1F), centre,
                                                 Palette::withAlphaByte (colour, 0x00), centre.translated (0.45f * width, 0.0f), true));
        g.fillAll();
    }
}

void HubComponent::paint (juce::Graphics& g)
{
    // Three full-window gradients cost more than everything else on screen: draw them once
    // per size (and display scale) and reuse the picture.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The picture is sized in physical pixels so that it stays sharp: a 1000 by 700 window at
    // scale 1.5 needs 1500 by 1050. A window moved to a display with another scale thus gets a new
    // picture too.
    const int imageWidth = juce::roundToInt ((float) getWidth() * scale), imageHeight = juce::roundToInt ((float) getHeight() * scale);
    if (imageWidth > 0 && imageHeight > 0
        && (background.getWidth() != imageWidth || background.getHeight() != imageHeight))
    {
        background = juce::Image (juce::Image::RGB, imageWidth, imageHeight, false);
        juce::Graphics backgroundGraphics (background);
        // With this transform paintBackground can work in window coordinates while its output
        // fills the larger picture.
        backgroundGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (backgroundGraphics, (float) getWidth(), (float) getHeight());
    }
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());

    g.setColour (Palette::line);
    g.fillRect (0, headerArea.getBottom(), getWidth(), 1);

    paintHeader (g);

    if (openProductIndex >= 0)
    {
        // The text goes between the previous and next buttons, so it depends on the bounds resized
        // gave them. The position is counted within filteredIndices, the same list that
        // stepProduct walks.
        const auto position = GridRules::positionText (filteredIndices, (int) catalog.products.size(), openProductIndex);
        const auto area = juce::Rectangle<int>::leftTopRightBottom (previousButton.getRight(), toolbarArea.getY(),
                                                                    nextButton.getX(), toolbarArea.getBottom());
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (11.0f, Fonts::bold, 0.12f));
        g.drawText (position, area, juce::Justification::centred, false);
    }

    paintFooter (g);
}

void HubComponent::paintHeader (juce::Graphics& g)
{
    const auto header = headerArea.toFloat();
    // The mark is drawn at 0.4 scale and centred as a 40-pixel square, so its artwork is taken to
    // be 100 units across. In a column of 42 that leaves 1 pixel each side; in a header 64 high it
    // starts 12 below the top.
    const float column = juce::jmin (header.getWidth(), 42.0f);
    if (headerMark != nullptr)
        headerMark->draw (g, 1.0f, juce::AffineTransform::scale (0.4f).translated (header.getX() + (column - 40.0f) / 2.0f,
                                                                                      header.getY() + (header.getHeight() - 40.0f) / 2.0f));

    const auto wordFont = Fonts::displayFont (19.0f, 0.22f);
    const juce::String word ("VORN AUDIO");
    // The 6 spare pixels keep rounding from making drawText think the word doesn't fit and end it
    // with an ellipsis.
    const float wordWidth = Fonts::textWidth (word, wordFont) + 6.0f;
    const juce::Rectangle<float> wordBox (header.getX() + column + 12.0f, header.getY(), wordWidth, header.getHeight());
    g.setGradientFill (juce::ColourGradient (Palette::ink, wordBox.getX(), 0.0f, Palette::accent, wordBox.getRight(), 0.0f, false));
    g.setFont (wordFont);
    g.drawText (word, wordBox, juce::Justification::centredLeft, true);

    // The pill is 22 high with a corner radius of 11, exactly half, which makes its ends full half
    // circles. Change the two together.
    const float pillTop = header.getY() + (header.getHeight() - 22.0f) / 2.0f;
    const juce::Rectangle<float> hub (wordBox.getRight() + 10.0f, pillTop, 52.0f, 22.0f);
    g.setColour (Palette::hot);
    g.fillRoundedRectangle (hub, 11.0f);
    g.setColour (Palette::white);
    g.setFont (Fonts::uiFont (11.0f, Fonts::bold, 0.2f));
    g.drawText ("HUB", hub, juce::Justification::centred, false);

    // Tracks where the pills end, so the subtitle moves right when the test shop's pill is there.
    float lastPillRight = hub.getRight();
    if (storefront && storefront->simulated)
    {
        const juce::Rectangle<float> test (hub.getRight() + 12.0f, pillTop, Fonts::pillWidth ("TEST SHOP"), 22.0f);
        Fonts::drawPill (g, "TEST SHOP", test, Palette::amber);
        lastPillRight = test.getRight();
    }

    const juce::String subtitle ("Studio and plugins: install, update and buy them");
    const auto subtitleFont = Fonts::uiFont (13.5f);
    const float left = lastPillRight + 12.0f;
    // The leftmost button showing sets the limit, less a gap of 16. The subtitle is left out whole
    // rather than cut: starting at 330 and 300 wide it would end at 630, so with a limit of 620 it
    // isn't drawn.
    const float limit = (float) (installAllButton.isVisible() ? installAllButton.getX() : refreshButton.getX()) - 16.0f;
    const float subtitleWidth = Fonts::textWidth (subtitle, subtitleFont);
    if (left + subtitleWidth <= limit)
    {
        g.setColour (Palette::muted);
        g.setFont (subtitleFont);
        g.drawText (subtitle, juce::Rectangle<float> (left, header.getY(), subtitleWidth + 1.0f, header.getHeight()),
                    juce::Justification::centredLeft, false);
    }
}

void HubComponent::paintFooter (juce::Graphics& g)
{
    if (footerArea.isEmpty())
        return;

    g.setColour (Palette::line);
    g.fillRect (0, footerArea.getY(), getWidth(), 1);

    // The status gets 70% of the width and the folder the rest, so 1000 pixels split into 700 and
    // 300. Taking the right part from left's edge leaves no gap or overlap after rounding.
    const auto left = footerArea.withWidth (juce::roundToInt (footerArea.getWidth() * 0.7f));
    const auto right = footerArea.withLeft (left.getRight());

    // A notice and the status line can carry the same words, so the footer leaves its copy out
    // while the bar shows them.
    const bool noticeRepeatsIt = noticeBar.isVisible() && noticeBar.getMessage() == statusText;
    if (! noticeRepeatsIt)
    {
        g.setColour (statusIsError ? Palette::hot : Palette::slate);
        g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
        g.drawFittedText (statusText, left, juce::Justification::centredLeft, 1, 0.8f);
    }

    juce::String where;
    if (catalog.developer)
        where << "Developer catalog" << juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "));
    where << "Plugins go to " << Folders::vst3Folder().getFullPathName();
    g.setColour (Palette::muted);
    g.setFont (Fonts::uiFont (11.0f));
    g.drawFittedText (where, right, juce::Justification::centredRight, 1, 0.8f);
}

// The area is widened to the window's full width because paintFooter draws its dividing line from
// edge to edge, beyond footerArea.
void HubComponent::repaintFooter()
{
    repaint (footerArea.withLeft (0).withRight (getWidth()));
}
