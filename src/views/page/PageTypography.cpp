/*
 * Builds the page's text styles: the tagline has a fixed gap between lines, while the others go
 * through paragraphStyle, where the gap grows with the font.
 */
#include "views/page/PageTypography.h"

#include "views/look/Fonts.h"
#include "views/look/LayoutGrid.h"
#include "views/look/Palette.h"

namespace PageTypography
{
namespace
{
    Style paragraphStyle (float size, juce::Colour colour)
    {
        // The gap is a share of the finished font's own height, not of the requested size.
        const auto font = Fonts::uiFont (size);
        return { font, colour, LayoutGrid::lineSpacingShare * font.getHeight() };
    }
}

Style tagline()
{
    return { Fonts::uiFont (16.0f), Palette::ink, 5.0f };
}

Style description()
{
    return paragraphStyle (14.0f, Palette::secondaryInk());
}

Style sectionItem()
{
    return paragraphStyle (13.0f, Palette::ink);
}

Style earlierNote()
{
    return paragraphStyle (13.0f, Palette::secondaryInk());
}
}
