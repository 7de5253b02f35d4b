#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** What a GET brought back, for the tools' tests (libcurl directly, no Hub code). */
struct HttpResult
{
    long status = 0;
    std::string body;
    bool isComplete = false;  // the whole announced body arrived and nothing failed
    juce::String error;       // libcurl's text when it didn't
    long redirects = 0;
};

HttpResult httpGet (const juce::String& url, long maxRedirects = 0, long timeoutMs = 20000);

inline juce::MemoryBlock toMemory (const std::string& bytes) { return { bytes.data(), bytes.size() }; }
