/*
 * Holds the account form's state and turns it into child visibility, measured sizes and painting.
 * Return in a field or a press of the submit button goes through submit, which checks the typed
 * text and then either shows an error or hands the values to a callback. Layout is a round trip:
 * fillLayoutInput reports what is shown and how much room it needs, and setLayout brings back the
 * rectangles that resized and paint use. Changes to the account, the mode or the tester setting
 * must be followed by updateVisibility, because the children do not follow those values by
 * themselves.
 */
#include "views/profile/ProfileAccountCard.h"

#include "views/look/LayoutGrid.h"
#include "views/profile/Avatar.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileDrawing.h"

#include <cmath>

namespace
{
const juce::String signInLinkText { "New here? Create one" };
const juce::String haveAccountLinkText { "I have an account" };

const juce::String passwordNote { "Your password goes only to the VORN AUDIO shop. The Hub keeps a sign-in token, "
                                  "locked to your account on this computer, never the password." };

juce::Font fieldFont() { return Fonts::uiFont (13.5f, Fonts::plain, 0.0f); }
juce::Font introFont() { return Fonts::uiFont (14.0f, Fonts::plain, 0.0f); }
// The look and feel draws a 38-high button's text at 13 points, bold.
juce::Font rowButtonFont() { return Fonts::uiFont (13.0f, Fonts::bold, 0.0f); }

// `padding` is the total for both sides. The width is rounded up so that the text never gets less
// than it measured: 61.2 with a padding of 44 gives 106.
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
}

// Tests run from the email to the password and the first failure wins, so one message is shown at
// a time. On failure the action stays `none`, which is how submit recognises a refusal; the name
// and tester code are filled in only for a sign-up.
ProfileAccountCard::Submission ProfileAccountCard::checkSubmission (bool createMode, bool testerFieldShown,
                                                                    const juce::String& name, const juce::String& email,
                                                                    const juce::String& password, const juce::String& testerCode)
{
    Submission result;
    result.email = email.trim();
    // The password is passed on exactly as typed, because spaces at its ends may be part of it.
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
    // Text left in the field from when it was offered is dropped here once the field is hidden.
    result.testerCode = testerFieldShown ? testerCode.trim() : juce::String();
    return result;
}

// Children are added hidden, and the closing updateVisibility shows the ones that match the
// starting state: signed out, sign-in mode, no tester field.
ProfileAccountCard::ProfileAccountCard()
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
        // The toggle state is used for its colour alone: it makes the button take the accent set
        // as its "on" colour. No notification is sent, so nothing reacts to it as a click.
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick = [this] { submit(); };
        addChildComponent (*button);
    }
    signInButton.setTooltip ("Sign in to the VORN AUDIO shop to bring your purchases and Wisp's credits to this computer");
    createButton.setTooltip ("Make a VORN AUDIO account with this email");

    modeLink.setButtonText (signInLinkText);
    // The mode has to change before the callback runs, so that a listener calling fillLayoutInput
    // from it measures the new form.
    modeLink.onClick = [this] {
        setCreateMode (! createMode);
        if (onFormChanged != nullptr)
            onFormChanged();
    };
    addChildComponent (modeLink);

    signOutButton.setTooltip ("Sign out of VORN AUDIO on this computer: what is installed stays in place");
    signOutButton.onClick = [this] { if (onSignOut != nullptr) onSignOut(); };
    addChildComponent (signOutButton);

    updateVisibility();
}

ProfileAccountCard::~ProfileAccountCard() = default;

void ProfileAccountCard::setAccount (const Account& newAccount)
{
    // Compared before `account` is overwritten. An update with the same email, such as a changed
    // name or tester flag, leaves the message and a half-typed password alone.
    if (newAccount.email != account.email)
    {
        message.clear();
        messageIsError = false;
        // Whoever signs in or out next starts from an empty password.
        passwordField.clear();
    }

    account = newAccount;
    updateVisibility();
    repaint();
}

// Covers three situations: busy keeps the password and disables the buttons, an error keeps the
// password so the user can correct it and try again, and anything else counts as finished and
// empties it. It does not call onFormChanged, so a caller whose message appears or disappears has
// to arrange the new layout.
void ProfileAccountCard::setMessage (bool isBusy, const juce::String& text, bool isError)
{
    busy = isBusy;
    message = text;
    messageIsError = isError;

    for (auto* button : { &signInButton, &createButton, &modeLink })
        button->setEnabled (! busy);

    if (! busy && ! isError)
        passwordField.clear();

    repaint();
}

// What was typed in the fields survives the switch, so an email entered for signing in carries
// over to a new account. onFormChanged is left to the link's handler; a direct caller has to see
// to the layout.
void ProfileAccountCard::setCreateMode (bool shouldCreateAccount)
{
    createMode = shouldCreateAccount;
    modeLink.setButtonText (createMode ? haveAccountLinkText : signInLinkText);
    message.clear();
    messageIsError = false;
    updateVisibility();
    repaint();
}

// Also takes effect while signed out in sign-in mode, but then shows nothing until create mode is
// entered.
void ProfileAccountCard::setTesterFieldShown (bool shouldShowTesterField)
{
    testerFieldShown = shouldShowTesterField;
    updateVisibility();
}

// `input.width` must be set before the call, since the paragraph heights depend on the inner width
// derived from it. The texts and fonts measured here must be the ones paint uses, or paragraphs
// would overrun their rectangles.
void ProfileAccountCard::fillLayoutInput (ProfileLayout::Input& input) const
{
    const auto inner = (float) ProfileLayout::innerWidthFor (input.width);

    input.signedIn = account.isSignedIn();
    input.createMode = createMode;
    input.testerFieldShown = testerFieldShown;
    input.hasMessage = message.isNotEmpty();
    input.introHeight = ProfileLayout::paragraphHeight (introText(), introFont(), inner);
    input.noteHeight = ProfileLayout::paragraphHeight (passwordNote, ProfileDrawing::noteFont(), inner);
    // Capitals are measured as typed: the look and feel draws them narrower, which leaves
    // the pill a little more room around its text.
    input.submitWidth = rowButtonWidth ((createMode ? createButton : signInButton).getButtonText(), 44);
    input.modeLinkWidth = rowButtonWidth (modeLink.getButtonText(), 36);
    input.signOutWidth = rowButtonWidth (signOutButton.getButtonText(), 44);
}

void ProfileAccountCard::setLayout (const ProfileLayout::AccountParts& newLayout)
{
    layout = newLayout;
    // Called directly because new rectangles can arrive while the card's own size stays the same,
    // and a component is told of a resize only when its size changes.
    resized();
    repaint();
}

// The card goes first as the background for everything else. Signed in, painting ends after the
// introduction, as the message and the password note belong to the form.
void ProfileAccountCard::paint (juce::Graphics& g)
{
    ProfileDrawing::card (g, layout.card);
    Avatar::draw (g, layout.avatar, account.name, account.email);
    paintHeader (g);

    LayoutGrid::paragraph (introText(), introFont(), Palette::secondaryInk(), layout.intro.getWidth())
        .draw (g, layout.intro);

    if (account.isSignedIn())
        return;

    paintMessage (g);
    LayoutGrid::paragraph (passwordNote, ProfileDrawing::noteFont(), Palette::muted, layout.note.getWidth())
        .draw (g, layout.note);
}

void ProfileAccountCard::resized()
{
    nameField.setBounds (layout.nameField);
    emailField.setBounds (layout.emailField);
    passwordField.setBounds (layout.passwordField);
    testerField.setBounds (layout.testerField);
    signInButton.setBounds (layout.submitButton);
    // Both buttons take the same rectangle; updateVisibility never shows them together.
    createButton.setBounds (layout.submitButton);
    modeLink.setBounds (layout.modeLink);
    signOutButton.setBounds (layout.signOutButton);
}

void ProfileAccountCard::submit()
{
    // Disabling the buttons does not stop Return in a text field, so this test is what prevents a
    // second request while one is under way.
    if (busy || account.isSignedIn())
        return;

    const auto submission = checkSubmission (createMode, testerFieldShown, nameField.getText(), emailField.getText(),
                                             passwordField.getText(), testerField.getText());

    switch (submission.action)
    {
        case Submission::Action::none:
            // Passed as an error so that setMessage keeps the typed password. The layout callback
            // follows it, because the message box needs room that the form may not have had.
            setMessage (false, submission.error, true);
            if (onFormChanged != nullptr)
                onFormChanged();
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

// Depends on `account`, `createMode` and `testerFieldShown` and nothing else. Signed out, exactly
// one of the two submit buttons shows; signed in, SIGN OUT is the only child left visible.
void ProfileAccountCard::updateVisibility()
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
}

juce::String ProfileAccountCard::introText() const
{
    if (account.isSignedIn())
        return "Sign in on another computer and press INSTALL ALL to put back everything you own, marked OWNED below. "
               "Wisp in the Studio is signed in with this account too.";

    return "Free plugins need no account. With one you can buy plugins and the Studio, Wisp in the Studio signs in "
           "by itself, and everything you own comes onto a new computer with one INSTALL ALL.";
}

void ProfileAccountCard::paintHeader (juce::Graphics& g) const
{
    const auto signedIn = account.isSignedIn();
    // A copy, because removeFromTop below cuts rows off it: 18 for the label, 34 for the name and
    // 18 for the line under it.
    auto header = layout.header;

    // Being signed out is tested before the tester flag, so a leftover flag cannot show TEST
    // ACCOUNT to a guest.
    const auto pillText = ! signedIn ? "NOT SIGNED IN" : (account.tester ? "TEST ACCOUNT" : "SIGNED IN");
    const auto pillColour = ! signedIn ? Palette::muted : (account.tester ? Palette::amber : Palette::green);
    // Limited to the header's width so that on a narrow card the pill does not start left of it.
    // The label row then gives up this width plus a gap of 8.
    const auto pillWidth = juce::jmin (header.getWidth(), Fonts::pillWidth (pillText));
    Fonts::drawPill (g, pillText, { header.getRight() - pillWidth, header.getY(), pillWidth, 22.0f }, pillColour);

    auto labelRow = header.removeFromTop (18.0f).withTrimmedRight (pillWidth + 8.0f);
    g.setColour (Palette::accent);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.16f));
    g.drawText ("VORN AUDIO ACCOUNT", labelRow, juce::Justification::centredLeft, true);

    // An account without a name shows its email here as well as on the line below.
    const auto shownName = ! signedIn ? juce::String ("Guest") : (account.name.isNotEmpty() ? account.name : account.email);
    g.setColour (Palette::ink);
    g.setFont (Fonts::uiFont (26.0f, Fonts::plain, 0.0f));
    // Long names are squeezed to as little as 70% of their width before being cut short.
    g.drawFittedText (shownName, header.removeFromTop (34.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.7f);

    g.setColour (signedIn ? Palette::slate : Palette::muted);
    g.setFont (Fonts::uiFont (12.5f, Fonts::plain, 0.0f));
    g.drawFittedText (signedIn ? account.email : juce::String ("Sign in, or make an account in a moment"),
                      header.removeFromTop (18.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}

void ProfileAccountCard::paintMessage (juce::Graphics& g) const
{
    if (message.isEmpty())
        return;

    const auto tint = messageIsError ? Palette::hot : Palette::accent;
    g.setColour (Palette::withAlphaByte (tint, 0x1A));
    g.fillRoundedRectangle (layout.messageBox, 8.0f);
    g.setColour (Palette::withAlphaByte (tint, 0x80));
    // Moving in by half the line's thickness keeps the whole 1-wide outline inside the box.
    g.drawRoundedRectangle (layout.messageBox.reduced (0.5f), 8.0f, 1.0f);

    // Error text uses the border's colour at 80% of each channel, for example 200 becomes 160, so
    // that it stands out from the pale tint of the same colour behind it.
    const auto textColour = messageIsError ? juce::Colour ((juce::uint8) (Palette::hot.getRed() * 0.8f),
                                                           (juce::uint8) (Palette::hot.getGreen() * 0.8f),
                                                           (juce::uint8) (Palette::hot.getBlue() * 0.8f))
                                           : Palette::ink;
    g.setColour (textColour);
    g.setFont (Fonts::uiFont (13.0f, Fonts::plain, 0.0f));
    g.drawFittedText (message, layout.messageBox.reduced (12.0f, 4.0f).toNearestInt(),
                      juce::Justification::centredLeft, 2, 0.9f);
}
