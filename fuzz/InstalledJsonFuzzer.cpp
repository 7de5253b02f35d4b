// installed.json and an application's hub-install.json marker as the installed scan reads
// them, and installed.json as the apply step loads it before changing it.

#include "FuzzScratch.h"
#include "install/apply/InstalledRecord.h"
#include "local/InstalledScan.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
Catalog::Product plugin (const char* id, const char* bundle)
{
    Catalog::Product product;
    product.id = id;
    product.bundle = bundle;
    return product;
}

/** Bundles that are present without module info, so their versions come from installed.json,
    and one application whose version comes from its marker. */
struct Disk
{
    Disk()
    {
        folders.vst3Folder = FuzzScratch::folder().getChildFile ("vst3");
        folders.appsFolder = FuzzScratch::folder().getChildFile ("apps");
        folders.installedListFile = FuzzScratch::folder().getChildFile ("installed.json");

        products = { plugin ("corvale-one", "Corvale One.vst3"), plugin ("marlow", "Marlow.vst3") };
        for (const auto& product : products)
            folders.vst3Folder.getChildFile (product.bundle).createDirectory();

        Catalog::Product studio;
        studio.id = "studio";
        studio.appFolder = "Elvarin Studio";
        studio.linuxExe = "elvarin-studio";
        products.push_back (studio);
        marker = folders.appsFolder.getChildFile (studio.appFolder).getChildFile ("hub-install.json");
        marker.getSiblingFile (studio.linuxExe).create();
    }

    InstallFolders folders;
    std::vector<Catalog::Product> products;
    juce::File marker;
};
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const Disk disk;

    if (! FuzzScratch::write (disk.folders.installedListFile, data, size) || ! FuzzScratch::write (disk.marker, data, size))
        return 0;

    const auto installed = scanInstalled (disk.products, disk.folders);
    for (const auto& product : disk.products)
        if (! installed.at (product.id).present)
            __builtin_trap();  // the files read can change versions, never what is present

    const auto record = InstalledRecord::load (disk.folders.installedListFile);
    if (! record.isObject())
        __builtin_trap();
    return 0;
}
