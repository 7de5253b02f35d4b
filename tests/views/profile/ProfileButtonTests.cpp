/*
 * Checks the account button and the avatar in two ways. The static helpers for initials, label,
 * areas and colours are called with plain values, so their rules are tested without a component.
 * The last test then paints real buttons and avatars on one image, saves it as a PNG to look at,
 * and checks two of its pixels.
 */
#include "views/profile/ProfileButton.h"

#include "app/HubLookAndFeel.h"
#include "views/profile/Avatar.h"
#include "views/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
// Runs of spaces count as one gap and a third word is ignored, so "  ada   king lovelace " gives
// AK. A name of nothing but spaces counts as no name, and the email's first letter is used.
TEST (ProfileAvatar, InitialsFromTheFirstTwoWordsElseTheEmail)
{
    struct Case
    {
        const char* name;
        const char* email;
        const char* initials;
    };
    const Case cases[] = {
        { "Ada Lovelace", "ada@example.com", "AL" },
        { "  ada   king lovelace ", "ada@example.com", "AK" },
        { "Mo", "mo@example.com", "M" },
        { "   ", "zoe@example.com", "Z" },
        { "", "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Avatar::initials (c.name, c.email), juce::String (c.initials)) << c.name;
}

// The email alone decides whether somebody is signed in; the name just improves the label. Without
// a name, everything before the @ is shown, dots included, and an email without an @ is shown
// whole.
TEST (ProfileButtonLabel, NobodySignsInElseTheFirstNameOrTheEmailsName)
{
    EXPECT_EQ (ProfileButton::labelFor ("", ""), "SIGN IN");
    EXPECT_EQ (ProfileButton::labelFor ("Ada Lovelace", ""), "SIGN IN") << "no email: nobody is signed in";
    EXPECT_EQ (ProfileButton::labelFor ("  Ada Lovelace", "ada@example.com"), "ADA");
    EXPECT_EQ (ProfileButton::labelFor ("   ", "zoe.k@example.com"), "ZOE.K");
    EXPECT_EQ (ProfileButton::labelFor ("", "no-at-sign"), "NO-AT-SIGN");
}

TEST (ProfileButtonLayout, AvatarSquareOnTheLeftAndTextAfterIt)
{
    // The avatar is inset by 3.5 on a height of 28, which leaves 21. The text begins 8 after the
    // avatar: 3.5 + 21 + 8 = 32.5.
    const auto areas = ProfileButton::areasFor (124, 28);
    EXPECT_EQ (areas.avatar, juce::Rectangle<float> (3.5f, 3.5f, 21.0f, 21.0f));
    EXPECT_EQ (areas.text.getY(), 4);
    EXPECT_EQ (areas.text.getHeight(), 21);
    EXPECT_EQ (areas.text.getWidth(), 96 - 8 - 10);
    // The exact position is half a pixel and the text area has whole ones, so both 32 and 33 pass.
    EXPECT_NEAR (areas.text.getX(), 32.5, 0.5);

    // Insets of 3.5 on both sides need 7 pixels, more than the 4 given: the areas must come out
    // empty, not negative.
    const auto tiny = ProfileButton::areasFor (4, 4);
    EXPECT_TRUE (tiny.avatar.isEmpty());
    EXPECT_TRUE (tiny.text.isEmpty());
}

TEST (ProfileButtonLayout, ColoursForItsStates)
{
    EXPECT_EQ (ProfileButton::coloursFor (true, false, false).outline, Palette::accent);
    EXPECT_EQ (ProfileButton::coloursFor (true, false, false).fill, Palette::withAlphaByte (Palette::accent, 0x33));
    EXPECT_EQ (ProfileButton::coloursFor (false, true, false).outline, Palette::slate);
    EXPECT_EQ (ProfileButton::coloursFor (false, true, false).text, Palette::ink);
    EXPECT_EQ (ProfileButton::coloursFor (false, false, true).fill, Palette::withAlphaByte (Palette::ink, 0x14));
    EXPECT_EQ (ProfileButton::coloursFor (false, false, false).outline, Palette::rule);
    EXPECT_EQ (ProfileButton::coloursFor (false, false, false).text, Palette::slate);
}

TEST (ProfileButtonRendering, SignedOutSignedInAndShownStates)
{
    HubLookAndFeel lookAndFeel;
    juce::Image sheet (juce::Image::ARGB, 580, 150, true);
    juce::Graphics g (sheet);
    g.fillAll (Palette::white);

    struct Case
    {
        const char* text;
        const char* name;
        const char* email;
        bool on;
        bool over;
        int x;
        int y;
    };
    const Case cases[] = {
        { "SIGN IN", "", "", false, false, 20, 20 },
        { "SIGN IN", "", "", false, true, 160, 20 },
        { "SIGN IN", "", "", true, false, 300, 20 },
        { "ADA", "Ada Lovelace", "ada@example.com", false, false, 20, 70 },
        { "ADA", "Ada Lovelace", "ada@example.com", true, false, 160, 70 },
        { "ZOE", "", "zoe@example.com", false, false, 300, 70 },
    };

    for (const auto& c : cases)
    {
        ProfileButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setButtonText (c.text);
        button.setAccount (c.name, c.email);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setBounds (0, 0, 124, 28);

        // setOrigin adds to the current origin, so without this restore each button would be
        // shifted by the positions of those before it.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (c.x, c.y);
        // Painted directly with the hover state as an argument, so neither a window nor a mouse is
        // needed.
        button.paintButton (g, c.over, false);
        button.setLookAndFeel (nullptr);
    }

    // The big avatars, as the profile page draws them.
    Avatar::draw (g, { 440.0f, 10.0f, 72.0f, 72.0f }, "", "");
    Avatar::draw (g, { 500.0f, 80.0f, 72.0f, 64.0f }, "Ada Lovelace", "ada@example.com");

    const auto file = juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("view-shots/profile-button.png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream appends to an existing file, so an old picture would stay in front of the
    // new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (sheet, out);

    // The guest avatar's body is cut off by its circle: below the circle stays white.
    EXPECT_EQ (sheet.getPixelAt (476, 84), Palette::white);
    // The first avatar spans y 10 to 82 around the centre (476, 46); the white pixel checked above
    // lies 2 below its edge.
    EXPECT_NE (sheet.getPixelAt (476, 46), Palette::white) << "the head is drawn";
}
}
