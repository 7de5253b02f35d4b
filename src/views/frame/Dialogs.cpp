/*
 * Shows message boxes with a question or warning icon and runs a callback once the user picks the
 * first button. Both entry points go through one helper, which pairs the box's options with a
 * result handler tied to the owner component.
 */
#include "views/frame/Dialogs.h"

namespace
{
void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                const juce::StringArray& buttons, juce::Component& owner, std::function<void()> onConfirmed)
{
    // Returns before the user answers, so `onConfirmed` must not hold references to the caller's
    // locals.
    juce::AlertWindow::showAsync (Dialogs::makeOptions (icon, title, message, buttons, &owner),
                                  Dialogs::whenConfirmed (&owner, std::move (onConfirmed)));
}
}

namespace Dialogs
{
juce::MessageBoxOptions makeOptions (juce::MessageBoxIconType icon, const juce::String& title,
                                     const juce::String& message, const juce::StringArray& buttons,
                                     juce::Component* owner)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType (icon)
                       .withTitle (title)
                       .withMessage (message)
                       .withAssociatedComponent (owner);

    // `withButton` returns a changed copy, hence the reassignment. Order matters: the first string
    // becomes the confirming button.
    for (const auto& button : buttons)
        options = options.withButton (button);

    return options;
}

std::function<void (int)> whenConfirmed (juce::Component* owner, std::function<void()> onConfirmed)
{
    // The box can outlive its owner; the SafePointer turns null when the component is deleted, and
    // the callback is then skipped. Declining is silent, as no other result reaches the caller.
    return [safeOwner = juce::Component::SafePointer<juce::Component> (owner), onConfirmed] (int result) {
        // The framework numbers the first button 1; closing the window gives 0.
        if (result == 1 && safeOwner != nullptr && onConfirmed != nullptr)
            onConfirmed();
    };
}

void askToConfirm (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                   juce::Component& owner, std::function<void()> onConfirmed)
{
    showAlert (juce::MessageBoxIconType::QuestionIcon, title, message, buttons, owner, std::move (onConfirmed));
}

void warnBeforeGoingOn (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                        juce::Component& owner, std::function<void()> onConfirmed)
{
    showAlert (juce::MessageBoxIconType::WarningIcon, title, message, buttons, owner, std::move (onConfirmed));
}
}
