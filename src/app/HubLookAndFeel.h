#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The Hub's one light, flat style for the framework's own controls: pill buttons that fill
    with their colour when toggled on, white text fields, thumb-only scroll bars, and the
    palette on tooltips and message boxes. The application makes one instance the default
    look and feel before building the window and clears the default before destroying it.

    The drawing rules are also offered as pure static functions so that they can be checked
    without painting anything. */
class HubLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    HubLookAndFeel();
    ~HubLookAndFeel() override;

    /** The state a text button is drawn in. `enabled` already includes the parents. */
    struct ButtonLook
    {
        bool toggledOn = false;
        bool mouseOver = false;
        bool pressed = false;
        bool enabled = true;
        juce::Colour onColour;
    };

    /** What a button's pill is painted with; a transparent outline means none. */
    struct PillColours
    {
        juce::Colour fill;
        juce::Colour outline;
    };

    /** A button's text as drawn: all-capitals labels read as a sentence ("INSTALL ALL" is
        drawn "Install all", "BUY $49" "Buy $49"); anything else is drawn as it is. */
    static juce::String buttonDisplayText (const juce::String& text);

    static PillColours pillColours (const ButtonLook& look);
    static juce::Colour buttonTextColour (const ButtonLook& look);

    /** The rectangle every control outline and fill uses: inset half a pixel so that a
        1-pixel line lands on whole pixels. */
    static juce::Rectangle<float> outlineArea (int width, int height);

    /** Text fields are pills when their "pill" property is set, otherwise softly rounded. */
    static float textEditorCornerRadius (int height, bool isPill);

    /** Where the thumb of a scroll bar is drawn (no track, two pixels clear of its edges). */
    static juce::Rectangle<float> scrollbarThumbArea (bool isVertical, int x, int y, int width, int height,
                                                      int thumbStart, int thumbSize);
    static float scrollbarThumbOpacity (bool isDragging, bool isMouseOver);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubLookAndFeel)
};
