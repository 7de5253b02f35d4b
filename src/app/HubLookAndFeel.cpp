/*
 * Draws the framework's buttons, text fields and scroll bars in one flat style. The constructor
 * stores palette colours under the framework's colour ids; the field and scroll bar drawing reads
 * them back through findColour, so a control's own colour wins. Each drawing method gathers the
 * control's state, gets colours and geometry from the static functions, then paints. Background
 * and outline of a control share the same area and radius, which keeps the line on the edge of the
 * fill.
 */
#include "app/HubLookAndFeel.h"

#include "views/look/Typefaces.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"

namespace
{
// The face the documents and any caller may ask for by name; on a computer without it
// the Hub's chosen open face stands in.
const juce::String requestedInterfaceFace { "Segoe UI" };

bool isEnabledWithParents (const juce::Component& component)
{
    // Component::isEnabled already answers false when any parent is disabled.
    return component.isEnabled();
}
}

HubLookAndFeel::HubLookAndFeel()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getLightColourScheme())
{
    // The base class puts this name in for fonts that ask for the default sans-serif, so they get
    // the Hub's face without naming it.
    setDefaultSansSerifTypefaceName (Fonts::uiTypefaceName());

    setColour (juce::ResizableWindow::backgroundColourId, Palette::canvas);

    setColour (juce::TextEditor::backgroundColourId, Palette::white);
    setColour (juce::TextEditor::textColourId, Palette::ink);
    setColour (juce::TextEditor::outlineColourId, Palette::rule);
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    // An alpha of 0x4C is 76 of 255, about 30 percent, which makes the selection a light tint of
    // the accent.
    setColour (juce::TextEditor::highlightColourId, Palette::withAlphaByte (Palette::accent, 0x4C));
    setColour (juce::CaretComponent::caretColourId, Palette::accent);

    setColour (juce::ScrollBar::thumbColourId, Palette::muted);

    setColour (juce::TooltipWindow::backgroundColourId, Palette::white);
    setColour (juce::TooltipWindow::textColourId, Palette::ink);
    setColour (juce::TooltipWindow::outlineColourId, Palette::rule);

    setColour (juce::AlertWindow::backgroundColourId, Palette::white);
    setColour (juce::AlertWindow::textColourId, Palette::ink);
    setColour (juce::AlertWindow::outlineColourId, Palette::rule);

    setColour (juce::TextButton::textColourOffId, Palette::slate);
    setColour (juce::TextButton::textColourOnId, Palette::ink);
    // A toggled-on button without a colour of its own (the message boxes' buttons, for
    // example) fills with the Hub's accent rather than the framework's blue.
    setColour (juce::TextButton::buttonOnColourId, Palette::accent);
}

HubLookAndFeel::~HubLookAndFeel() = default;

juce::String HubLookAndFeel::buttonDisplayText (const juce::String& text)
{
    // One lowercase letter is enough to leave the text alone: "Get VST" keeps its capitals, while
    // "GET VST" becomes "Get vst".
    if (text.isEmpty() || text != text.toUpperCase())
        return text;

    return text.substring (0, 1) + text.substring (1).toLowerCase();
}

HubLookAndFeel::PillColours HubLookAndFeel::pillColours (const ButtonLook& look)
{
    // The toggled state is decided first and ignores `enabled`, so a disabled button that is on
    // keeps its coloured fill.
    if (look.toggledOn)
    {
        // Pressed is tested before hover, since both can be true at once. The factor multiplies
        // the colour's own alpha: an on colour at half alpha rests at 0.45.
        const auto opacity = look.pressed ? 0.75f : (look.mouseOver ? 1.0f : 0.9f);
        return { look.onColour.withMultipliedAlpha (opacity), juce::Colours::transparentBlack };
    }

    // A disabled button doesn't react to the mouse; it keeps the resting fill and outline.
    const auto hovered = look.mouseOver && look.enabled;

    if (look.pressed)  // darker (0.04) divides each channel by 1.04
        return { Palette::canvas.darker (0.04f), hovered ? Palette::muted : Palette::rule };

    return { hovered ? Palette::canvas : Palette::white, hovered ? Palette::muted : Palette::rule };
}

juce::Colour HubLookAndFeel::buttonTextColour (const ButtonLook& look)
{
    // Tested before `enabled` to match pillColours: a disabled button that is on still has its
    // coloured fill, so its text stays white.
    if (look.toggledOn)
        return Palette::white;
    if (! look.enabled)
        return Palette::muted;
    return look.mouseOver ? Palette::ink : Palette::slate;
}

juce::Rectangle<float> HubLookAndFeel::outlineArea (int width, int height)
{
    // For a width of 100 the area runs from 0.5 to 99.5, so a 1-pixel line centred on its sides
    // covers exactly the first and last pixel columns. The lower limit keeps a component of no
    // size from giving a negative rectangle.
    return { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) };
}

float HubLookAndFeel::textEditorCornerRadius (int height, bool isPill)
{
    // Half the height makes the ends round: a pill field 30 high gets 15, any other field 8.
    return isPill ? (float) height * 0.5f : 8.0f;
}

juce::Rectangle<float> HubLookAndFeel::scrollbarThumbArea (bool isVertical, int x, int y, int width, int height,
                                                           int thumbStart, int thumbSize)
{
    // The thumb's start is already a coordinate along the bar, so it takes the place of y here and
    // of x below. A bar at x 0, 12 wide, with a thumb of 50 starting at 40 gives x 2, y 42, width
    // 8 and height 46.
    if (isVertical)
        return { (float) (x + 2), (float) (thumbStart + 2),
                 (float) juce::jmax (0, width - 4), (float) juce::jmax (0, thumbSize - 4) };

    return { (float) (thumbStart + 2), (float) (y + 2),
             (float) juce::jmax (0, thumbSize - 4), (float) juce::jmax (0, height - 4) };
}

float HubLookAndFeel::scrollbarThumbOpacity (bool isDragging, bool isMouseOver)
{
    // Dragging comes first, so the thumb stays at its strongest even when the pointer slips off
    // the bar.
    return isDragging ? 0.9f : (isMouseOver ? 0.7f : 0.45f);
}

juce::Typeface::Ptr HubLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    // The display face is handed out directly when its name matches, without the base class's
    // lookup; when it could not be had, the name goes on to the rules below.
    if (auto display = displayTypeface(); display != nullptr && name == display->getName())
        return display;

    // When the Hub's face is the requested one itself, there is nothing to replace and the normal
    // lookup serves it.
    if (name == requestedInterfaceFace && Fonts::uiTypefaceName() != requestedInterfaceFace)
    {
        auto standIn = font;
        standIn.setTypefaceName (Fonts::uiTypefaceName());
        return juce::LookAndFeel_V4::getTypefaceForFont (standIn);
    }

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

void HubLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The values follow the field order of ButtonLook. The on colour is looked up through the
    // button, so one set on the button itself goes before the accent.
    const ButtonLook look { button.getToggleState(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown,
                            isEnabledWithParents (button), button.findColour (juce::TextButton::buttonOnColourId) };
    const auto pill = pillColours (look);
    const auto area = outlineArea (button.getWidth(), button.getHeight());
    // Half the height of the outline area, not of the button: a button 28 high has an area of 27
    // and a radius of 13.5.
    const auto radius = ((float) button.getHeight() - 1.0f) * 0.5f;

    g.setColour (pill.fill);
    g.fillRoundedRectangle (area, radius);

    if (! pill.outline.isTransparent())
    {
        g.setColour (pill.outline);
        g.drawRoundedRectangle (area, radius, 1.0f);
    }
}

void HubLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                     bool shouldDrawButtonAsHighlighted, bool)
{
    // Pressed and the on colour are left at false and empty because buttonTextColour reads
    // neither.
    const ButtonLook look { button.getToggleState(), shouldDrawButtonAsHighlighted, false, isEnabledWithParents (button), {} };
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    g.setColour (buttonTextColour (look));
    // The text grows with the button up to a limit: 11.76 at a height of 28, and 13 from a height
    // of 31 on.
    g.setFont (Fonts::uiFont (juce::jmin ((float) height * 0.42f, 13.0f), Fonts::bold, 0.0f));
    // One line with 8 pixels free at each side; a long label is squeezed to no less than 80
    // percent of its width before it is cut short with dots.
    g.drawFittedText (buttonDisplayText (button.getButtonText()),
                      { 8, 0, juce::jmax (0, width - 16), height },
                      juce::Justification::centred, 1, 0.8f);
}

void HubLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // An editor without the property gives an empty value, which converts to false and so to the
    // softly rounded shape.
    const auto isPill = (bool) editor.getProperties()["pill"];
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (outlineArea (width, height), textEditorCornerRadius (height, isPill));
}

void HubLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto isPill = (bool) editor.getProperties()["pill"];
    // A read-only or disabled field keeps the plain outline even with the focus, so the accent
    // marks only fields that take typing.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly() && isEnabledWithParents (editor);
    const auto area = outlineArea (width, height);
    const auto radius = textEditorCornerRadius (height, isPill);

    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (area, radius, focused ? 1.6f : 1.0f);
}

void HubLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                    bool isMouseOver, bool isMouseDown)
{
    const auto thumb = scrollbarThumbArea (isScrollbarVertical, x, y, width, height, thumbStartPosition, thumbSize);

    // A thumb of 4 pixels or less has nothing left after the inset.
    if (thumb.isEmpty())
        return;

    g.setColour (scrollbar.findColour (juce::ScrollBar::thumbColourId)
                     .withMultipliedAlpha (scrollbarThumbOpacity (isMouseDown, isMouseOver)));
    g.fillRoundedRectangle (thumb, 3.0f);
}
