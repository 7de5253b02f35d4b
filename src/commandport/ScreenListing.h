#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The buttons and text fields on screen as plain values, how the command port names them,
    lists them and picks the one a "click" means. Pure: the component walking that fills
    these values lives in `ScreenScan`.
*/
namespace ScreenListing
{
struct Button
{
    juce::String text;     // the button's own text
    juce::String label;    // how the port names it (see `labelFor`)
    juce::String context;  // "header", "toolbar", a product id, "page", "dialog", ...
    juce::String tooltip;
    bool isEnabled = true;
    bool isVisibleInHub = true;  // some part of it lies within the controller's visible area
};

struct Field
{
    juce::String name;  // lower-cased component name
    juce::String text;
    bool isPassword = false;
};

/** A text button whose text is all upper case reads as a sentence ("INSTALL ALL" is
    "Install all"); any other button keeps its text. */
[[nodiscard]] juce::String labelFor (const juce::String& text, bool isTextButton);

/** One line per context, in text order, then one line per field; trailing space removed. */
[[nodiscard]] juce::String format (const std::vector<Button>& buttons, const std::vector<Field>& fields);

struct Choice
{
    int index = -1;      // the chosen button; -1 when none may be clicked
    juce::String error;  // the reply when nothing is clicked
};

/** The button "click WORDS [@ CONTEXT]" presses, from buttons in gathering order. An
    empty context looks everywhere. */
[[nodiscard]] Choice choose (const std::vector<Button>& buttons, const juce::String& words, const juce::String& context);

/** Splits the rest of a click line at its last " @ " into words and context, both unquoted. */
[[nodiscard]] std::pair<juce::String, juce::String> splitClickTarget (const juce::String& rest);

/** The reply to a click that was carried out. */
[[nodiscard]] juce::String clickedReply (const Button& button);
}
