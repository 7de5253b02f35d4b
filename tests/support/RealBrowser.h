#pragma once

#include "support/SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <memory>

/** Debian's Chromium, headless, driven through chromedriver's WebDriver interface (plain
    HTTP and JSON): a real browser for pages the tests must see work in one. Each instance
    has its own empty profile and is shut down at the end. */
class RealBrowser
{
public:
    RealBrowser();
    ~RealBrowser();

    /** False when chromium or chromedriver is missing or the browser didn't start. */
    bool isReady() const noexcept { return sessionId.isNotEmpty(); }
    static bool isInstalled();

    /** Loads a page and waits until it has loaded. False on failure. */
    bool open (const juce::String& url);

    /** Clicks the first element that matches a CSS selector. False when there is none. */
    bool click (const juce::String& cssSelector);

    /** The text the page shows now (its body's inner text). */
    juce::String pageText();

private:
    juce::File profile;
    std::unique_ptr<SpawnedProcess> driver;
    int port = 0;
    juce::String sessionId;

    juce::var call (const juce::String& method, const juce::String& path, const juce::var& body = {});

    JUCE_DECLARE_NON_COPYABLE (RealBrowser)
};
