#pragma once

/** Facts fixed when the program is built. */
namespace BuildInfo
{
/** The folder this program was built in; its "_hub" folder holds the developer catalog. */
const char* buildFolder();

/** The Hub's version: the project version the build was configured with. */
const char* version();
}
