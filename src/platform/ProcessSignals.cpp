/*
 * Sets SIGPIPE to ignored for the whole process, so such writes fail with EPIPE.
 */
#include "platform/ProcessSignals.h"

#include <csignal>

void ProcessSignals::ignoreBrokenPipes()
{
    std::signal (SIGPIPE, SIG_IGN);
}
