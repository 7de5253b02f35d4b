#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The band at the bottom of the window: the status line on the left (in red for an error)
    and, on the right, where plugins go. */
class StatusFooter final : public juce::Component
{
public:
    StatusFooter() = default;

    /** The status line. `noticeAbove` is what the notice bar shows just above (empty when
        it is hidden): news it repeats is left out here, but an error never is, since the
        bar's colour doesn't say that something went wrong. */
    void setStatus (const juce::String& text, bool isError, const juce::String& noticeAbove);
    bool isStatusShown() const noexcept { return ! statusHidden && status.isNotEmpty(); }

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
