#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Where everything on the profile page goes for a page width: the account card (and the
    credits card when signed in) in the grid's left column, "THIS COMPUTER" in its right
    column, then "MY PLUGINS" across the whole width. Pure arithmetic; the measured parts
    (paragraph heights, button text widths) come in as numbers. */
struct ProfileLayout
{
    struct Input
    {
        int width = 0;
        bool signedIn = false;
        bool createMode = false;
        bool testerFieldShown = false;
        bool hasMessage = false;
        float introHeight = 0.0f;  // the paragraph under the account header
        float noteHeight = 0.0f;   // the password note under the form
        int submitWidth = 0;       // SIGN IN or CREATE ACCOUNT
        int modeLinkWidth = 0;
        int signOutWidth = 0;
        int packCount = 0;
        bool packsShown = false;  // the credits are known (the card itself only shows signed in)
        float creditsNoteHeight = 0.0f;
        int infoRowCount = 9;
        int installedCount = 0;
        int notInstalledCount = 0;
    };

    /** Each section of the page is a component on whole pixels: `bounds` is where it goes on
        the page (LayoutGrid::evenBounds around it), and its parts are given from the top
        left of those bounds (they may still fall between pixels). */
    struct AccountParts
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<float> card, avatar, header, intro;
        juce::Rectangle<int> nameField, emailField, passwordField, testerField;  // empty when hidden
        juce::Rectangle<int> buttonRow, submitButton, modeLink, signOutButton;   // empty when hidden
        juce::Rectangle<float> messageBox, note;
    };

    struct CreditsParts  // all empty when signed out
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<float> card, balance, note;
        std::vector<juce::Rectangle<int>> packButtons;
    };

    struct ComputerParts
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<float> label;
        std::vector<juce::Rectangle<float>> rows;
    };

    struct TileParts
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<float> label;
        std::array<juce::Rectangle<float>, 4> tiles;
    };

    struct ProductParts
    {
        juce::Rectangle<int> bounds;                               // no height without products
        juce::Rectangle<float> installedLabel, notInstalledLabel;  // empty for an empty group
        std::vector<juce::Rectangle<float>> installedRows, notInstalledRows;
    };

    int leftWidth = 0;   // L
    int innerWidth = 0;  // I = L - 44

    AccountParts account;
    CreditsParts credits;
    ComputerParts computer;
    TileParts plugins;
    ProductParts products;

    int height = 0;

    static ProfileLayout compute (const Input& input);

    /** The left column's inner width (I) for a page width: where paragraphs wrap. */
    static int innerWidthFor (int width);

    /** Product row columns for a page width: as many 300-wide columns as fit, 8 apart. */
    static int productColumns (int width);

    /** Height of a paragraph (LayoutGrid::paragraph) at a width. */
    static float paragraphHeight (const juce::String& text, const juce::Font& font, float width);
};
