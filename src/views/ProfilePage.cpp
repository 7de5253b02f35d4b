#include "views/ProfilePage.h"

#include "views/Avatar.h"
#include "views/Fonts.h"
#include "views/Palette.h"

#include <cmath>

namespace
{
    const juce::String signInLinkText { "New here? Create one" };
    const juce::String haveAccountLinkText { "I have an account" };

    juce::String middleDot() { return juce::String::charToString ((juce::juce_wchar) 0x00B7); }

    juce::Font fieldFont() { return Fonts::uiFont (13.5f, Fonts::plain, 0.0f); }
    juce::Font introFont() { return Fonts::uiFont (14.0f, Fonts::plain, 0.0f); }
    juce::Font noteFont() { return Fonts::uiFont (12.0f, Fonts::plain, 0.0f); }
    // The look and feel draws a 38-high button's text at 13 points, bold.
    juce::Font rowButtonFont() { return Fonts::uiFont (13.0f, Fonts::bold, 0.0f); }

    const juce::String passwordNote { "Your password goes only to the VORN AUDIO shop. The Hub keeps a sign-in token, "
                                      "locked to your account on this computer, never the password." };

    int rowButtonWidth (const juce::String& text, int padding)
    {
        return (int) std::ceil (Fonts::textWidth (text, rowButtonFont())) + padding;
    }

    void setUpField (juce::TextEditor& field, const juce::String& componentName, const juce::String& hint)
    {
        field.setName (componentName);
        field.setFont (fieldFont());
        field.setIndents (12, 8);
        field.setTextToShowWhenEmpty (hint, Palette::muted);
        field.setSelectAllWhenFocused (false);
    }

    void paintCard (juce::Graphics& g, juce::Rectangle<float> card)
    {
        const auto area = card.reduced (0.5f);
        g.setColour (Palette::white);
        g.fillRoundedRectangle (area, 12.0f);
        g.setColour (Palette::rule);
        g.drawRoundedRectangle (area, 12.0f, 1.0f);
    }

    void paintSectionLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
    {
        g.setColour (Palette::accent);
        g.fillRect (area.withWidth (3.0f));
        g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.18f));
        g.drawText (text, area.withTrimmedLeft (14.0f), juce::Justification::centredLeft, true);
    }
}

ProfilePage::Submission ProfilePage::checkSubmission (bool createMode, bool testerFieldShown, const juce::String& name,
                                                       const juce::String& email, const juce::String& password,
                                                       const juce::String& testerCode)
{
    Submission result;
    result.email = email.trim();
    result.password = password;

    const auto domain = result.email.fromFirstOccurrenceOf ("@", false, false);

    if (result.email.isEmpty())
        result.error = "Type your email address";
    else if (! result.email.containsChar ('@') || ! domain.containsChar ('.'))
        result.error = "That email address doesn't look right: it needs an @ and a domain, like name@example.com";
    else if (password.isEmpty())
        result.error = "Type your password";
    else if (createMode && password.length() < 8)
        result.error = "Use at least 8 characters for the password";

    if (result.error.isNotEmpty())
        return result;

    if (! createMode)
    {
        result.action = Submission::Action::signIn;
        return result;
    }

    result.action = Submission::Action::signUp;
    result.name = name.trim();
    result.testerCode = testerFieldShown ? testerCode.trim() : juce::String();
    return result;
}

ProfilePage::ProfilePage()
{
    setUpField (nameField, "name", "Your name");
    setUpField (emailField, "email", "Email");
    setUpField (passwordField, "password", "Password");
    setUpField (testerField, "tester code", "Tester code, if VORN AUDIO gave you one");
    passwordField.setPasswordCharacter ((juce::juce_wchar) 0x2022);

    for (auto* field : { &nameField, &emailField, &passwordField, &testerField })
    {
        field->onReturnKey = [this] { submit(); };
        addChildComponent (*field);
    }

    for (auto* button : { &signInButton, &createButton })
    {
        button->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick = [this] { submit(); };
        addChildComponent (*button);
    }
    signInButton.setTooltip ("Sign in to the VORN AUDIO shop to bring your purchases and Wisp's credits to this computer");
    createButton.setTooltip ("Make a VORN AUDIO account with this email");

    modeLink.setButtonText (signInLinkText);
    modeLink.onClick = [this] { setCreateMode (! createMode); };
    addChildComponent (modeLink);

    signOutButton.setTooltip ("Sign out of VORN AUDIO on this computer: what is installed stays in place");
    signOutButton.onClick = [this] { if (onSignOut != nullptr) onSignOut(); };
    addChildComponent (signOutButton);

    tiles = ProfileRows::summaryTiles ({}, {}, {}, false);
    updateVisibility();
}

ProfilePage::~ProfilePage() = default;

void ProfilePage::setMessage (bool isBusy, const juce::String& text, bool isError)
{
    busy = isBusy;
    message = text;
    messageIsError = isError;

    for (auto* button : { &signInButton, &createButton, &modeLink })
        button->setEnabled (! busy);

    if (! busy && ! isError)
        passwordField.clear();

    layOutForWidth (layoutWidth);
}

void ProfilePage::setCreateMode (bool shouldCreateAccount)
{
    createMode = shouldCreateAccount;
    modeLink.setButtonText (createMode ? haveAccountLinkText : signInLinkText);
    message.clear();
    messageIsError = false;
    updateVisibility();
    layOutForWidth (layoutWidth);
}

void ProfilePage::setTesterFieldShown (bool shouldShowTesterField)
{
    if (testerFieldShown == shouldShowTesterField)
        return;

    testerFieldShown = shouldShowTesterField;
    updateVisibility();
    layOutForWidth (layoutWidth);
}

void ProfilePage::setInfo (const Account& newAccount, std::vector<ProfileRows::InfoRow> newInfoRows,
                           const Catalog::Contents& catalog, const InstalledMap& installed,
                           const std::map<juce::String, ProductStatus>& statuses)
{
    if (newAccount.email != account.email)
    {
        message.clear();
        messageIsError = false;
        // Whoever signs in or out next starts from an empty password.
        passwordField.clear();
    }

    account = newAccount;
    infoRows = std::move (newInfoRows);
    entries = ProfileRows::productEntries (catalog.products, installed, statuses);
    tiles = ProfileRows::summaryTiles (catalog.products, installed, statuses, account.isSignedIn());

    for (const auto& product : catalog.products)
        if (icons.find (product.id) == icons.end() && onMakeIcon != nullptr)
            icons[product.id] = onMakeIcon (product);

    hoveredEntry = -1;
    updateVisibility();
    layOutForWidth (layoutWidth);
}

void ProfilePage::setCredits (const Credits& newCredits, std::vector<CreditPack> newPacks, bool isTestShop)
{
    credits = newCredits;
    const auto packsChanged = newPacks != packs || isTestShop != testShop;
    packs = std::move (newPacks);
    testShop = isTestShop;

    if (packsChanged)
        rebuildPackButtons();

    updateVisibility();
    layOutForWidth (layoutWidth);
}

void ProfilePage::layOutForWidth (int width)
{
    layoutWidth = juce::jmax (0, width);
    const auto inner = (float) ProfileLayout::innerWidthFor (layoutWidth);

    ProfileLayout::Input input;
    input.width = layoutWidth;
    input.signedIn = account.isSignedIn();
    input.createMode = createMode;
    input.testerFieldShown = testerFieldShown;
    input.hasMessage = message.isNotEmpty();
    input.introHeight = ProfileLayout::paragraphHeight (introText(), introFont(), inner);
    input.noteHeight = ProfileLayout::paragraphHeight (passwordNote, noteFont(), inner);
    // Capitals are measured as typed: the look and feel draws them narrower, which leaves
    // the pill a little more room around its text.
    input.submitWidth = rowButtonWidth ((createMode ? createButton : signInButton).getButtonText(), 44);
    input.modeLinkWidth = rowButtonWidth (modeLink.getButtonText(), 36);
    input.signOutWidth = rowButtonWidth (signOutButton.getButtonText(), 44);
    input.packCount = (int) packs.size();
    input.packsShown = account.isSignedIn() && credits.known;
    input.creditsNoteHeight = ProfileLayout::paragraphHeight (creditsNoteText(), noteFont(), inner);
    input.infoRowCount = (int) infoRows.size();

    for (const auto& entry : entries)
        (entry.installed ? input.installedCount : input.notInstalledCount)++;

    layout = ProfileLayout::compute (input);

    if (getWidth() != layoutWidth || getHeight() != layout.height)
        setSize (layoutWidth, layout.height);
    else
        resized();

    repaint();
}

int ProfilePage::entryAt (juce::Point<float> position) const
{
    for (int i = 0; i < (int) entries.size(); ++i)
        if (entryArea (i).contains (position))
            return i;
    return -1;
}

void ProfilePage::paint (juce::Graphics& g)
{
    paintAccountCard (g);
    if (account.isSignedIn())
        paintCreditsCard (g);
    paintComputer (g);
    paintPlugins (g);
}

void ProfilePage::resized()
{
    nameField.setBounds (layout.nameField);
    emailField.setBounds (layout.emailField);
    passwordField.setBounds (layout.passwordField);
    testerField.setBounds (layout.testerField);
    signInButton.setBounds (layout.submitButton);
    createButton.setBounds (layout.submitButton);
    modeLink.setBounds (layout.modeLink);
    signOutButton.setBounds (layout.signOutButton);

    for (int i = 0; i < packButtons.size(); ++i)
        packButtons[i]->setBounds (i < (int) layout.packButtons.size() ? layout.packButtons[(size_t) i]
                                                                        : juce::Rectangle<int>());
}

void ProfilePage::mouseMove (const juce::MouseEvent& event)
{
    setHoveredEntry (entryAt (event.position));
}

void ProfilePage::mouseExit (const juce::MouseEvent&)
{
    setHoveredEntry (-1);
}

void ProfilePage::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return;

    const auto index = entryAt (event.position);
    if (index >= 0 && onOpenProduct != nullptr)
        onOpenProduct (entries[(size_t) index].catalogIndex);
}

void ProfilePage::submit()
{
    if (busy || account.isSignedIn())
        return;

    const auto submission = checkSubmission (createMode, testerFieldShown, nameField.getText(), emailField.getText(),
                                             passwordField.getText(), testerField.getText());

    switch (submission.action)
    {
        case Submission::Action::none:
            setMessage (false, submission.error, true);
            break;
        case Submission::Action::signIn:
            if (onSignIn != nullptr)
                onSignIn (submission.email, submission.password);
            break;
        case Submission::Action::signUp:
            if (onSignUp != nullptr)
                onSignUp (submission.name, submission.email, submission.password, submission.testerCode);
            break;
    }
}

void ProfilePage::updateVisibility()
{
    const auto signedOut = ! account.isSignedIn();

    nameField.setVisible (signedOut && createMode);
    emailField.setVisible (signedOut);
    passwordField.setVisible (signedOut);
    testerField.setVisible (signedOut && createMode && testerFieldShown);
    signInButton.setVisible (signedOut && ! createMode);
    createButton.setVisible (signedOut && createMode);
    modeLink.setVisible (signedOut);
    signOutButton.setVisible (! signedOut);

    for (auto* button : packButtons)
        button->setVisible (! signedOut && credits.known);
}

void ProfilePage::rebuildPackButtons()
{
    packButtons.clear();

    for (const auto& pack : packs)
    {
        auto* button = packButtons.add (new juce::TextButton (ProfileRows::packLabel (pack.credits, pack.price)));
        button->setTooltip (ProfileRows::packTooltip (pack.credits, testShop));
        button->setColour (juce::TextButton::buttonOnColourId, Palette::amber);
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick = [this, number = pack.credits] { if (onBuyCredits != nullptr) onBuyCredits (number); };
        addChildComponent (button);
    }
}

void ProfilePage::setHoveredEntry (int index)
{
    if (index == hoveredEntry)
        return;

    hoveredEntry = index;
    setMouseCursor (index >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

juce::Rectangle<float> ProfilePage::entryArea (int index) const
{
    // Installed products are listed first, then the rest, each group in catalog order.
    int installedBefore = 0, othersBefore = 0;
    for (int i = 0; i < index; ++i)
        (entries[(size_t) i].installed ? installedBefore : othersBefore)++;

    const auto& rows = entries[(size_t) index].installed ? layout.installedRows : layout.notInstalledRows;
    const auto position = (size_t) (entries[(size_t) index].installed ? installedBefore : othersBefore);
    return position < rows.size() ? rows[position] : juce::Rectangle<float>();
}

juce::String ProfilePage::introText() const
{
    if (account.isSignedIn())
        return "Sign in on another computer and press INSTALL ALL to put back everything you own, marked OWNED below. "
               "Wisp in the Studio is signed in with this account too.";

    return "Free plugins need no account. With one you can buy plugins and the Studio, Wisp in the Studio signs in "
           "by itself, and everything you own comes onto a new computer with one INSTALL ALL.";
}

juce::String ProfilePage::creditsNoteText() const
{
    return juce::String ("Wisp, in Elvarin Pro Studio AI, spends these: a quick edit costs under one credit, writing a part "
                         "about 10 to 25, and arranging a whole song about 30 to 60. Credits you buy last 6 months. "
                         "Packs are bought in the shop")
         + (testShop ? " (this is the test shop: nothing is charged)." : ".");
}

void ProfilePage::paintAccountCard (juce::Graphics& g) const
{
    paintCard (g, layout.accountCard);
    Avatar::draw (g, layout.avatar, account.name, account.email);

    const auto signedIn = account.isSignedIn();
    auto header = layout.header;

    const auto pillText = ! signedIn ? "NOT SIGNED IN" : (account.tester ? "TEST ACCOUNT" : "SIGNED IN");
    const auto pillColour = ! signedIn ? Palette::muted : (account.tester ? Palette::amber : Palette::green);
    const auto pillWidth = juce::jmin (header.getWidth(), Fonts::pillWidth (pillText));
    Fonts::drawPill (g, pillText, { header.getRight() - pillWidth, header.getY(), pillWidth, 22.0f }, pillColour);

    auto labelRow = header.removeFromTop (18.0f).withTrimmedRight (pillWidth + 8.0f);
    g.setColour (Palette::accent);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.16f));
    g.drawText ("VORN AUDIO ACCOUNT", labelRow, juce::Justification::centredLeft, true);

    const auto shownName = ! signedIn ? juce::String ("Guest") : (account.name.isNotEmpty() ? account.name : account.email);
    g.setColour (Palette::ink);
    g.setFont (Fonts::uiFont (26.0f, Fonts::plain, 0.0f));
    g.drawFittedText (shownName, header.removeFromTop (34.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.7f);

    g.setColour (signedIn ? Palette::slate : Palette::muted);
    g.setFont (Fonts::uiFont (12.5f, Fonts::plain, 0.0f));
    g.drawFittedText (signedIn ? account.email : juce::String ("Sign in, or make an account in a moment"),
                      header.removeFromTop (18.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);

    ProfileLayout::paragraph (introText(), introFont(), Palette::secondaryInk(), layout.intro.getWidth())
        .draw (g, layout.intro);

    if (signedIn)
        return;

    if (message.isNotEmpty())
    {
        const auto tint = messageIsError ? Palette::hot : Palette::accent;
        g.setColour (Palette::withAlphaByte (tint, 0x1A));
        g.fillRoundedRectangle (layout.messageBox, 8.0f);
        g.setColour (Palette::withAlphaByte (tint, 0x80));
        g.drawRoundedRectangle (layout.messageBox.reduced (0.5f), 8.0f, 1.0f);

        const auto textColour = messageIsError ? juce::Colour ((juce::uint8) (Palette::hot.getRed() * 0.8f),
                                                               (juce::uint8) (Palette::hot.getGreen() * 0.8f),
                                                               (juce::uint8) (Palette::hot.getBlue() * 0.8f))
                                               : Palette::ink;
        g.setColour (textColour);
        g.setFont (Fonts::uiFont (13.0f, Fonts::plain, 0.0f));
        g.drawFittedText (message, layout.messageBox.reduced (12.0f, 4.0f).toNearestInt(),
                          juce::Justification::centredLeft, 2, 0.9f);
    }

    ProfileLayout::paragraph (passwordNote, noteFont(), Palette::muted, layout.note.getWidth()).draw (g, layout.note);
}

void ProfilePage::paintCreditsCard (juce::Graphics& g) const
{
    paintCard (g, layout.creditsCard);

    auto area = layout.creditsBalance;
    g.setColour (Palette::accent);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.16f));
    g.drawText ("WISP'S CREDITS", area.removeFromTop (18.0f), juce::Justification::centredLeft, true);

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
        g.drawFittedText (ProfileRows::planLine (credits.plan, credits.balance, credits.renews) + " " + middleDot()
                              + " a credit is a US cent",
                          area.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
    }

    ProfileLayout::paragraph (creditsNoteText(), noteFont(), Palette::muted, layout.creditsNote.getWidth())
        .draw (g, layout.creditsNote);
}

void ProfilePage::paintComputer (juce::Graphics& g) const
{
    paintSectionLabel (g, "THIS COMPUTER", layout.computerLabel);

    for (size_t i = 0; i < infoRows.size() && i < layout.infoRows.size(); ++i)
    {
        const auto row = layout.infoRows[i];
        const auto labelWidth = juce::jmin (118.0f, row.getWidth() * 0.4f);

        g.setColour (Palette::line);
        g.fillRect (row.withTop (row.getBottom() - 1.0f));

        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (12.0f, Fonts::plain, 0.0f));
        g.drawText (infoRows[i].label, row.withWidth (labelWidth), juce::Justification::centredLeft, true);

        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (12.5f, Fonts::plain, 0.0f));
        g.drawFittedText (infoRows[i].value, row.withTrimmedLeft (labelWidth + 8.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.8f);
    }
}

void ProfilePage::paintPlugins (juce::Graphics& g) const
{
    paintSectionLabel (g, "MY PLUGINS", layout.pluginsLabel);

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto tile = layout.tiles[i];
        g.setColour (Palette::canvas);
        g.fillRoundedRectangle (tile, 10.0f);
        g.setColour (Palette::line);
        g.drawRoundedRectangle (tile.reduced (0.5f), 10.0f, 1.0f);

        auto inside = tile.withTrimmedLeft (16.0f).withTrimmedTop (12.0f).withTrimmedRight (12.0f);
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (10.0f, Fonts::bold, 0.14f));
        g.drawText (tiles[i].title, inside.removeFromTop (14.0f), juce::Justification::centredLeft, true);

        g.setColour (tiles[i].valueColour);
        g.setFont (Fonts::uiFont (28.0f, Fonts::plain, 0.0f));
        g.drawText (tiles[i].value, inside.removeFromTop (38.0f), juce::Justification::centredLeft, true);

        g.setColour (Palette::slate);
        g.setFont (Fonts::uiFont (11.5f, Fonts::plain, 0.0f));
        g.drawFittedText (tiles[i].subtitle, inside.removeFromTop (16.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.85f);
    }

    const auto groupLabel = [&] (const juce::String& title, int count, juce::Rectangle<float> area)
    {
        if (area.isEmpty())
            return;
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.14f));
        g.drawText (title + "  " + middleDot() + "  " + juce::String (count), area, juce::Justification::centredLeft, true);
    };
    groupLabel ("ON THIS COMPUTER", (int) layout.installedRows.size(), layout.installedLabel);
    groupLabel ("NOT INSTALLED", (int) layout.notInstalledRows.size(), layout.notInstalledLabel);

    for (int i = 0; i < (int) entries.size(); ++i)
        paintProductRow (g, entries[(size_t) i], entryArea (i), i == hoveredEntry);
}

void ProfilePage::paintProductRow (juce::Graphics& g, const ProfileRows::ProductEntry& entry,
                                   juce::Rectangle<float> row, bool hovered) const
{
    if (row.isEmpty())
        return;

    g.setColour (hovered ? Palette::canvas : Palette::white);
    g.fillRoundedRectangle (row, 10.0f);
    g.setColour (hovered ? Palette::muted : Palette::rule);
    g.drawRoundedRectangle (row.reduced (0.5f), 10.0f, 1.0f);

    const auto iconArea = juce::Rectangle<float> (row.getX() + 12.0f, row.getCentreY() - 15.0f, 30.0f, 30.0f);
    if (const auto icon = icons.find (entry.productId); icon != icons.end() && icon->second != nullptr)
        icon->second->drawWithin (g, iconArea, juce::RectanglePlacement::centred, entry.installed ? 1.0f : 0.5f);

    const auto badgeWidth = Fonts::pillWidth (entry.badgeText);
    const auto badge = juce::Rectangle<float> (row.getRight() - 12.0f - badgeWidth, row.getCentreY() - 10.0f, badgeWidth, 20.0f);
    if (entry.badgeText.isNotEmpty())
        Fonts::drawPill (g, entry.badgeText, badge, entry.badgeColour);

    auto text = juce::Rectangle<float> (iconArea.getRight() + 12.0f, row.getCentreY() - 18.0f,
                                        badge.getX() - 12.0f - (iconArea.getRight() + 12.0f), 36.0f);
    g.setColour (entry.installed ? Palette::ink : Palette::slate);
    g.setFont (Fonts::uiFont (13.5f, Fonts::bold, 0.0f));
    g.drawFittedText (entry.name, text.removeFromTop (19.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);

    g.setColour (entry.statusColour);
    g.setFont (Fonts::uiFont (11.5f, Fonts::plain, 0.0f));
    g.drawFittedText (entry.statusText, text.removeFromTop (17.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}
