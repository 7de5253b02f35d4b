#pragma once

#include "shop/Session.h"

#include <juce_core/juce_core.h>

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/** A loopback shop and AI service for the client's calls: answers each method and path with
    what the test set (404 with no body otherwise) and records every request it received,
    so a test can check exactly what went out. */
class RecordingShop
{
public:
    struct Received
    {
        std::string method, path, target, body, contentType, authorization;
        bool hasContentType = false;
        bool hasAuthorization = false;
    };

    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Answer
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        Headers headers;
    };

    RecordingShop()
    {
        const auto handle = [this] (const httplib::Request& request, httplib::Response& response) {
            Answer answer { 404, {}, "text/plain", {} };
            {
                const std::scoped_lock lock (mutex);
                received.push_back ({ request.method, request.path, request.target, request.body,
                                      request.get_header_value ("Content-Type"), request.get_header_value ("Authorization"),
                                      request.has_header ("Content-Type"), request.has_header ("Authorization") });
                if (const auto found = answers.find (request.method + " " + request.path); found != answers.end())
                    answer = found->second;
                else if (const auto any = answers.find ("*"); any != answers.end())
                    answer = any->second;
            }
            response.status = answer.status;
            for (const auto& [name, value] : answer.headers)
                response.set_header (name, value);
            if (! answer.body.empty())
                response.set_content (answer.body, answer.contentType.c_str());
        };
        server.Get (".*", handle);
        server.Post (".*", handle);
        server.Patch (".*", handle);

        server.set_keep_alive_timeout (1);
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~RecordingShop()
    {
        server.stop();
        thread.join();
    }

    juce::String base() const { return "http://127.0.0.1:" + juce::String (port); }

    /** From now on, answers `method` and `path` (the part before any "?") like this. A GET
        route takes HEAD requests too, answered under "HEAD". */
    void answer (const std::string& method, const std::string& path, int status, std::string body,
                 std::string contentType = "application/json", Headers headers = {})
    {
        const std::scoped_lock lock (mutex);
        answers[method + " " + path] = { status, std::move (body), std::move (contentType), std::move (headers) };
    }

    /** From now on, answers every request that has no answer of its own like this. */
    void answerEverything (int status, std::string body, std::string contentType = "application/json")
    {
        const std::scoped_lock lock (mutex);
        answers["*"] = { status, std::move (body), std::move (contentType), {} };
    }

    std::vector<Received> requests() const
    {
        const std::scoped_lock lock (mutex);
        return received;
    }

    void forgetRequests()
    {
        const std::scoped_lock lock (mutex);
        received.clear();
    }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::vector<Received> received;
};

/** An access token as the shop makes them: header, base64url JSON claims, signature. */
inline juce::String makeAccessToken (const juce::var& claims)
{
    auto payload = juce::Base64::toBase64 (juce::JSON::toString (claims, true));
    payload = payload.replaceCharacters ("+/", "-_").trimCharactersAtEnd ("=");
    return "eyJhbGciOiJIUzI1NiJ9." + payload + ".c2lnbmF0dXJl";
}

/** A token that expires `secondsFromNow` from now. */
inline juce::String tokenExpiringIn (int secondsFromNow)
{
    auto* claims = new juce::DynamicObject();
    claims->setProperty ("exp", juce::Time::currentTimeMillis() / 1000 + secondsFromNow);
    return makeAccessToken (juce::var (claims));
}

/** An identity reply (sign-in, sign-up or refresh) as JSON text. */
inline std::string identityReply (const juce::String& accessToken, const juce::String& refreshToken,
                                  const juce::String& id = "c-1", const juce::String& name = "Ada Lovelace",
                                  const juce::String& email = "ada@example.com")
{
    auto* reply = new juce::DynamicObject();
    reply->setProperty ("id", id);
    reply->setProperty ("name", name);
    reply->setProperty ("email", email);
    reply->setProperty ("accessToken", accessToken);
    reply->setProperty ("refreshToken", refreshToken);
    return juce::JSON::toString (juce::var (reply), true).toStdString();
}

/** A signed-in session whose access token is good for `secondsLeft` more seconds. */
inline Shop::Session signedInSession (int secondsLeft = 600)
{
    Shop::Session session;
    session.id = "c-1";
    session.name = "Ada Lovelace";
    session.email = "ada@example.com";
    session.accessToken = tokenExpiringIn (secondsLeft);
    session.refreshToken = "refresh-1";
    session.expiresAt = juce::Time::currentTimeMillis() + secondsLeft * 1000;
    return session;
}

/** A loopback port that nothing listens on. */
inline int unusedPort()
{
    juce::StreamingSocket socket;
    socket.createListener (0, "127.0.0.1");
    const auto port = socket.getBoundPort();
    socket.close();
    return port;
}
