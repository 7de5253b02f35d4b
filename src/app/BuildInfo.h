#pragma once

namespace BuildInfo
{
    /** The folder this program was built in, fixed at build time; its "_hub" folder holds
        the developer catalog. */
    const char* buildFolder();
}
