/*
 * Fetches pictures on background threads and decodes, caches and draws them on the message thread.
 * A first get queues the address and wakes the loaders; one of them takes it, fetches the bytes
 * and delivers them, and handleAsyncUpdate decodes them and calls onPictureReady, after which get
 * finds the image. Only the two queues, pending and arrived, are shared between threads, and the
 * lock guards them; the image maps belong to the message thread. Pictures drawn smaller than their
 * source go through a second cache of resampled copies.
 */
#include "views/pictures/Pictures.h"

#include "catalog/References.h"
#include "platform/HttpClient.h"
#include "views/pictures/Resample.h"

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr int loaderCount = 4;
constexpr int loaderStopTimeoutMs = 4000;
// Compared with "greater than" before an insertion, so the map can hold 161 copies until the next
// new one empties it.
constexpr size_t resampledCacheLimit = 160;

juce::String resampledKey (const juce::String& address, int width, int height)
{
    // The size is part of the key, so one picture shown at two sizes has two copies, such as
    // "a.png|320x180" and "a.png|64x36".
    return address + "|" + juce::String (width) + "x" + juce::String (height);
}
}

//==============================================================================
/** One of the threads that fetch pictures: it takes the newest waiting address, reads its
    bytes from the web or the disk, and hands them back for decoding on the message thread. */
class Pictures::Loader final : public juce::Thread
{
public:
    explicit Loader (Pictures& ownerToServe) : juce::Thread ("Hub pictures"), owner (ownerToServe) {}

    void wake() { wakeUp.signal(); }

    void run() override
    {
        while (! threadShouldExit())
        {
            juce::String address;

            if (! owner.takeNewestRequest (address))
            {
                // Waits without a time limit. The event stays signalled until a wait consumes it,
                // so a request added between the failed take and this line still wakes the thread.
                wakeUp.wait (-1);
                continue;
            }

            auto bytes = fetch (address);

            // An exit may have cut the fetch short; returning here keeps partial results from
            // being delivered as a failed picture.
            if (threadShouldExit())
                return;

            owner.deliver (address, std::move (bytes));
        }
    }

private:
    Pictures& owner;
    juce::WaitableEvent wakeUp;

    juce::MemoryBlock fetch (const juce::String& address)
    {
        juce::MemoryBlock bytes;

        if (Catalog::isWebAddress (address))
        {
            Http::Request request;
            request.url = address;
            request.connectTimeoutMs = 15000;
            request.noProgressTimeoutMs = 15000;
            request.maxRedirects = 5;
            // Lets the destructor's exit signal end a running transfer, rather than leaving it to
            // the timeouts.
            request.shouldAbort = [this] { return threadShouldExit(); };

            // The status is not looked at: an error page simply fails to decode later.
            auto response = Http::send (request);

            if (response.completed())
                bytes = std::move (response.body);
        }
        else if (juce::File::isAbsolutePath (address))
        {
            juce::File (address).loadFileAsData (bytes);
        }

        // Empty after a failed transfer, a missing file or an address of neither kind. It is
        // delivered all the same, so that the failure gets recorded.
        return bytes;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Loader)
};

//==============================================================================
struct Pictures::State
{
    // Message thread only.
    std::map<juce::String, juce::Image> decoded;  // a null image: the fetch or the decoding failed
    // An address stays here after a failure too, so a failed picture is not tried again during
    // this object's life.
    std::set<juce::String> requested;             // never shrinks: nothing is asked for twice
    std::map<juce::String, juce::Image> resampled;
    // Counts the copies made, not the copies held: emptying the cache does not lower it.
    int resampledCopies = 0;

    // Shared with the loaders, under the lock.
    juce::CriticalSection lock;
    // Used as a stack: the newest request is taken from the end.
    juce::StringArray pending;
    std::deque<std::pair<juce::String, juce::MemoryBlock>> arrived;

    // Declared last, so the loaders are destroyed before the lock and the queues they use.
    std::vector<std::unique_ptr<Loader>> loaders;
};

//==============================================================================
Pictures::Pictures() : state (std::make_unique<State>())
{
    for (int i = 0; i < loaderCount; ++i)
    {
        // The thread may call takeNewestRequest as soon as it starts, which works because the
        // state was created before this body runs.
        state->loaders.push_back (std::make_unique<Loader> (*this));
        state->loaders.back()->startThread (juce::Thread::Priority::low);
    }
}

Pictures::~Pictures()
{
    // Tell every loader first, so they all wind down together instead of one after another.
    for (auto& loader : state->loaders)
    {
        // The exit flag goes up before the wake, so a sleeping loader sees it as soon as it checks
        // its loop condition.
        loader->signalThreadShouldExit();
        loader->wake();
    }

    for (auto& loader : state->loaders)
        loader->stopThread (loaderStopTimeoutMs);

    // Has to come after the loaders are stopped, since until then a delivery could trigger another
    // update.
    cancelPendingUpdate();
}

// A null image means an empty address, a picture still on its way or a failed one; hasFailed tells
// the last case apart.
juce::Image Pictures::get (const juce::String& address)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (address.isEmpty())
        return {};

    if (const auto found = state->decoded.find (address); found != state->decoded.end())
        return found->second;

    // The insertion succeeds only the first time, so repeated paints while the picture is loading
    // add no further requests.
    if (state->requested.insert (address).second)
    {
        {
            const juce::ScopedLock sl (state->lock);
            state->pending.add (address);
        }

        // All loaders are woken, after the lock is released. Those that find nothing left to take
        // go back to sleep.
        for (auto& loader : state->loaders)
            loader->wake();
    }

    return {};
}

bool Pictures::draw (juce::Graphics& g, const juce::String& address, juce::Rectangle<float> area, bool cover)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto image = get (address);

    // The picture has been requested by now, even if the area is empty.
    if (image.isNull() || area.isEmpty())
        return false;

    const float physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto placement = Resample::placePicture (image.getWidth(), image.getHeight(), area, cover, physicalScale);
    auto shown = image;

    // Only a picture wider than its target is resampled. With a source 1000 wide, a target of 400
    // uses a copy, while one of 1000 or more draws the original.
    if (placement.targetWidth < image.getWidth())
    {
        const auto key = resampledKey (address, placement.targetWidth, placement.targetHeight);
        auto found = state->resampled.find (key);

        if (found == state->resampled.end())
        {
            // Emptied whole rather than trimmed: cheaper than tracking use, and 160 copies
            // cover every card and page picture on screen at once.
            if (state->resampled.size() > resampledCacheLimit)
                state->resampled.clear();

            found = state->resampled.emplace (key, Resample::areaAverage (image, placement.targetWidth, placement.targetHeight)).first;
            ++state->resampledCopies;
        }

        shown = found->second;
    }

    juce::Graphics::ScopedSaveState saved (g);
    // A path keeps the fractional edges of the area, which an integer clip rectangle would lose.
    // The saved state restores the caller's clip afterwards.
    juce::Path clip;
    clip.addRectangle (area);
    g.reduceClipRegion (clip);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (shown, placement.drawArea);
    return true;
}

bool Pictures::hasFailed (const juce::String& address) const
{
    const auto found = state->decoded.find (address);
    // An address that is unknown or still loading has no entry and so has not failed.
    return found != state->decoded.end() && found->second.isNull();
}

int Pictures::countResampledCopies() const noexcept
{
    return state->resampledCopies;
}

bool Pictures::takeNewestRequest (juce::String& address)
{
    const juce::ScopedLock sl (state->lock);

    if (state->pending.isEmpty())
        return false;

    // With A, B and C waiting, C goes first, so what was asked for last does not wait behind older
    // requests.
    address = state->pending[state->pending.size() - 1];
    state->pending.remove (state->pending.size() - 1);
    return true;
}

void Pictures::deliver (const juce::String& address, juce::MemoryBlock bytes)
{
    {
        const juce::ScopedLock sl (state->lock);
        state->arrived.emplace_back (address, std::move (bytes));
    }

    // Several triggers before the message thread gets round to it lead to a single update, so one
    // update cannot be taken to mean one picture.
    triggerAsyncUpdate();
}

void Pictures::handleAsyncUpdate()
{
    std::pair<juce::String, juce::MemoryBlock> next;
    bool hasMore = false;

    {
        const juce::ScopedLock sl (state->lock);

        if (state->arrived.empty())
            return;

        next = std::move (state->arrived.front());
        state->arrived.pop_front();
        // Noted under the lock, because the triggers of several deliveries may have merged into
        // this one update. Decoding then happens outside the lock, so loaders can go on
        // delivering.
        hasMore = ! state->arrived.empty();
    }

    // One picture per update keeps each stay on the message thread short.
    state->decoded[next.first] = next.second.isEmpty()
                                   ? juce::Image()
                                   : juce::ImageFileFormat::loadFrom (next.second.getData(), next.second.getSize());

    // Triggering again, rather than looping, lets other messages run between two pictures.
    if (hasMore)
        triggerAsyncUpdate();

    // Called after the result is stored, so a repaint from here finds it. Failures are announced
    // too, which lets a view change its loading text.
    if (onPictureReady)
        onPictureReady();
}
