/*
 * Draws a card with a credit balance, a plan line, buttons for buying packs and a wrapped note.
 * setCredits takes the data and fillLayoutInput turns it into the sizes the layout needs, so it
 * comes first; setLayout then brings the rectangles that paint and resized use. A click on a pack
 * only passes its credit count to onBuyCredits.
 */
#include "views/profile/ProfileCreditsCard.h"

#include "views/look/Fonts.h"
#include "views/look/LayoutGrid.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileDrawing.h"
#include "views/profile/ProfileRows.h"

ProfileCreditsCard::ProfileCreditsCard() = default;

ProfileCreditsCard::~ProfileCreditsCard() = default;

void ProfileCreditsCard::setCredits (const Credits& newCredits, std::vector<CreditPack> newPacks, bool isTestShop)
{
    credits = newCredits;
    // Compared before the move empties newPacks. The shop kind counts as a change because the
    // buttons' tooltips depend on it.
    const auto packsChanged = newPacks != packs || isTestShop != testShop;
    packs = std::move (newPacks);
    testShop = isTestShop;

    if (packsChanged)
        rebuildPackButtons();

    // Done on every call, since rebuilt buttons start hidden and the credits can become known or
    // unknown without the packs changing.
    for (auto* button : packButtons)
        button->setVisible (credits.known);

    repaint();
}

void ProfileCreditsCard::fillLayoutInput (ProfileLayout::Input& input) const
{
    input.packCount = (int) packs.size();
    input.packsShown = credits.known;
    // The note wraps, so its height depends on the page width, and also on testShop, which
    // lengthens the text.
    input.creditsNoteHeight = ProfileLayout::paragraphHeight (noteText(), ProfileDrawing::noteFont(),
                                                              (float) ProfileLayout::innerWidthFor (input.width));
}

void ProfileCreditsCard::setLayout (const ProfileLayout::CreditsParts& newLayout)
{
    layout = newLayout;
    // Places the buttons even if the card's size is unchanged, when JUCE wouldn't call resized()
    // itself.
    resized();
    repaint();
}

void ProfileCreditsCard::paint (juce::Graphics& g)
{
    ProfileDrawing::card (g, layout.card);

    // A working copy that each removeFromTop cuts down. Of the 64 pixels the layout gives, the
    // heading takes 18 and the balance 32, leaving 14 for the plan line.
    auto area = layout.balance;
    g.setColour (Palette::accent);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.16f));
    g.drawText ("WISP'S CREDITS", area.removeFromTop (18.0f), juce::Justification::centredLeft, true);

    // Until the credits are known, an error is shown if there is one, else the waiting text, on up
    // to two lines.
    if (! credits.known)
    {
        g.setColour (credits.error.isNotEmpty() ? Palette::hot : Palette::muted);
        g.setFont (Fonts::uiFont (13.0f, Fonts::plain, 0.0f));
        g.drawFittedText (credits.error.isNotEmpty() ? credits.error : juce::String ("Asking the VORN AI service..."),
                          area.toNearestInt(), juce::Justification::topLeft, 2, 0.9f);
    }
    else
    {
        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (26.0f, Fonts::plain, 0.0f));
        g.drawFittedText (ProfileRows::balanceText (credits.balance), area.removeFromTop (32.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.8f);

        g.setColour (Palette::slate);
        g.setFont (Fonts::uiFont (12.5f, Fonts::plain, 0.0f));
        g.drawFittedText (ProfileRows::planLine (credits.plan, credits.balance, credits.renews) + " "
                              + ProfileDrawing::middleDot() + " a credit is a US cent",
                          area.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
    }

    LayoutGrid::paragraph (noteText(), ProfileDrawing::noteFont(), Palette::muted, layout.note.getWidth())
        .draw (g, layout.note);
}

void ProfileCreditsCard::resized()
{
    // After a change of packs there can be more buttons than rectangles until the next layout; the
    // extra ones get empty bounds.
    for (int i = 0; i < packButtons.size(); ++i)
        packButtons[i]->setBounds (i < (int) layout.packButtons.size() ? layout.packButtons[(size_t) i]
                                                                       : juce::Rectangle<int>());
}

void ProfileCreditsCard::rebuildPackButtons()
{
    packButtons.clear();

    for (const auto& pack : packs)
    {
        auto* button = packButtons.add (new juce::TextButton (ProfileRows::packLabel (pack.credits, pack.price)));
        button->setTooltip (ProfileRows::packTooltip (pack.credits, testShop));
        button->setColour (juce::TextButton::buttonOnColourId, Palette::amber);
        // Kept on so the button draws in its "on" colour, amber. Clicking doesn't change that, as
        // JUCE buttons don't toggle on a click by default.
        button->setToggleState (true, juce::dontSendNotification);
        // The count is copied into the callback, so it doesn't refer to an entry of packs, which
        // setCredits replaces.
        button->onClick = [this, number = pack.credits] { if (onBuyCredits != nullptr) onBuyCredits (number); };
        // Added hidden; setCredits shows it once the credits are known.
        addChildComponent (button);
    }

    resized();
}

juce::String ProfileCreditsCard::noteText() const
{
    return juce::String ("Wisp, in Elvarin Pro Studio AI, spends these: a quick edit costs under one credit, writing a part "
                         "about 10 to 25, and arranging a whole song about 30 to 60. Credits you buy last 6 months. "
                         "Packs are bought in the shop")
         + (testShop ? " (this is the test shop: nothing is charged)." : ".");
}
