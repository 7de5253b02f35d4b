#pragma once

#include "commandport/ScreenListing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** One look at what is on screen: the controller's buttons and text fields and the open
    dialogs with their buttons, gathered depth-first in child order. Holds plain pointers,
    so use it within the message-thread call that made it.
*/
class ScreenScan final
{
public:
    explicit ScreenScan (juce::Component& hub);

    /** The controller's buttons, then each dialog's: listed values and their components, index for index. */
    const std::vector<ScreenListing::Button>& getButtons() const noexcept { return buttons; }
    juce::Button* getButtonComponent (int index) const { return buttonComponents[index]; }

    /** The controller's text fields on screen (dialogs' fields are not scripted). */
    const std::vector<ScreenListing::Field>& getFields() const noexcept { return fields; }
    juce::TextEditor* getFieldComponent (int index) const { return fieldComponents[index]; }

    /** The open dialogs, the first one first. */
    const juce::Array<juce::Component*>& getDialogs() const noexcept { return dialogs; }

    /** The open dialogs over `hub` (inside it or on the desktop), found without looking at
        any button: what the state report needs. */
    static juce::Array<juce::Component*> findDialogs (juce::Component& hub);

    /** Their titles. */
    static juce::StringArray titlesOf (const juce::Array<juce::Component*>& dialogs);

    /** Visible all the way up to a window on screen. A controller that is not in a window
        (as in tests) counts as the screen itself. */
    static bool isOnScreen (const juce::Component& component, const juce::Component& hub);

private:
    juce::Component& hub;
    std::vector<ScreenListing::Button> buttons;
    juce::Array<juce::Button*> buttonComponents;
    std::vector<ScreenListing::Field> fields;
    juce::Array<juce::TextEditor*> fieldComponents;
    juce::Array<juce::Component*> dialogs;

    void gather (juce::Component& component, const juce::Component& top, bool wantsFields);
    juce::String contextOf (const juce::Component& button) const;
    static bool isVisibleWithin (const juce::Component& component);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenScan)
};
