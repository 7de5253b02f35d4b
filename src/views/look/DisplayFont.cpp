#include "views/look/DisplayFont.h"

#include "resources/HubResources.h"

namespace
{
constexpr const char* displayFontFile = "Michroma-Regular.ttf";
}

const char* displayFontData (int& size)
{
    return HubResources::find (displayFontFile, size);
}

juce::Typeface::Ptr displayTypeface()
{
    // A function-local static is initialised once, thread-safely; the typeface then lives
    // until the program's static objects are destroyed, after JUCE has shut down.
    static const juce::Typeface::Ptr typeface = []() -> juce::Typeface::Ptr {
        int size = 0;
        const auto* data = displayFontData (size);
        return data != nullptr && size > 0
                 ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size)
                 : nullptr;
    }();

    return typeface;
}
