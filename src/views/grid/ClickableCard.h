#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** What the clickable cards, picture tiles and the profile's product rows share: a pointing
    hand, a lit state while the pointer is over the card or one of its own buttons, and
    `onOpen` on a left-button release that ends neither a drag nor a press on one of those
    buttons. */
class ClickableCard : public juce::Component
{
public:
    ~ClickableCard() override;

    std::function<void()> onOpen;  // the card was clicked outside its buttons

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    ClickableCard();

    /** Adds one of the card's buttons as a hidden child whose pointer the card follows,
        so the card stays lit while the pointer is on it. */
    void addButton (juce::Button& button);

    bool isHovered() const noexcept { return hovered; }

private:
    std::vector<juce::Component::SafePointer<juce::Button>> buttons;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickableCard)
};
