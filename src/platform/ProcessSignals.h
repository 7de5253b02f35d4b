#pragma once

/** Process-wide signal settings the Hub needs. */
namespace ProcessSignals
{
/** A peer that hangs up while the command port writes to it must cost one failed write,
    not the whole process: broken pipes are reported as write errors instead of SIGPIPE. */
void ignoreBrokenPipes();
}
