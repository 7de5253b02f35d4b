/*
 * Finds the folders of installed fonts through fontconfig and limits where the framework looks for
 * them. folderOf wants a font of the very family asked for, while folderOfDefault takes the best
 * match for a generic name. Both load a configuration of their own and give an empty file when
 * nothing is found. makeFacesWithListLimitedTo changes an environment variable around a callback.
 */
#include "platform/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace SystemFonts
{
juce::File folderOf (const juce::String& family)
{
    // A configuration of its own, freed after: fontconfig's shared default one is never
    // freed whole, which the leak checker reports.
    auto* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return {};

    auto* pattern = FcPatternCreate();
    auto* objects = FcObjectSetBuild (FC_FAMILY, FC_FILE, nullptr);
    FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
    auto* found = FcFontList (config, pattern, objects);

    juce::File folder;
    // Stops at the first font whose first family name is the one asked for, ignoring case; one
    // listed under another of its names is passed over.
    for (int i = 0; found != nullptr && i < found->nfont && folder == juce::File(); ++i)
    {
        FcChar8* file = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetString (found->fonts[i], FC_FILE, 0, &file) == FcResultMatch
            && FcPatternGetString (found->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch
            && family.equalsIgnoreCase (juce::String::fromUTF8 (reinterpret_cast<const char*> (name))))
            folder = juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (file))).getParentDirectory();
    }

    // The strings read above belong to the font set, so it is freed after the folder has been
    // copied out of them.
    if (found != nullptr)
        FcFontSetDestroy (found);
    FcObjectSetDestroy (objects);
    FcPatternDestroy (pattern);
    FcConfigDestroy (config);
    return folder;
}

juce::File folderOfDefault (const juce::String& genericName)
{
    auto* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return {};

    auto* pattern = FcNameParse (reinterpret_cast<const FcChar8*> (genericName.toRawUTF8()));
    // Matching expects both substitutions first: the configuration's rules put real families
    // behind a generic name, and the defaults fill in what the pattern leaves open.
    FcConfigSubstitute (config, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);
    FcResult result {};
    auto* matched = FcFontMatch (config, pattern, &result);

    juce::File folder;
    FcChar8* file = nullptr;
    if (matched != nullptr && FcPatternGetString (matched, FC_FILE, 0, &file) == FcResultMatch)
        folder = juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (file))).getParentDirectory();

    if (matched != nullptr)
        FcPatternDestroy (matched);
    FcPatternDestroy (pattern);
    FcConfigDestroy (config);
    return folder;
}

void makeFacesWithListLimitedTo (const juce::Array<juce::File>& folders, const std::function<void()>& makeFaces)
{
    // The framework takes its folders from this variable when it is set, instead of from
    // every folder fontconfig names. A folder that doesn't exist lists nothing.
    constexpr const char* variable = "JUCE_FONT_PATH";
    // Copied into a string, because the pointer getenv gives may not outlast the setenv below.
    std::optional<std::string> previous;
    if (const auto* value = std::getenv (variable))
        previous = value;

    juce::StringArray paths;
    for (const auto& folder : folders)
        paths.add (folder.getFullPathName());
    // With no folders the variable still gets a path, so it never goes out empty.
    if (paths.isEmpty())
        paths.add ("/nonexistent/vorn-audio-hub/no-fonts-here");

    ::setenv (variable, paths.joinIntoString (";").toRawUTF8(), 1);
    // The callback must finish its font listing before it returns, as the limit ends right after.
    // The variable holds for the whole process, so other threads see it too meanwhile.
    makeFaces();

    // Children (the Studio, a browser) see the environment as it was.
    if (previous.has_value())
        ::setenv (variable, previous->c_str(), 1);
    else
        ::unsetenv (variable);
}
}
