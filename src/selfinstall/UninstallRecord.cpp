/*
 * Makes the installed Hub's record, turns it into JSON and back, and removes it again. forInstall
 * fills a record from the install places, and writeTo puts it on disk through toJson;
 * setDisplayVersion reads the file with fromJson, changes one value and writes the whole record
 * back. toJson and fromJson must therefore use the same property names: one renamed on one side
 * only would lose its value at the next version change. Nothing is kept between calls, so the file
 * is the only lasting state.
 */
#include "selfinstall/UninstallRecord.h"

#include "platform/FileSystem.h"
#include "platform/OutsideJson.h"

UninstallRecord UninstallRecord::forInstall (const HubPlaces& places, const juce::String& version, const juce::String& downloadPage)
{
    UninstallRecord record;
    record.displayVersion = version;
    record.displayIcon = places.icon.getFullPathName();
    record.installLocation = places.installFolder().getFullPathName();
    record.uninstallString = uninstallStringFor (places.program);
    record.urlInfoAbout = downloadPage;
    // A program that isn't there goes in as -1, the unknown size, and comes out as 0.
    record.estimatedSize = estimatedSizeOf (places.program.existsAsFile() ? places.program.getSize() : -1);
    return record;
}

juce::int64 UninstallRecord::estimatedSizeOf (juce::int64 bytes)
{
    // Whole division rounds down: 2047 bytes give 1, and anything under 1024 gives 0, just like an
    // unknown size.
    return bytes < 0 ? 0 : bytes / 1024;
}

juce::String UninstallRecord::uninstallStringFor (const juce::File& program)
{
    juce::String quoted ("\"");
    for (auto character : program.getFullPathName())
    {
        // A shell still acts on these four inside double quotes. The path /opt/a$b becomes
        // "/opt/a\$b"; without the backslash, $b would be read as a variable.
        if (character == '"' || character == '`' || character == '$' || character == '\\')
            quoted << '\\';
        quoted << juce::String::charToString (character);
    }
    return quoted + "\" --uninstall-hub";
}

juce::String UninstallRecord::toJson() const
{
    // Reference-counted: the var made in the return line takes it over and frees it. Properties
    // are written in the order they are set here.
    auto* object = new juce::DynamicObject();
    object->setProperty ("displayName", displayName);
    object->setProperty ("displayVersion", displayVersion);
    object->setProperty ("publisher", publisher);
    object->setProperty ("displayIcon", displayIcon);
    object->setProperty ("installLocation", installLocation);
    object->setProperty ("uninstallString", uninstallString);
    object->setProperty ("urlInfoAbout", urlInfoAbout);
    object->setProperty ("noModify", noModify);
    object->setProperty ("noRepair", noRepair);
    object->setProperty ("estimatedSize", estimatedSize);
    return juce::JSON::toString (juce::var (object), false) + "\n";
}

std::optional<UninstallRecord> UninstallRecord::fromJson (const juce::String& text)
{
    const auto parsed = OutsideJson::parse (text);
    auto* object = parsed.getDynamicObject();
    // These two members alone decide whether the text is a record. Any other that is missing reads
    // as empty or 0, replacing the struct's default: without "noModify" the value is 0, not 1.
    if (object == nullptr || ! object->hasProperty ("displayName") || ! object->hasProperty ("installLocation"))
        return std::nullopt;

    const auto textOf = [object] (const char* key) { return object->getProperty (key).toString(); };

    UninstallRecord record;
    record.displayName = textOf ("displayName");
    record.displayVersion = textOf ("displayVersion");
    record.publisher = textOf ("publisher");
    record.displayIcon = textOf ("displayIcon");
    record.installLocation = textOf ("installLocation");
    record.uninstallString = textOf ("uninstallString");
    record.urlInfoAbout = textOf ("urlInfoAbout");
    record.noModify = (int) object->getProperty ("noModify");
    record.noRepair = (int) object->getProperty ("noRepair");
    record.estimatedSize = (juce::int64) object->getProperty ("estimatedSize");
    return record;
}

bool UninstallRecord::writeTo (const juce::File& file) const
{
    // The folder has to exist before the file can be put in it; when it can't be made, the write
    // isn't tried.
    return file.getParentDirectory().createDirectory().wasOk() && FileSystem::replaceFileAtomically (file, toJson());
}

bool UninstallRecord::setDisplayVersion (const juce::File& file, const juce::String& version)
{
    // A missing file loads as empty text, which holds no record, so an update never creates one.
    auto record = fromJson (file.loadFileAsString());
    if (! record.has_value())
        return false;

    record->displayVersion = version;
    return record->writeTo (file);
}

void UninstallRecord::remove (const juce::File& file)
{
    if (file.existsAsFile())
        file.deleteFile();

    // The record's two folders go too when nothing else is in them: removing a folder
    // that holds anything fails and leaves it.
    const auto folder = file.getParentDirectory();
    // The outer folder is tried only once the inner one is gone, as it can't be empty before. A
    // folder that is a link is left alone.
    if (folder.isDirectory() && ! folder.isSymbolicLink() && folder.deleteFile())
    {
        const auto makerFolder = folder.getParentDirectory();
        if (! makerFolder.isSymbolicLink())
            makerFolder.deleteFile();
    }
}
