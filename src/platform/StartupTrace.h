#pragma once

/** Where start-up spends its time, for the start-up benchmark: with VORN_HUB_STARTUP_TRACE
    set to 1, each mark writes "startup <milliseconds since 1970, to the microsecond> <what>"
    to standard error. Otherwise a mark costs one test of a flag read once. */
namespace StartupTrace
{
void mark (const char* what);
}
