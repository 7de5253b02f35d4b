/*
 * Turns running byte totals into a smoothed speed, one window at a time.
 */
#include "install/download/TransferRate.h"

void TransferRate::add (juce::int64 totalBytes, double seconds) noexcept
{
    if (! hasStarted)
    {
        hasStarted = true;
        windowBytes = totalBytes;
        windowStart = seconds;
        return;
    }

    const auto elapsed = seconds - windowStart;
    if (elapsed < windowSeconds)
        return;

    const auto measured = (double) juce::jmax ((juce::int64) 0, totalBytes - windowBytes) / elapsed;
    // The first measurement counts in full; later, 1000 followed by 2000 gives 1000 + 0.3 * 1000 =
    // 1300.
    rate = rate <= 0.0 ? measured : rate + newWeight * (measured - rate);
    windowBytes = totalBytes;
    windowStart = seconds;
}
