#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The band at the bottom of the window: the status line on the left (in red for an error)
    and, on the right, where plugins go. */
class StatusFooter final : public juce::Component
{
public:
    StatusFooter() = default;

    /** The status line. `isRepeatedAbove`: the notice bar shows the same words just above,
        so the footer leaves them out. */
    void setStatus (const juce::String& text, bool isError, bool isRepeatedAbove);

    /** The note on the right: where plugins go, after "Developer catalog" with one. */
    void setPlaces (const juce::String& pluginFolder, bool isDeveloperCatalog);

    void paint (juce::Graphics&) override;

private:
    juce::String status;
    bool statusIsError = false;
    bool statusHidden = false;
    juce::String places;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusFooter)
};
