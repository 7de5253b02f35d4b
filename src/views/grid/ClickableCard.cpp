#include "views/grid/ClickableCard.h"

ClickableCard::ClickableCard()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ClickableCard::~ClickableCard()
{
    // A derived card's own buttons are gone by now; only one that outlives it is told.
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeMouseListener (this);
}

void ClickableCard::addButton (juce::Button& button)
{
    addChildComponent (button);
    button.addMouseListener (this, false);
    buttons.emplace_back (&button);
}

void ClickableCard::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ClickableCard::mouseExit (const juce::MouseEvent&)
{
    // Moving onto a button sends this card an exit and the button's enter right after.
    hovered = false;
    repaint();
}

void ClickableCard::mouseUp (const juce::MouseEvent& event)
{
    // Releases on the buttons arrive here too (the card listens to them): those are theirs.
    if (event.eventComponent != this || event.mouseWasDraggedSinceMouseDown() || event.mods.isPopupMenu())
        return;

    if (onOpen)
        onOpen();
}
