#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Hub's questions and warnings: the framework's own alert windows (so the command port
    can find and draw their buttons), always shown asynchronously. The confirming button
    comes first; only it acts, and only while the owner still exists. */
namespace Dialogs
{
/** The options of an alert: icon, title, message, the buttons in order and the owner
    as the associated component. */
juce::MessageBoxOptions makeOptions (juce::MessageBoxIconType icon,
                                     const juce::String& title,
                                     const juce::String& message,
                                     const juce::StringArray& buttons,
                                     juce::Component* owner);

/** The alert's result handler: runs `onConfirmed` for the first button (result 1) when
    `owner` still exists; any other answer, or a deleted owner, does nothing. */
std::function<void (int)> whenConfirmed (juce::Component* owner, std::function<void()> onConfirmed);

/** Asks before a change (question icon), e.g. installing in bulk or removing a product. */
void askToConfirm (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                   juce::Component& owner, std::function<void()> onConfirmed);

/** Warns before going on (warning icon), e.g. while music software is running. */
void warnBeforeGoingOn (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                        juce::Component& owner, std::function<void()> onConfirmed);
}
