/*
 * Paints the mark, the name and the pills by hand on the left, and leaves the right to three child
 * buttons. State arrives through the setters, which pass it to the buttons or to testShop; clicks
 * leave through the callbacks, and an unset callback makes a click do nothing. Painting depends on
 * layout: the room for the subtitle ends at the leftmost visible button, so resized() must have
 * placed the buttons before paint() reads their positions.
 */
#include "views/frame/HeaderBar.h"

#include "views/look/Fonts.h"
#include "views/look/Icons.h"
#include "views/frame/MainLayout.h"
#include "views/look/Palette.h"
#include "views/look/ScriptContext.h"

HeaderBar::HeaderBar() : mark (iconFor ("tev"))
{
    ScriptContext::set (*this, "header");

    installAllButton.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    installAllButton.onClick = [this] { if (onInstallAll) onInstallAll(); };
    refreshButton.onClick = [this] { if (onRefresh) onRefresh(); };
    profileButton.onClick = [this] { if (onProfile) onProfile(); };

    // Added without being made visible: INSTALL ALL stays hidden until setInstallAll gets a state
    // that offers it.
    addChildComponent (installAllButton);
    addAndMakeVisible (refreshButton);
    addAndMakeVisible (profileButton);
}

HeaderBar::~HeaderBar() = default;

void HeaderBar::setInstallAll (const GridRules::BulkButton& state)
{
    installAllButton.setButtonText (state.text);
    if (state.tooltip.isNotEmpty())
        installAllButton.setTooltip (state.tooltip);
    // The toggle only selects the filled look here, so it is set without notifying anyone.
    installAllButton.setToggleState (state.toggled, juce::dontSendNotification);
    installAllButton.setEnabled (state.enabled);

    // Visibility must change before resized(), which reads it to choose the layout. The repaint is
    // for the subtitle, whose limit moves with the button although the header's own size stays the
    // same.
    if (installAllButton.isVisible() != state.visible)
    {
        installAllButton.setVisible (state.visible);
        resized();
        repaint();
    }
}

void HeaderBar::setRefreshEnabled (bool shouldBeEnabled)
{
    refreshButton.setEnabled (shouldBeEnabled);
}

void HeaderBar::setProfileShown (bool isShown)
{
    profileButton.setToggleState (isShown, juce::dontSendNotification);
}

void HeaderBar::setAccount (const juce::String& name, const juce::String& email)
{
    profileButton.setAccount (name, email);
    profileButton.setButtonText (ProfileButton::labelFor (name, email));
}

void HeaderBar::setTestShop (bool isTestShop)
{
    if (testShop == isTestShop)
        return;
    testShop = isTestShop;
    repaint();
}

void HeaderBar::paint (juce::Graphics& g)
{
    const auto header = getLocalBounds().toFloat();
    // The mark is centred as a 40 by 40 square in this column: in a header 70 high it starts at x
    // 1, y 15.
    const float column = juce::jmin (header.getWidth(), 42.0f);
    if (mark != nullptr)
        mark->draw (g, 1.0f, juce::AffineTransform::scale (0.4f).translated ((column - 40.0f) / 2.0f, (header.getHeight() - 40.0f) / 2.0f));

    const auto wordFont = Fonts::displayFont (19.0f, 0.22f);
    const juce::String word ("VORN AUDIO");
    const float wordWidth = Fonts::textWidth (word, wordFont) + 6.0f;
    const juce::Rectangle<float> wordBox (column + 12.0f, 0.0f, wordWidth, header.getHeight());
    g.setGradientFill (juce::ColourGradient (Palette::ink, wordBox.getX(), 0.0f, Palette::accent, wordBox.getRight(), 0.0f, false));
    g.setFont (wordFont);
    g.drawText (word, wordBox, juce::Justification::centredLeft, true);

    const float pillTop = (header.getHeight() - 22.0f) / 2.0f;
    const juce::Rectangle<float> hub (wordBox.getRight() + 10.0f, pillTop, 52.0f, 22.0f);
    g.setColour (Palette::hot);
    g.fillRoundedRectangle (hub, 11.0f);
    g.setColour (Palette::white);
    g.setFont (Fonts::uiFont (11.0f, Fonts::bold, 0.2f));
    g.drawText ("HUB", hub, juce::Justification::centred, false);

    // The subtitle starts after whichever pill comes last, so TEST SHOP pushes it right.
    float lastPillRight = hub.getRight();
    if (testShop)
    {
        const juce::Rectangle<float> pill (hub.getRight() + 12.0f, pillTop, Fonts::pillWidth ("TEST SHOP"), 22.0f);
        Fonts::drawPill (g, "TEST SHOP", pill, Palette::amber);
        lastPillRight = pill.getRight();
    }

    const juce::String subtitle ("Studio and plugins: install, update and buy them");
    const auto subtitleFont = Fonts::uiFont (13.5f);
    const float left = lastPillRight + 12.0f;
    // In a header 956 wide REFRESH starts at 732 and INSTALL ALL at 596, so the limit is 716
    // without INSTALL ALL and 580 with it. The visibility check matters because a hidden INSTALL
    // ALL has empty bounds, with x at 0.
    const float limit = (float) (installAllButton.isVisible() ? installAllButton.getX() : refreshButton.getX()) - 16.0f;
    const float subtitleWidth = Fonts::textWidth (subtitle, subtitleFont);
    // The subtitle is drawn whole or left out, never shortened.
    if (left + subtitleWidth <= limit)
    {
        g.setColour (Palette::muted);
        g.setFont (subtitleFont);
        g.drawText (subtitle, juce::Rectangle<float> (left, 0.0f, subtitleWidth + 1.0f, header.getHeight()),
                    juce::Justification::centredLeft, false);
    }
}

void HeaderBar::resized()
{
    const auto buttons = MainLayout::layoutHeaderButtons (getLocalBounds(), installAllButton.isVisible());
    profileButton.setBounds (buttons.profile);
    refreshButton.setBounds (buttons.refresh);
    installAllButton.setBounds (buttons.installAll);
}
