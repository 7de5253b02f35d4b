#include "resources/HubResources.h"
#include "views/look/Typefaces.h"
#include "views/look/Fonts.h"
#include "views/look/Icons.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The marks the demo content names (tools/demo-content/DemoProducts.cpp): the maker's mark,
// the family marks and one mark per demo product (ids double as marks).
const char* const demoMarks[] = {
    "tev",
    "family-corvale",
    "family-penthal",
    "family-marlow",
    "family-ostra",
    "family-lumen",
    "family-sable",
    "family-vey",
    "family-elvarin",
    "corvale-one",
    "corvale-poly",
    "corvale-bass",
    "corvale-wave",
    "penthal-hall",
    "penthal-plate",
    "penthal-shimmer",
    "penthal-room",
    "marlow",
    "marlow-kits",
    "marlow-perc",
    "ostra-comp",
    "ostra-limit",
    "ostra-tape",
    "lumen-chords",
    "lumen-melody",
    "lumen-lyric",
    "sable-keys",
    "sable-strings",
    "sable-choir",
    "vey-delay",
    "vey-chorus",
    "vey-echo",
    "studio",
};

juce::StringArray embeddedMarks()
{
    juce::StringArray marks;
    for (int i = 0; i < HubResources::count(); ++i)
        if (const juce::String name (HubResources::nameAt (i)); name.endsWith (".svg"))
            marks.add (name.dropLastCharacters (4));
    return marks;
}

/** Elements that Drawable::createFromSVG draws faithfully; anything else (text, filters,
    masks, style sheets, images, use) would look different or not at all. */
void expectOnlySupportedElements (const juce::XmlElement& element, const juce::String& mark)
{
    static const juce::StringArray supported { "svg", "defs", "linearGradient", "stop", "g", "path", "rect",
                                               "circle", "ellipse", "line", "polyline", "polygon" };

    EXPECT_TRUE (supported.contains (element.getTagName())) << mark << ": <" << element.getTagName() << ">";
    EXPECT_FALSE (element.hasAttribute ("style") || element.hasAttribute ("class") || element.hasAttribute ("filter")
                  || element.hasAttribute ("mask") || element.hasAttribute ("clip-path"))
        << mark << ": <" << element.getTagName() << "> uses styling the marks avoid";

    for (auto* child : element.getChildIterator())
        expectOnlySupportedElements (*child, mark);
}
}

TEST (EmbeddedMarks, EveryMarkParsesIntoTheSameTileThatDrawsSomething)
{
    const auto marks = embeddedMarks();
    ASSERT_GE (marks.size(), (int) std::size (demoMarks));

    for (const auto& mark : marks)
    {
        SCOPED_TRACE (mark.toStdString());

        int size = 0;
        const auto* data = HubResources::find ((mark + ".svg").toRawUTF8(), size);
        ASSERT_NE (data, nullptr);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 100 100");
        expectOnlySupportedElements (*xml, mark);

        const auto drawable = iconFor (mark);
        ASSERT_NE (drawable, nullptr);
        EXPECT_GT (drawable->getNumChildComponents(), 1);
        // The header draws "tev" scaled by 0.4 into 40 pixels and the product page scales
        // marks by 0.64 into 64: both rely on a 100 x 100 picture with its origin at 0, 0.
        auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get());
        ASSERT_NE (composite, nullptr);
        EXPECT_EQ (composite->getContentArea(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));
        // drawWithin fits what is drawn, not the view box: every mark is a tile with the same
        // footprint (4 to 96, nothing outside it), so marks drawn side by side line up.
        EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> (4.0f, 4.0f, 92.0f, 92.0f));

        // Drawn at 50 x 50: its tile covers most of the square, and white shows on it.
        juce::Image image (juce::Image::ARGB, 50, 50, true);
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, { 0.0f, 0.0f, 50.0f, 50.0f }, juce::RectanglePlacement::centred, 1.0f);
        }
        int covered = 0, light = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                covered += pixel.getAlpha() > 0xF0 ? 1 : 0;
                light += pixel.getAlpha() > 0xF0 && pixel.getBrightness() > 0.85f ? 1 : 0;
            }
        EXPECT_GT (covered, 50 * 50 * 7 / 10);
        EXPECT_LT (covered, 50 * 50);  // rounded: the corners stay clear
        EXPECT_GT (light, 20);
    }
}

TEST (EmbeddedMarks, EveryDemoProductAndFamilyHasItsMark)
{
    for (const auto* mark : demoMarks)
        EXPECT_NE (iconFor (mark), nullptr) << mark;
}

TEST (EmbeddedMarks, IconForMatchesTheWholeFileNameExactly)
{
    EXPECT_EQ (iconFor (""), nullptr);  // looks for ".svg"
    EXPECT_EQ (iconFor ("TEV"), nullptr);
    EXPECT_EQ (iconFor ("tev "), nullptr);
    EXPECT_EQ (iconFor ("tev.svg"), nullptr);
    EXPECT_EQ (iconFor ("family-"), nullptr);
    EXPECT_EQ (iconFor ("Michroma-Regular"), nullptr);

    int size = 0;
    EXPECT_EQ (HubResources::find ("nothing.svg", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (HubResources::nameAt (-1), nullptr);
    EXPECT_EQ (HubResources::nameAt (HubResources::count()), nullptr);
}

TEST (DisplayFont, MakesTheMichromaTypefaceCoveringPrintableAscii)
{
    int size = 0;
    ASSERT_NE (displayFontData (size), nullptr);
    EXPECT_GT (size, 16000);

    const auto typeface = displayTypeface();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Michroma");
    EXPECT_EQ (typeface->getStyle(), "Regular");
    EXPECT_EQ (displayTypeface(), typeface);  // made once

    juce::String ascii;
    for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
        ascii << juce::String::charToString (c);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (juce::TypefaceMetricsKind::legacy, ascii, glyphs, offsets);
    ASSERT_EQ (glyphs.size(), ascii.length());
    for (int i = 0; i < glyphs.size(); ++i)
        EXPECT_GT (glyphs[i], 0) << "no glyph for " << ascii.substring (i, i + 1);

    EXPECT_GT (juce::GlyphArrangement::getStringWidth (juce::Font (juce::FontOptions (typeface).withHeight (19.0f)), "VORN AUDIO"), 50.0f);
}

TEST (DisplayFont, NamesInOtherScriptsDrawWithoutMissingGlyphs)
{
    // Accented Latin comes from the display face itself; what it lacks (Cyrillic, for one)
    // comes from a face that has it. Glyph 0 is a face's missing-glyph box.
    for (const auto& [name, isAllDisplayFace] : { std::pair { "Łódź Čelo", true }, { "Ærø Ŝpace", true }, { "Şarkı Ğüzel", true },
                                                 { "Жар-птица", false }, { "Ωμέγα Δ", false } })
    {
        // As a card title draws it: capitals, spaced out.
        juce::AttributedString text;
        text.append (juce::String::fromUTF8 (name).toUpperCase(), Fonts::displayFont (26.0f, 0.16f));
        juce::TextLayout layout;
        layout.createLayout (text, 1000.0f);

        int drawn = 0;
        for (const auto& line : layout)
            for (const auto* run : line.runs)
            {
                if (isAllDisplayFace)
                {
                    EXPECT_EQ (run->font.getTypefaceName(), "Michroma") << name;
                }
                for (const auto& glyph : run->glyphs)
                {
                    EXPECT_NE (glyph.glyphCode, 0) << "a missing-glyph box in " << name << " (" << run->font.getTypefaceName() << ")";
                    ++drawn;
                }
            }
        EXPECT_GE (drawn, juce::String::fromUTF8 (name).removeCharacters (" ").length()) << name;
    }
}
