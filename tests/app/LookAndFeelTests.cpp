/*
 * Checks the look and feel in two ways: its rules for text, colours, shapes and faces as plain
 * values, and its drawing by sampling pixels. The rendering test puts buttons, text fields and a
 * scroll bar on one shared image, each at a fixed place, and the samples are computed from those
 * same places. Moving a component therefore means moving its samples too. Forced button states are
 * passed straight to the drawing methods, so no mouse or window is needed.
 */
#include "app/HubLookAndFeel.h"

#include "views/look/Typefaces.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
using Look = HubLookAndFeel::ButtonLook;

// Only builds the path; writeShot creates the folder when a picture is really written.
juce::File shotFile (const juce::String& name)
{
    return juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("view-shots").getChildFile (name + ".png");
}

// Has to return void, because ASSERT_TRUE leaves by a plain return. That ends this helper only:
// the calling test goes on to its pixel checks even when the picture could not be written.
void writeShot (const juce::Image& image, const juce::String& name)
{
    const auto file = shotFile (name);
    file.getParentDirectory().createDirectory();
    // A FileOutputStream opens an existing file at its end, so without this the new picture would
    // be appended to the one from the last run.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

TEST (LookAndFeelButtonText, AllCapitalsReadAsASentenceAndEverythingElseStays)
{
    // Text is changed only when it equals its own upper case, and then everything after the first
    // letter is lowered. One small letter, as in "Open Studio", is enough to leave a text alone.
    const std::pair<const char*, const char*> cases[] = {
        { "INSTALL ALL", "Install all" },
        { "BUY $49", "Buy $49" },
        { "UPDATE ALL (3)", "Update all (3)" },
        { "Open Studio", "Open Studio" },
        { "New here? Create one", "New here? Create one" },
        { "$49", "$49" },  // no letters: already its own upper case, nothing to lower
        { "", "" },
    };

    for (const auto& [typed, drawn] : cases)
        EXPECT_EQ (HubLookAndFeel::buttonDisplayText (typed), juce::String (drawn)) << typed;
}

TEST (LookAndFeelButtonColours, PillFollowsToggleHoverPressAndEnablement)
{
    const auto on = Palette::green;
    // The values of a look are, in order: on, under the mouse, pressed, enabled, and the colour
    // used while on.
    struct Case
    {
        Look look;
        juce::Colour fill;
        // A default colour is fully transparent and stands for a pill without an outline.
        juce::Colour outline;
        const char* what;
    };
    const Case cases[] = {
        { { true, false, false, true, on }, on.withMultipliedAlpha (0.9f), {}, "on, idle" },
        { { true, true, false, true, on }, on, {}, "on, under the mouse" },
        { { true, true, true, true, on }, on.withMultipliedAlpha (0.75f), {}, "on, pressed" },
        { { false, false, false, true, on }, Palette::white, Palette::rule, "off, idle" },
        { { false, true, false, true, on }, Palette::canvas, Palette::muted, "off, under the mouse" },
        { { false, true, false, false, on }, Palette::white, Palette::rule, "off, under the mouse but disabled" },
        { { false, true, true, true, on }, juce::Colour (0xFFEBEBED), Palette::muted, "off, pressed: canvas / 1.04" },
    };

    for (const auto& c : cases)
    {
        const auto pill = HubLookAndFeel::pillColours (c.look);
        EXPECT_EQ (pill.fill, c.fill) << c.what;
        // Compared as transparent or not first, because the colour hidden in a fully transparent
        // outline makes no difference to what is drawn.
        EXPECT_EQ (pill.outline.isTransparent(), c.outline.isTransparent()) << c.what;
        if (! c.outline.isTransparent())
        {
            EXPECT_EQ (pill.outline, c.outline) << c.what;
        }
    }
}

TEST (LookAndFeelButtonColours, TextIsWhiteWhenOnMutedWhenDisabledAndDarkensUnderTheMouse)
{
    // The order of the rules shows here: being on wins even in a look that is disabled, being
    // disabled wins over the mouse, and only then does the mouse darken the text.
    EXPECT_EQ (HubLookAndFeel::buttonTextColour ({ true, false, false, false, {} }), Palette::white);
    EXPECT_EQ (HubLookAndFeel::buttonTextColour ({ false, true, false, false, {} }), Palette::muted);
    EXPECT_EQ (HubLookAndFeel::buttonTextColour ({ false, true, false, true, {} }), Palette::ink);
    EXPECT_EQ (HubLookAndFeel::buttonTextColour ({ false, false, false, true, {} }), Palette::slate);
}

TEST (LookAndFeelShapes, EditorCornersThumbAndOutlineArea)
{
    // A plain field keeps its radius of 8 even at height 12, where half the height is only 6. A
    // pill follows the height: 6, 17 and 40.
    for (auto height : { 12, 34, 80 })
    {
        EXPECT_FLOAT_EQ (HubLookAndFeel::textEditorCornerRadius (height, false), 8.0f) << height;
        EXPECT_FLOAT_EQ (HubLookAndFeel::textEditorCornerRadius (height, true), height * 0.5f) << height;
    }

    // The thumb keeps 2 pixels free on every side. For a bar 9 wide with a thumb from 40 and 100
    // long, that gives x 2, y 40 + 2 = 42, width 9 - 4 = 5 and length 100 - 4 = 96. The horizontal
    // bar swaps the axes, and its own y of 5 is added: 5 + 2 = 7.
    EXPECT_EQ (HubLookAndFeel::scrollbarThumbArea (true, 0, 0, 9, 300, 40, 100), juce::Rectangle<float> (2, 42, 5, 96));
    EXPECT_EQ (HubLookAndFeel::scrollbarThumbArea (false, 0, 5, 300, 9, 40, 100), juce::Rectangle<float> (42, 7, 96, 5));
    // Here the margins take more than there is, 3 - 4 = -1 both ways, and the area has to come out
    // empty.
    EXPECT_TRUE (HubLookAndFeel::scrollbarThumbArea (true, 0, 0, 3, 300, 40, 3).isEmpty()) << "negative sizes become 0";

    EXPECT_FLOAT_EQ (HubLookAndFeel::scrollbarThumbOpacity (true, true), 0.9f);
    EXPECT_FLOAT_EQ (HubLookAndFeel::scrollbarThumbOpacity (false, true), 0.7f);
    EXPECT_FLOAT_EQ (HubLookAndFeel::scrollbarThumbOpacity (false, false), 0.45f);

    // Starting half a pixel in puts a line one pixel wide onto whole pixels. A component without a
    // size keeps 0 here instead of a negative width and height.
    EXPECT_EQ (HubLookAndFeel::outlineArea (0, 0), juce::Rectangle<float> (0.5f, 0.5f, 0.0f, 0.0f));
}

TEST (LookAndFeelFonts, NamedFacesResolveToTheFacesThisBuildCarries)
{
    HubLookAndFeel lookAndFeel;

    // Asks for a system face by name; the look and feel has to answer with the interface face
    // instead.
    const auto asked = lookAndFeel.getTypefaceForFont (juce::Font (juce::FontOptions ("Segoe UI", 14.0f, juce::Font::plain)));
    ASSERT_NE (asked, nullptr);
    EXPECT_EQ (asked->getName(), Fonts::uiTypefaceName());

    const auto sans = lookAndFeel.getTypefaceForFont (juce::Font (juce::FontOptions (14.0f)));
    ASSERT_NE (sans, nullptr);
    EXPECT_EQ (sans->getName(), Fonts::uiTypefaceName()) << "the default sans-serif face is the interface face";

    ASSERT_NE (displayTypeface(), nullptr);
    const auto display = lookAndFeel.getTypefaceForFont (juce::Font (juce::FontOptions (displayTypeface()->getName(), 19.0f, juce::Font::plain)));
    // Compares the pointers, not the names: the lookup has to hand back the shared display face
    // itself, not another face of the same name.
    EXPECT_EQ (display, displayTypeface());
}

/** Draws buttons in forced states and text fields through the look and feel, checks the
    pixels the rules promise and keeps a picture to look at. */
TEST (LookAndFeelRendering, ButtonsAndFieldsInEveryState)
{
    // Declared before the components that use it, so it is destroyed after them.
    HubLookAndFeel lookAndFeel;
    juce::Image sheet (juce::Image::ARGB, 640, 230, true);
    juce::Graphics g (sheet);
    g.fillAll (Palette::canvas);

    // Never shown on screen. It is there so that its children find the look and feel through their
    // parent, as they would in a window.
    juce::Component parent;
    parent.setLookAndFeel (&lookAndFeel);
    parent.setBounds (0, 0, 640, 230);

    struct ButtonCase
    {
        const char* text;
        bool on;
        bool over;
        bool down;
        bool enabled;
        juce::Colour colour;
    };
    const ButtonCase buttons[] = {
        { "INSTALL ALL", true, false, false, true, Palette::accent },
        { "UPDATE ALL (3)", true, true, false, true, Palette::amber },
        { "BUY $49", true, false, true, true, Palette::green },
        { "REFRESH", false, false, false, true, {} },
        { "REFRESH", false, true, false, true, {} },
        { "REFRESH", false, true, true, true, {} },
        { "REFRESH", false, false, false, false, {} },
        { "Open Studio", false, false, false, true, {} },
    };

    juce::OwnedArray<juce::TextButton> made;
    for (int i = 0; i < (int) std::size (buttons); ++i)
    {
        const auto& c = buttons[i];
        auto* button = made.add (new juce::TextButton (c.text));
        parent.addAndMakeVisible (button);
        // Four buttons to a row, 150 apart across and 50 down: button 5 stands at x 20 + 150 =
        // 170, y 20 + 50 = 70. The samples at the end repeat this sum.
        button->setBounds (20 + (i % 4) * 150, 20 + (i / 4) * 50, 140, 36);
        button->setToggleState (c.on, juce::dontSendNotification);
        button->setEnabled (c.enabled);
        // The cases that are off carry an empty colour, which must not replace the button's own.
        if (c.on)
            button->setColour (juce::TextButton::buttonOnColourId, c.colour);

        // setOrigin moves on from the current origin, so without restoring the state each button
        // would land further away than the one before.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (button->getPosition());
        // Background first, since the text is drawn over it. The mouse states come from the case,
        // not from the button, which no mouse ever touches.
        lookAndFeel.drawButtonBackground (g, *button, {}, c.over, c.down);
        lookAndFeel.drawButtonText (g, *button, c.over, c.down);
    }

    juce::TextEditor plain, pill, empty;
    plain.setText ("ada@example.com");
    pill.setText ("Search");
    // The property is what marks a field as a pill; it has to be set before the snapshot below is
    // taken.
    pill.getProperties().set ("pill", true);
    empty.setTextToShowWhenEmpty ("Password", Palette::muted);
    for (auto* editor : { &plain, &pill, &empty })
        parent.addAndMakeVisible (editor);
    plain.setBounds (20, 140, 180, 34);
    pill.setBounds (320, 140, 180, 34);
    empty.setBounds (20, 180, 180, 34);
    // Snapshots include child components, which is where a TextEditor draws its text. At scale 1
    // one snapshot pixel is one sheet pixel, so the samples below can use plain coordinates.
    for (auto* editor : { &plain, &pill, &empty })
        g.drawImageAt (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f), editor->getX(), editor->getY());

    juce::ScrollBar bar (true);
    parent.addAndMakeVisible (bar);
    bar.setBounds (620, 20, 9, 180);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (bar.getPosition());
        lookAndFeel.drawScrollbar (g, bar, 0, 0, 9, 180, true, 30, 80, false, false);
    }

    // Written ahead of the pixel checks, so a failing check still leaves a picture of what was
    // drawn.
    writeShot (sheet, "look-and-feel-buttons");

    // Fill colours just inside each pill's left end, clear of the text and the outline.
    const auto fillAt = [&] (int index) { return sheet.getPixelAt (20 + (index % 4) * 150 + 18, 20 + (index / 4) * 50 + 4); };
    EXPECT_EQ (fillAt (4), Palette::canvas) << "off and under the mouse: canvas";
    EXPECT_EQ (fillAt (6), Palette::white) << "disabled: white even under the mouse";
    EXPECT_EQ (fillAt (3), Palette::white);
    // The fill is partly transparent, so the expected colour is the fill laid over the canvas. The
    // tolerance of 2 allows for rounding in the blend.
    const auto expectedOn = Palette::canvas.overlaidWith (Palette::accent.withMultipliedAlpha (0.9f));
    const auto drawnOn = sheet.getPixelAt (20 + 18, 20 + 18);
    EXPECT_NEAR (drawnOn.getRed(), expectedOn.getRed(), 2) << "toggled on: filled with its colour at 0.9";
    EXPECT_NEAR (drawnOn.getBlue(), expectedOn.getBlue(), 2);

    // A text field without the pill property keeps 8-pixel corners: the corner pixel stays canvas.
    EXPECT_EQ (sheet.getPixelAt (21, 141), Palette::canvas);
    // The field starts at (20, 140), so this pixel is 8 in and 10 down, past the rounded corner.
    EXPECT_EQ (sheet.getPixelAt (28, 150), Palette::white);
    // The pill starts at (320, 140) and has radius 17, so its corner circle is centred on (337,
    // 157). This pixel lies about 18.4 from there and stays canvas; with 8-pixel corners it would
    // be inside the field and white.
    EXPECT_EQ (sheet.getPixelAt (324, 143), Palette::canvas) << "a pill field is rounded by half its height";

    for (auto* button : made)
        parent.removeChildComponent (button);
    // Let go while both still exist, so nothing here relies on the order in which the locals are
    // destroyed.
    parent.setLookAndFeel (nullptr);
}
}
