#include "views/pictures/Pictures.h"

#include "support/TempFolder.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

/** Reads what the loader keeps private: how many downscaled copies it has made. */
struct PicturesProbe
{
    static int resampledCopies (const Pictures& pictures) { return pictures.countResampledCopies(); }
};

namespace
{
juce::MemoryBlock pngBytes (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** Top half red, bottom half blue: shows which part of a picture was drawn. */
juce::Image twoBands (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear ({ 0, 0, width, height / 2 }, juce::Colours::red);
    image.clear ({ 0, height / 2, width, height - height / 2 }, juce::Colours::blue);
    return image;
}

/** Writes the image as a PNG file and returns its path, the address `Pictures` takes. */
juce::String writePng (const juce::File& file, const juce::Image& image)
{
    const auto bytes = pngBytes (image);
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file.getFullPathName();
}

/** Serves one picture, an error page and a request that never answers, counting fetches. */
class PictureServer
{
public:
    PictureServer()
    {
        const auto picture = pngBytes (twoBands (40, 20));
        const std::string body (static_cast<const char*> (picture.getData()), picture.getSize());

        server.Get ("/picture.png", [this, body] (const httplib::Request&, httplib::Response& response) {
            ++pictureFetches;
            response.set_content (body, "image/png");
        });
        server.Get ("/missing.png", [] (const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content ("<html><body>Not found</body></html>", "text/html");
        });
        server.Get ("/stall.png", [this] (const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 200 && ! stopping; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            response.set_content ("late", "text/plain");
        });
        server.set_keep_alive_timeout (1);
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~PictureServer()
    {
        stopping = true;
        server.stop();
        thread.join();
    }

    juce::String url (const juce::String& path) const { return "http://127.0.0.1:" + juce::String (port) + path; }

    std::atomic<int> pictureFetches { 0 };

private:
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping { false };
    int port = 0;
};

/** Runs the message loop until the condition holds or the time is up. */
bool pumpUntil (const std::function<bool()>& isDone, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! isDone())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

class PicturesTest : public ::testing::Test
{
protected:
    PicturesTest()
    {
        pictures.onPictureReady = [this] { ++readyCount; };
    }

    /** Asks for the address and waits for its arrival (or failure). */
    juce::Image load (const juce::String& address)
    {
        const int before = readyCount;
        pictures.get (address);
        EXPECT_TRUE (pumpUntil ([&] { return readyCount > before; })) << address;
        return pictures.get (address);
    }

    TempFolder folder;
    Pictures pictures;
    int readyCount = 0;
};
}

TEST_F (PicturesTest, FetchesAnAddressOnceHoweverOftenItIsAsked)
{
    PictureServer server;
    const auto address = server.url ("/picture.png");

    EXPECT_TRUE (pictures.get (address).isNull());
    EXPECT_TRUE (pictures.get (address).isNull());  // still on its way: not queued again

    ASSERT_TRUE (pumpUntil ([&] { return readyCount > 0; }));
    const auto image = pictures.get (address);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 40);
    EXPECT_EQ (image.getHeight(), 20);
    EXPECT_FALSE (pictures.hasFailed (address));

    // Give a stray second fetch the time to show up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (server.pictureFetches.load(), 1);
    EXPECT_EQ (readyCount, 1);
    EXPECT_TRUE (pictures.get ({}).isNull());
}

TEST_F (PicturesTest, WhatCannotBeFetchedOrDecodedEndsAsFailedAndIsReported)
{
    PictureServer server;
    const auto junk = folder.write ("junk.png", "this is not a picture");

    for (const auto& address : { server.url ("/missing.png"),  // an error page reads like a picture and fails to decode
                                 (folder / "nowhere.png").getFullPathName(),
                                 junk.getFullPathName(),
                                 juce::String ("relative/picture.png"),
                                 juce::String ("http://127.0.0.1:1/closed.png") })
    {
        EXPECT_FALSE (pictures.hasFailed (address)) << address;
        const int before = readyCount;
        EXPECT_TRUE (load (address).isNull()) << address;
        EXPECT_EQ (readyCount, before + 1) << address;
        EXPECT_TRUE (pictures.hasFailed (address)) << address;

        juce::Image canvas (juce::Image::ARGB, 50, 50, true);
        juce::Graphics g (canvas);
        EXPECT_FALSE (pictures.draw (g, address, { 0, 0, 50, 50 }, true)) << address;
    }
}

TEST_F (PicturesTest, DownscaledCopiesAreMadeOncePerPhysicalSize)
{
    const auto address = writePng (folder / "wide.png", twoBands (1200, 600));
    ASSERT_TRUE (load (address).isValid());

    juce::Image canvas (juce::Image::ARGB, 1200, 600, true);

    auto drawAt = [&] (juce::Rectangle<float> area, float scale) {
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        return pictures.draw (g, address, area, true);
    };

    EXPECT_TRUE (drawAt ({ 0, 0, 300, 150 }, 1.0f));
    EXPECT_EQ (PicturesProbe::resampledCopies (pictures), 1);
    EXPECT_TRUE (drawAt ({ 0, 0, 300, 150 }, 1.0f));
    EXPECT_EQ (PicturesProbe::resampledCopies (pictures), 1);  // reused
    EXPECT_TRUE (drawAt ({ 0, 0, 300, 150 }, 1.5f));
    EXPECT_EQ (PicturesProbe::resampledCopies (pictures), 2);  // 450 physical pixels: a copy of its own

    // At or above its own size the stored picture is drawn as it is.
    EXPECT_TRUE (drawAt ({ 0, 0, 1200, 600 }, 1.0f));
    EXPECT_TRUE (drawAt ({ 0, 0, 400, 200 }, 3.0f));
    EXPECT_EQ (PicturesProbe::resampledCopies (pictures), 2);
}

TEST_F (PicturesTest, CoverShowsThePictureTopAndFitShowsItWholeAndCentred)
{
    const auto address = writePng (folder / "tall.png", twoBands (100, 200));
    ASSERT_TRUE (load (address).isValid());

    juce::Image covered (juce::Image::ARGB, 220, 120, true);
    {
        juce::Graphics g (covered);
        ASSERT_TRUE (pictures.draw (g, address, { 10, 10, 200, 100 }, true));
    }
    EXPECT_EQ (covered.getPixelAt (110, 12), juce::Colours::red);
    EXPECT_EQ (covered.getPixelAt (110, 107), juce::Colours::red);  // the blue half lies below the area
    EXPECT_EQ (covered.getPixelAt (110, 115).getAlpha(), 0);        // clipped to the area
    EXPECT_EQ (covered.getPixelAt (5, 50).getAlpha(), 0);

    juce::Image fitted (juce::Image::ARGB, 220, 120, true);
    {
        juce::Graphics g (fitted);
        ASSERT_TRUE (pictures.draw (g, address, { 10, 10, 200, 100 }, false));
    }
    // 50 x 100, centred: from x = 85 to 135.
    EXPECT_EQ (fitted.getPixelAt (110, 20), juce::Colours::red);
    EXPECT_EQ (fitted.getPixelAt (110, 100), juce::Colours::blue);
    EXPECT_EQ (fitted.getPixelAt (80, 50).getAlpha(), 0);
    EXPECT_EQ (fitted.getPixelAt (140, 50).getAlpha(), 0);
}

TEST (PicturesShutDown, EndsPromptlyWhileAFetchHangs)
{
    PictureServer server;
    auto pictures = std::make_unique<Pictures>();
    pictures->get (server.url ("/stall.png"));
    juce::Thread::sleep (300);  // let a loader get into the fetch

    const auto start = juce::Time::getMillisecondCounter();
    pictures.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
}
