#pragma once

#include <juce_core/juce_core.h>

/** The speed of a transfer, smoothed so that a progress line reads steadily: measured
    over half-second windows and blended with the windows before. */
class TransferRate
{
public:
    /** Takes how many bytes have moved in all at `seconds` (any steady clock). */
    void add (juce::int64 totalBytes, double seconds) noexcept;

    /** Bytes per second; 0 until the first window has passed. */
    double bytesPerSecond() const noexcept { return rate; }

private:
    static constexpr double windowSeconds = 0.5;
    static constexpr double newWeight = 0.3;

    bool hasStarted = false;
    juce::int64 windowBytes = 0;
    double windowStart = 0.0;
    double rate = 0.0;
};
