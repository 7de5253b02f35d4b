// The uninstall record: the ten values in their order, a command a shell reads back as
// the program, and its removal.

#include "selfinstall/UninstallRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
/** The words /bin/sh makes of a command text, one per line, without running it. */
juce::StringArray shellWords (const juce::String& command)
{
    // The command goes in as $1, with "sh" filling $0, so it needs no quoting of its own here.
    // eval then parses it behind "set --", which turns its words into the positional parameters,
    // and printf puts each on a line. The program is not started, but a "$(...)" or backtick that
    // was left unprotected would be run by eval, and the marker test below depends on that.
    juce::ChildProcess shell;
    if (! shell.start (juce::StringArray { "/bin/sh", "-c", "eval \"set -- $1\"; printf '%s\\n' \"$@\"", "sh", command }))
        return {};
    // Drops the line break after the last word so that it can't count as another word. A path with
    // a line break in it would come back as two entries, so this helper does not suit such paths.
    return juce::StringArray::fromLines (shell.readAllProcessOutput().trimCharactersAtEnd ("\n"));
}
}

TEST (UninstallRecord, HoldsTheTenValuesInOrder)
{
    TempFolder temp;
    const auto places = HubPlaces::forProgram (temp / "data/VORN AUDIO Hub/VORN AUDIO Hub", temp / "data", temp / "Desktop");
    // An output stream does not create missing parent folders, so this one is made first.
    places.installFolder().createDirectory();
    {
        // The inner block closes the stream, so the file has its full size before the record
        // measures it.
        juce::FileOutputStream program (places.program);
        // Moving to offset 10 485 759 and writing one byte makes a file of 10 485 760 bytes
        // without writing them all. Divided by 1024 that is the 10240 expected below.
        ASSERT_TRUE (program.setPosition (10485759) && program.writeByte (0));  // 10 485 760 bytes
    }

    const auto json = UninstallRecord::forInstall (places, "0.6.2", "https://www.vornaudio.example/download/").toJson();
    const auto parsed = juce::JSON::parse (json);
    const auto* object = parsed.getDynamicObject();
    ASSERT_NE (object, nullptr) << json;

    juce::StringArray keys;
    // The parsed object keeps its properties in the order of the text, so comparing the lists
    // checks the order as well as the names.
    for (const auto& property : object->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys, juce::StringArray ({ "displayName", "displayVersion", "publisher", "displayIcon", "installLocation",
                                          "uninstallString", "urlInfoAbout", "noModify", "noRepair", "estimatedSize" }));

    EXPECT_EQ (object->getProperty ("displayName").toString(), "VORN AUDIO Hub");
    EXPECT_EQ (object->getProperty ("displayVersion").toString(), "0.6.2");
    EXPECT_EQ (object->getProperty ("publisher").toString(), "VORN AUDIO");
    EXPECT_EQ (object->getProperty ("displayIcon").toString(), places.icon.getFullPathName());
    EXPECT_EQ (object->getProperty ("installLocation").toString(), places.installFolder().getFullPathName());
    EXPECT_EQ (object->getProperty ("uninstallString").toString(), "\"" + places.program.getFullPathName() + "\" --uninstall-hub");
    EXPECT_EQ (object->getProperty ("urlInfoAbout").toString(), "https://www.vornaudio.example/download/");
    // The isInt() part matters: a JSON "true" would also convert to 1, but the record must hold a
    // number.
    EXPECT_TRUE (object->getProperty ("noModify").isInt() && (int) object->getProperty ("noModify") == 1);
    EXPECT_TRUE (object->getProperty ("noRepair").isInt() && (int) object->getProperty ("noRepair") == 1);
    EXPECT_EQ ((juce::int64) object->getProperty ("estimatedSize"), 10240);
    EXPECT_TRUE (json.contains ("\n  \"publisher\"")) << "written in the multi-line form";
}

TEST (UninstallRecord, EstimatedSizeIsWholeKilobytesAndZeroWhenUnknown)
{
    // Sizes are rounded down: 1023 bytes give 0 and 1025 give 1. A negative size gives 0 as well.
    const std::pair<juce::int64, juce::int64> cases[] = { { 10485760, 10240 }, { 1023, 0 }, { 1025, 1 }, { 0, 0 }, { -1, 0 } };
    for (const auto& [bytes, kilobytes] : cases)
        EXPECT_EQ (UninstallRecord::estimatedSizeOf (bytes), kilobytes) << bytes;

    TempFolder temp;
    // No program exists at this path, so there is no size to measure, and the estimate falls back
    // to 0.
    const auto missing = HubPlaces::forProgram (temp / "no such/VORN AUDIO Hub", temp.get(), temp.get());
    EXPECT_EQ (UninstallRecord::forInstall (missing, "0.6.2", {}).estimatedSize, 0);
}

TEST (UninstallRecord, TheUninstallCommandIsThePathAsOneWordAndRunsNothingElse)
{
    TempFolder temp;
    // This file appears only if the shell runs one of the two touch commands hidden in the third
    // path, one in "$(...)" and one in backticks.
    const auto marker = temp / "ran";
    const juce::String paths[] = {
        "/home/ann/.local/share/VORN AUDIO Hub/VORN AUDIO Hub",
        "/tmp/a b;'\"$(x)/VORN AUDIO Hub/VORN AUDIO Hub",
        "/tmp/$(touch " + marker.getFullPathName() + ")/`touch " + marker.getFullPathName() + "`/\\\"/VORN AUDIO Hub",
    };

    // Two words, the exact path and the switch, mean that spaces, quotes, "$" and backslashes all
    // lost their meaning to the shell.
    for (const auto& path : paths)
        EXPECT_EQ (shellWords (UninstallRecord::uninstallStringFor (juce::File (path))), juce::StringArray (path, "--uninstall-hub")) << path;
    // Checked after the loop, once every command has been through the shell.
    EXPECT_FALSE (marker.exists());
}

TEST (UninstallRecord, ReadsBackAndKeepsEverythingButANewVersion)
{
    TempFolder temp;
    // A path with quotes in it makes the record escape its command twice, for the shell and then
    // for JSON, and both layers have to survive the round trip.
    const auto places = HubPlaces::forProgram (juce::File ("/tmp/a b;'\"$(x)/VORN AUDIO Hub/VORN AUDIO Hub"), temp.get(), temp.get());
    const auto written = UninstallRecord::forInstall (places, "0.6.2", "https://www.vornaudio.example/download/");
    ASSERT_TRUE (written.writeTo (places.record));

    ASSERT_TRUE (UninstallRecord::setDisplayVersion (places.record, "0.7.0"));

    const auto read = UninstallRecord::fromJson (places.record.loadFileAsString());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->displayVersion, "0.7.0");
    // A copy of the written record with only the version changed. Comparing the JSON of both
    // covers the other nine values in one step.
    auto expected = written;
    expected.displayVersion = "0.7.0";
    EXPECT_EQ (read->toJson(), expected.toJson());

    // Refused are empty text, a list in place of an object, an object with just one of the ten
    // values, and text that isn't JSON. An incomplete record is thus rejected rather than filled
    // with defaults.
    for (const auto* text : { "", "[]", "{\"displayName\": \"VORN AUDIO Hub\"}", "not json" })
        EXPECT_FALSE (UninstallRecord::fromJson (text).has_value()) << text;
    // Changes an existing record only: without one it reports failure and creates no file.
    EXPECT_FALSE (UninstallRecord::setDisplayVersion (temp / "missing.json", "0.7.0"));
    EXPECT_FALSE ((temp / "missing.json").exists());
}

TEST (UninstallRecord, RemovalTakesItsEmptyFoldersAndKeepsTheirOtherContents)
{
    TempFolder temp;
    const auto record = temp / "data/TevAudio/Hub/uninstall.json";
    // None of the folders exist yet, so writeTo has to make them all.
    UninstallRecord().writeTo (record);

    UninstallRecord::remove (record);
    // Removal climbs from "Hub" to "TevAudio" and stops there: "data" is empty by now too, but it
    // belongs to the user and must stay.
    EXPECT_FALSE ((temp / "data/TevAudio").exists());
    EXPECT_TRUE ((temp / "data").isDirectory());

    UninstallRecord().writeTo (record);
    // A neighbour inside "TevAudio" keeps that folder from being empty, so this time only "Hub"
    // may go.
    temp.write ("data/TevAudio/Studio/settings", "another program's data");
    UninstallRecord::remove (record);
    EXPECT_FALSE ((temp / "data/TevAudio/Hub").exists());
    EXPECT_TRUE ((temp / "data/TevAudio/Studio/settings").existsAsFile());
}
