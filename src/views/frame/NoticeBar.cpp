/*
 * Shows one notice at a time, with its buttons built from a list of actions. show() stores the new
 * content, rebuilds the buttons only if their texts or the colour changed, then lays out and
 * repaints. The buttons and the actions match by index, which is how a click finds what to run.
 * layoutFor is the one source of positions: resized() takes the button bounds from it and paint()
 * the message area.
 */
#include "views/frame/NoticeBar.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::Font buttonFont() { return Fonts::uiFont (12.5f, Fonts::bold, 0.0f); }
juce::Font messageFont() { return Fonts::uiFont (12.5f, Fonts::bold, 0.0f); }
}

NoticeBar::NoticeBar()
{
    setVisible (false);
}

NoticeBar::~NoticeBar() = default;

void NoticeBar::show (const juce::String& newMessage, juce::Colour newColour, std::vector<Action> newActions)
{
    // Must be worked out before the members are overwritten, since it compares with the old
    // notice. The sizes are compared first, so std::equal can't run past the end of the old
    // actions.
    const bool sameButtons = newColour == colour && newActions.size() == actions.size()
                          && std::equal (newActions.begin(), newActions.end(), actions.begin(),
                                         [] (const Action& a, const Action& b) { return a.text == b.text; });
    message = newMessage;
    colour = newColour;
    actions = std::move (newActions);

    // A notice that only changes its words (a download's progress) keeps its buttons, so a
    // button under the mouse isn't swapped away.
    if (! sameButtons)
    {
        buttons.clear();
        for (size_t i = 0; i < actions.size(); ++i)
        {
            auto* button = buttons.add (new juce::TextButton (actions[i].text));
            button->setColour (juce::TextButton::buttonOnColourId, colour);
            button->setToggleState (i == 0, juce::dontSendNotification);
            // The button holds an index, not the action, so a button that was kept runs the newest
            // action in its place. The function is copied when clicked, so replacing the actions
            // before the message arrives doesn't affect it.
            button->onClick = [this, i] {
                juce::MessageManager::callAsync ([bar = juce::Component::SafePointer<NoticeBar> (this), run = actions[i].run] {
                    if (bar != nullptr && run != nullptr)
                        run();
                });
            };
            addAndMakeVisible (button);
        }
    }

    setVisible (true);
    // Called directly because new buttons need bounds even when the bar's size hasn't changed.
    resized();
    repaint();
}

void NoticeBar::hide()
{
    setVisible (false);
}

// With 600 by 42 and text widths 40 and 60, the last button is 94 wide at x 494, the first 74 wide
// at x 412, and the message runs from 16 to 400.
NoticeBar::Layout NoticeBar::layoutFor (int width, int height, const std::vector<float>& buttonTextWidths)
{
    Layout layout;
    layout.buttons.resize (buttonTextWidths.size());

    auto right = width - 12;
    auto free = width - 24;

    for (auto i = (int) buttonTextWidths.size(); --i >= 0;)
    {
        const auto wanted = (int) std::ceil (buttonTextWidths[(size_t) i]) + 34;
        // Later buttons are served first, so when space runs out the earlier ones shrink, down to
        // 0. The inner jmax keeps the upper limit from going below the lower one.
        const auto buttonWidth = juce::jlimit (0, juce::jmax (0, free), wanted);
        layout.buttons[(size_t) i] = { right - buttonWidth, 6, buttonWidth, juce::jmax (0, height - 12) };
        right -= buttonWidth + 8;
        free -= buttonWidth + 8;
    }

    const auto messageRight = layout.buttons.empty() ? (float) width - 17.0f
                                                     : (float) layout.buttons.front().getX() - 12.0f;
    layout.message = { 16.0f, 0.0f, juce::jmax (0.0f, messageRight - 16.0f), (float) height };
    return layout;
}

void NoticeBar::paint (juce::Graphics& g)
{
    // The half-pixel inset puts the one-pixel outline on whole pixels, so it isn't blurred or cut
    // at the edge.
    const juce::Rectangle<float> area { 0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f };

    g.setColour (Palette::withAlphaByte (colour, 0x1A));
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (Palette::withAlphaByte (colour, 0x73));
    g.drawRoundedRectangle (area, 10.0f, 1.0f);

    const auto widths = buttonTextWidths();
    g.setColour (Palette::ink);
    g.setFont (messageFont());
    // A long message may wrap to two lines and be squeezed to 85% of its width before it is cut
    // short.
    g.drawFittedText (message, layoutFor (getWidth(), getHeight(), widths).message.toNearestInt(),
                      juce::Justification::centredLeft, 2, 0.85f);
}

void NoticeBar::resized()
{
    const auto widths = buttonTextWidths();
    const auto layout = layoutFor (getWidth(), getHeight(), widths);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (layout.buttons[(size_t) i]);
}

std::vector<float> NoticeBar::buttonTextWidths() const
{
    std::vector<float> widths;
    for (auto* button : buttons)
        widths.push_back (Fonts::textWidth (button->getButtonText(), buttonFont()));
    return widths;
}
