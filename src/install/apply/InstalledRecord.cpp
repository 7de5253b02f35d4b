/*
 * Keeps the list of installed products as one JSON object in memory, changed by product id and
 * written back whole. A caller loads the object, hands the same var to recordInstall or forget,
 * then calls save, since neither of those two touches the disk.
 */
#include "install/apply/InstalledRecord.h"

#include "platform/OwnFiles.h"

namespace InstalledRecord
{
juce::var load (const juce::File& listFile)
{
    const auto object = OwnFiles::look (listFile);
    // An array or plain text becomes an empty object too.
    return object.isObject() ? object : juce::var (new juce::DynamicObject());
}

OwnFiles::Reading loadForChange (const juce::File& listFile)
{
    return OwnFiles::read (listFile);
}

void recordInstall (juce::var& record, const juce::String& productId, const juce::String& version,
                    const juce::String& placeKey, const juce::String& placeName)
{
    if (productId.isEmpty())
        return;  // an empty key cannot be stored; such an entry has nothing to record

    // A new entry replaces the earlier one whole, so no place key from a former install lingers.
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("version", version);
    entry->setProperty (juce::Identifier (placeKey), placeName);
    entry->setProperty ("installed", juce::Time::getCurrentTime().toISO8601 (true));

    if (auto* object = record.getDynamicObject())
        object->setProperty (juce::Identifier (productId), juce::var (entry));
}

void forget (juce::var& record, const juce::String& productId)
{
    if (productId.isEmpty())
        return;

    if (auto* object = record.getDynamicObject())
        object->removeProperty (juce::Identifier (productId));
}

bool save (const juce::File& listFile, const juce::var& record)
{
    return OwnFiles::write (listFile, record);
}
}
