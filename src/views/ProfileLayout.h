#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Where everything on the profile page goes for a page width: the account card (and the
    credits card when signed in) on the left, "THIS COMPUTER" on the right, then "MY PLUGINS"
    across the whole width. Pure arithmetic; the measured parts (paragraph heights, button
    text widths) come in as numbers. */
struct ProfileLayout
{
    struct Input
    {
        int width = 0;
        bool signedIn = false;
        bool createMode = false;
        bool testerFieldShown = false;
        bool hasMessage = false;
        float introHeight = 0.0f;       // the paragraph under the account header
        float noteHeight = 0.0f;        // the password note under the form
        int submitWidth = 0;            // SIGN IN or CREATE ACCOUNT
        int modeLinkWidth = 0;
        int signOutWidth = 0;
        int packCount = 0;
        bool packsShown = false;        // signed in and the credits are known
        float creditsNoteHeight = 0.0f;
        int infoRowCount = 9;
        int installedCount = 0;
        int notInstalledCount = 0;
    };

    int leftWidth = 0;   // L
    int innerWidth = 0;  // I = L - 44

    juce::Rectangle<float> accountCard, avatar, header, intro;
    juce::Rectangle<int> nameField, emailField, passwordField, testerField;  // empty when hidden
    juce::Rectangle<int> buttonRow, submitButton, modeLink, signOutButton;    // empty when hidden
    juce::Rectangle<float> messageBox, note;

    juce::Rectangle<float> creditsCard, creditsBalance, creditsNote;          // empty when signed out
    std::vector<juce::Rectangle<int>> packButtons;

    juce::Rectangle<float> computerLabel;
    std::vector<juce::Rectangle<float>> infoRows;

    juce::Rectangle<float> pluginsLabel;
    std::array<juce::Rectangle<float>, 4> tiles;
    juce::Rectangle<float> installedLabel, notInstalledLabel;                 // empty for an empty group
    std::vector<juce::Rectangle<float>> installedRows, notInstalledRows;

    int height = 0;

    static ProfileLayout compute (const Input& input);

    /** The left column's inner width (I) for a page width: where paragraphs wrap. */
    static int innerWidthFor (int width);

    /** Product row columns for a page width: as many 300-wide columns as fit, 8 apart. */
    static int productColumns (int width);

    /** Height of a paragraph laid out the profile page's way (extra line spacing of 0.42
        times the font's height) at a width. */
    static float paragraphHeight (const juce::String& text, const juce::Font& font, float width);

    /** The paragraph itself, ready to draw. */
    static juce::TextLayout paragraph (const juce::String& text, const juce::Font& font,
                                       juce::Colour colour, float width);
};
