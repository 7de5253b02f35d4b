/*
 * Performs one blocking GET with libcurl and gathers the outcome in an HttpResult. Each call makes
 * and frees its own handle, so no connection or cookie carries over.
 */
#include "tools/TestHttp.h"

#include <curl/curl.h>

namespace
{
// May run several times for one body. Returning anything but the number of bytes received makes
// libcurl abort.
size_t appendBody (char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*> (target)->append (data, size * count);
    return size * count;
}
}

HttpResult httpGet (const juce::String& url, long maxRedirects, long timeoutMs)
{
    HttpResult result;
    auto* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.error = "libcurl didn't start";
        return result;
    }

    curl_easy_setopt (curl, CURLOPT_URL, url.toRawUTF8());
    curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt (curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt (curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);
    // With a limit of 0 a redirect comes back as its own 3xx status.
    curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt (curl, CURLOPT_MAXREDIRS, maxRedirects);
    // Keep the request path exactly as written, so tests can send "..".
    curl_easy_setopt (curl, CURLOPT_PATH_AS_IS, 1L);

    const auto code = curl_easy_perform (curl);
    // Read even after a failure: a timeout in mid-body can leave status 200 with isComplete false.
    curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_getinfo (curl, CURLINFO_REDIRECT_COUNT, &result.redirects);
    result.isComplete = code == CURLE_OK;
    if (code != CURLE_OK)
        result.error = curl_easy_strerror (code);
    curl_easy_cleanup (curl);
    return result;
}
