/*
 * Draws a pill-shaped button with an avatar at the left and the button's text beside it. Geometry
 * and colours come from areasFor and coloursFor, which work from their arguments alone, and
 * paintButton combines them with the stored account on every repaint.
 */
#include "views/profile/ProfileButton.h"

#include "views/profile/Avatar.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"

ProfileButton::ProfileButton()
    : juce::Button ("PROFILE")
{
    setButtonText ("PROFILE");
    setTooltip ("Your profile: your account, Wisp's credits, this computer and your plugins");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ProfileButton::~ProfileButton() = default;

// The name and email reach the avatar at the next paint; the button's text is not touched.
void ProfileButton::setAccount (const juce::String& name, const juce::String& email)
{
    accountName = name;
    accountEmail = email;
    repaint();
}

juce::String ProfileButton::labelFor (const juce::String& name, const juce::String& email)
{
    if (email.isEmpty())
        return "SIGN IN";
    auto label = name.trim().upToFirstOccurrenceOf (" ", false, false);
    if (label.isEmpty())
        label = email.upToFirstOccurrenceOf ("@", false, false);
    return label.toUpperCase();
}

// At 120 by 37 the inner size is 119 by 36, so the avatar side is 30 and 83 remain. A gap of 8 and
// 10 kept free at the right leave 65 for the text. When the button is too small, the limits at
// zero shrink the gap and text to nothing instead of giving negative sizes.
ProfileButton::Areas ProfileButton::areasFor (int width, int height)
{
    const auto innerWidth = (float) juce::jmax (0, width - 1);
    const auto innerHeight = (float) juce::jmax (0, height - 1);
    const auto avatarSide = juce::jmin (juce::jmax (0.0f, innerWidth - 6.0f), juce::jmax (0.0f, innerHeight - 6.0f));
    const auto rest = juce::jmax (0.0f, innerWidth - 6.0f) - avatarSide;
    const auto gap = juce::jmin (8.0f, rest);

    return { { 3.5f, 3.5f, avatarSide, juce::jmax (0.0f, innerHeight - 6.0f) },
             { juce::roundToInt (3.5f + avatarSide + gap), 4,
               juce::roundToInt (juce::jmax (0.0f, rest - gap - 10.0f)),
               juce::roundToInt (juce::jmax (0.0f, innerHeight - 6.0f)) } };
}

ProfileButton::Colours ProfileButton::coloursFor (bool toggledOn, bool mouseOver, bool pressed)
{
    // The toggled look ignores hovering and pressing. Otherwise pressing strengthens the fill,
    // while hovering changes the outline and text.
    if (toggledOn)
        return { Palette::withAlphaByte (Palette::accent, 0x33), Palette::accent, Palette::ink };

    return { Palette::withAlphaByte (Palette::ink, pressed ? 0x14 : 0x08),
             mouseOver ? Palette::slate : Palette::rule,
             mouseOver ? Palette::ink : Palette::slate };
}

void ProfileButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto colours = coloursFor (getToggleState(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    const auto innerWidth = (float) juce::jmax (0, getWidth() - 1);
    const auto innerHeight = (float) juce::jmax (0, getHeight() - 1);
    // Starting at half a pixel, and one pixel smaller than the button, puts the 1-wide outline on
    // whole pixels without clipping: at width 120 it covers 0 to 120.
    const juce::Rectangle<float> outline { 0.5f, 0.5f, innerWidth, innerHeight };

    g.setColour (colours.fill);
    g.fillRoundedRectangle (outline, innerHeight * 0.5f);
    g.setColour (colours.outline);
    g.drawRoundedRectangle (outline, innerHeight * 0.5f, 1.0f);

    const auto areas = areasFor (getWidth(), getHeight());
    Avatar::draw (g, areas.avatar, accountName, accountEmail);

    g.setColour (colours.text);
    g.setFont (Fonts::uiFont (11.5f, Fonts::bold, 0.1f));
    g.drawFittedText (getButtonText(), areas.text, juce::Justification::centredLeft, 1, 0.8f);
}
