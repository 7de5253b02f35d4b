#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Fetches the catalog's pictures in the background (four "Hub pictures" threads, newest
    request first), keeps every decoded picture for the rest of the run, and draws them
    covering or fitting a rectangle, downscaling by area averaging into a small cache.
    One instance, owned by the controller and shared by the views. Message thread only,
    except for its own loader threads. */
class Pictures final : private juce::AsyncUpdater
{
public:
    Pictures();
    ~Pictures() override;

    /** Called on the message thread each time a picture has been decoded (or failed). */
    std::function<void()> onPictureReady;

    /** The decoded picture, or a null image while it loads or when it failed. The first
        call for an address queues it for loading. */
    juce::Image get (const juce::String& address);

    /** Draws the picture into the area, covering it (cropping, top edge kept) or fitting
        inside it (whole, centred). False when there is nothing to draw yet. */
    bool draw (juce::Graphics& g, const juce::String& address, juce::Rectangle<float> area, bool cover);

    /** True once the address was loaded and could not be fetched or decoded. */
    bool hasFailed (const juce::String& address) const;

private:
    class Loader;
    struct State;
    std::unique_ptr<State> state;

    /** How many downscaled copies have been made so far; lets the tests see the copy cache
        at work without a window. */
    int countResampledCopies() const noexcept;
    friend struct PicturesProbe;

    // Called by the loaders, on their own threads.
    bool takeNewestRequest (juce::String& address);
    void deliver (const juce::String& address, juce::MemoryBlock bytes);

    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pictures)
};
