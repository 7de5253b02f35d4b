#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's backdrop: a light vertical gradient with a violet glow on the left and
    a pink one on the right, and the thin rules under the header and above the footer.
    The gradients cost more than everything else on screen, so they are drawn once per size
    (and display scale) and the picture is reused. */
class WindowBackground final
{
public:
    WindowBackground() = default;

    /** Draws the backdrop over `width` x `height` and a rule across the whole width at each
        of `ruleYs`. */
    void draw (juce::Graphics& g, int width, int height, std::initializer_list<int> ruleYs);

private:
    juce::Image picture;

    static void paintGradients (juce::Graphics& g, float width, float height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowBackground)
};
