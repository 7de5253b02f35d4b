/*
 * Writes time-stamped start-up marks to standard error when an environment variable asks for them.
 */
#include "platform/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace StartupTrace
{
void mark (const char* what)
{
    // Set at the first mark; later changes to the variable have no effect.
    static const bool isOn = [] {
        const auto* value = std::getenv ("VORN_HUB_STARTUP_TRACE");
        return value != nullptr && std::strcmp (value, "1") == 0;
    }();
    if (! isOn)
        return;

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds> (now).count();
    // 5007 microseconds print as 5.007; the padding keeps the zeros.
    std::fprintf (stderr, "startup %lld.%03lld %s\n", (long long) (micros / 1000), (long long) (micros % 1000), what);
}
}
