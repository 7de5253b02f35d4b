#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The tinted strip above the footer that tells the user what is going on: a message of
    up to two lines and, on its right, a few action buttons. The first button is filled with
    the notice's colour. Hidden until the first `show`; the controller decides what it shows
    and hides it. Message thread only. */
class NoticeBar final : public juce::Component
{
public:
    /** A button of a notice: its text and what a click does. */
    struct Action
    {
        juce::String text;
        std::function<void()> run;
    };

    NoticeBar();
    ~NoticeBar() override;

    /** Replaces the message, colour and buttons, and makes the bar visible. A click runs its
        action from a posted message, so the action may replace the notice (and delete the
        very button that was clicked); it is dropped when the bar is gone by then. */
    void show (const juce::String& message, juce::Colour colour, std::vector<Action> actions);

    /** Hides the bar; what it showed is kept until the next `show`. */
    void hide();

    const juce::String& getMessage() const noexcept { return message; }
    juce::Colour getColour() const noexcept { return colour; }
    int getNumActionButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getActionButton (int index) const noexcept { return buttons[index]; }

    /** Where the message and the buttons go in a bar of this size, given each button
        text's width. Buttons run right to left from 12 pixels inside the right edge, the
        last one rightmost. */
    struct Layout
    {
        juce::Rectangle<float> message;
        std::vector<juce::Rectangle<int>> buttons;  // in the order of the actions
    };
    static Layout layoutFor (int width, int height, const std::vector<float>& buttonTextWidths);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String message;
    juce::Colour colour;
    juce::OwnedArray<juce::TextButton> buttons;
    std::vector<Action> actions;  // what the buttons run, in their order

    std::vector<float> buttonTextWidths() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeBar)
};
