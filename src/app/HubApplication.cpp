#include "app/HubApplication.h"

#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "catalog/CatalogLoader.h"

#include <iostream>

void HubApplication::initialise (const juce::String& commandLine)
{
    const auto tokens = CommandLine::tokenize (commandLine);

    switch (CommandLine::modeOf (tokens))
    {
        case CommandLine::Mode::apply:
        case CommandLine::Mode::uninstallHub:
            std::cerr << "This mode isn't available in this build yet" << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;

        case CommandLine::Mode::windowed:
            break;
    }

    StartUp::applyTestFolders (tokens);

    auto source = CommandLine::optionValue (tokens, "--catalog");
    if (source.isEmpty())
        source = StartUp::defaultCatalogSource();

    // Until the main window exists, a start shows what the catalog holds.
    const auto catalog = Catalog::load (source);
    std::cout << "Catalog: " << source << "\n";
    if (catalog.error.isNotEmpty())
        std::cout << "  " << catalog.error << "\n";
    else
        std::cout << "  " << catalog.products.size() << " products, "
                  << (catalog.verified ? "signed by the maker" : "not signed")
                  << (catalog.developer ? ", developer catalog" : "") << "\n";
    for (auto& product : catalog.products)
        std::cout << "  " << product.id << "  " << product.name << "  " << product.version << "\n";
    std::cout << std::flush;

    setApplicationReturnValue (catalog.error.isEmpty() ? 0 : 1);
    quit();
}

void HubApplication::shutdown()
{
}
