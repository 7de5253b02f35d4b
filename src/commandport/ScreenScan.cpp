#include "commandport/ScreenScan.h"

#include "views/look/ScriptContext.h"

namespace
{
bool isDialog (const juce::Component& component)
{
    return dynamic_cast<const juce::AlertWindow*> (&component) != nullptr;
}
}

ScreenScan::ScreenScan (juce::Component& hubComponent)
    : hub (hubComponent), dialogs (findDialogs (hubComponent))
{
    gather (hub, hub, true);
    for (auto* dialog : dialogs)
        gather (*dialog, *dialog, false);
}

juce::StringArray ScreenScan::titlesOf (const juce::Array<juce::Component*>& dialogs)
{
    juce::StringArray titles;
    for (auto* dialog : dialogs)
        titles.add (dialog->getName());  // an alert window's name is its title
    return titles;
}

bool ScreenScan::isOnScreen (const juce::Component& component, const juce::Component& hub)
{
    for (auto* current = &component; current != nullptr; current = current->getParentComponent())
    {
        if (! current->isVisible())
            return false;

        if (current->getParentComponent() == nullptr)
        {
            if (auto* peer = current->getPeer())
                return ! peer->isMinimised();
            return current == &hub;
        }
    }
    return false;
}

juce::Array<juce::Component*> ScreenScan::findDialogs (juce::Component& hub)
{
    juce::Array<juce::Component*> dialogs;

    // Alert windows usually sit on the desktop of their own; one given a parent lives inside
    // the controller. Nothing inside a hidden component is on screen.
    std::function<void (juce::Component&)> findInside = [&] (juce::Component& component) {
        for (auto* child : component.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (isDialog (*child))
            {
                if (isOnScreen (*child, hub))
                    dialogs.add (child);
            }
            else
            {
                findInside (*child);
            }
        }
    };
    findInside (hub);

    auto& desktop = juce::Desktop::getInstance();
    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* component = desktop.getComponent (index); component != nullptr && isDialog (*component) && component->isShowing())
            dialogs.addIfNotAlreadyThere (component);
    return dialogs;
}

void ScreenScan::gather (juce::Component& component, const juce::Component& top, bool wantsFields)
{
    if (&component != &top && isDialog (component))
        return;  // listed with the dialogs, after the controller
    if (! component.isVisible() && &component != &top)
        return;  // nothing inside a hidden component is on screen (hidden cards, for one)

    if (auto* button = dynamic_cast<juce::Button*> (&component); button != nullptr && isOnScreen (*button, hub))
    {
        ScreenListing::Button listed;
        listed.text = button->getButtonText();
        listed.label = ScreenListing::labelFor (listed.text, dynamic_cast<juce::TextButton*> (button) != nullptr);
        listed.context = contextOf (*button);
        listed.tooltip = button->getTooltip();
        listed.isEnabled = button->isEnabled();
        listed.isVisibleInHub = isVisibleWithin (*button);
        buttons.push_back (listed);
        buttonComponents.add (button);
    }

    if (auto* field = dynamic_cast<juce::TextEditor*> (&component); wantsFields && field != nullptr && isOnScreen (*field, hub))
    {
        fields.push_back ({ field->getName().toLowerCase(), field->getText(), field->getPasswordCharacter() != 0 });
        fieldComponents.add (field);
    }

    for (auto* child : component.getChildren())
        gather (*child, top, wantsFields);
}

juce::String ScreenScan::contextOf (const juce::Component& button) const
{
    for (auto* current = button.getParentComponent(); current != nullptr; current = current->getParentComponent())
    {
        if (isDialog (*current))
            return "dialog";

        if (auto name = ScriptContext::of (*current); name.isNotEmpty())
            return name;

        // A button placed on the controller itself belongs to the band it sits in.
        if (current == &hub)
            return hub.getLocalArea (&button, button.getLocalBounds()).getY() < 70 ? "header" : "toolbar";
    }
    return "toolbar";
}

bool ScreenScan::isVisibleWithin (const juce::Component& component)
{
    // Clip by every parent up to the top (the controller, or a dialog's own window), so a
    // card scrolled out of its viewport counts as out of sight.
    auto area = component.getLocalBounds();
    for (auto* current = &component; auto* parent = current->getParentComponent(); current = parent)
    {
        area = parent->getLocalArea (current, area).getIntersection (parent->getLocalBounds());
        if (area.isEmpty())
            return false;
    }
    return ! area.isEmpty();
}
