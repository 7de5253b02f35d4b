#include "views/look/Typefaces.h"

#include "platform/SystemFonts.h"
#include "resources/HubResources.h"

namespace
{
constexpr const char* displayFontFile = "Michroma-Regular.ttf";
constexpr const char* interfaceFontFiles[] = { "Inter-Regular.otf", "Inter-Bold.otf" };

juce::Typeface::Ptr embedded (const char* fileName)
{
    int size = 0;
    const auto* data = HubResources::find (fileName, size);
    return data != nullptr && size > 0 ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
}

struct Faces
{
    juce::Typeface::Ptr display;
    juce::Array<juce::Typeface::Ptr> interface;  // kept alive: the framework finds them by name while they live
    juce::String interfaceName;
};

const Faces& faces()
{
    // A function-local static is made once, thread-safely.
    static const Faces made = [] {
        Faces result;
        // The framework also wants a sans-serif and a monospaced face of the system's to
        // stand for its generic names (it stops at an assertion without them).
        const auto segoe = SystemFonts::folderOf ("Segoe UI");
        juce::Array<juce::File> folders;
        for (const auto& folder : { segoe, SystemFonts::folderOfDefault ("sans-serif"), SystemFonts::folderOfDefault ("monospace") })
            if (folder != juce::File())
                folders.addIfNotAlreadyThere (folder);

        SystemFonts::makeFacesWithListLimitedTo (folders, [&result, &segoe] {
            result.display = embedded (displayFontFile);
            for (const auto* file : interfaceFontFiles)
                result.interface.add (embedded (file));
            result.interfaceName = segoe != juce::File() ? "Segoe UI" : "Inter";
        });
        return result;
    }();
    return made;
}
}

const char* displayFontData (int& size)
{
    return HubResources::find (displayFontFile, size);
}

juce::Typeface::Ptr displayTypeface()
{
    return faces().display;
}

const juce::String& interfaceTypefaceName()
{
    return faces().interfaceName;
}
