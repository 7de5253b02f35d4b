#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The embedded SVG picture named mark + ".svg" (exactly, case-sensitive), parsed into a
    new drawable owned by the caller; nullptr when there is no such picture or it does not
    parse. An empty mark looks for ".svg" and finds none. Call on the message thread (or
    with the message manager locked), like any other Drawable work. */
std::unique_ptr<juce::Drawable> iconFor (const juce::String& mark);
