#include "catalog/CatalogModel.h"

namespace Catalog
{
juce::String kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::songwriting: return "Songwriting";
        case Kind::effect: return "Effect";
        case Kind::daw: return "DAW";
        case Kind::instrument: break;
    }
    return "Instrument";
}
}
