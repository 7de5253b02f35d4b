/*
 * Spawns the server program with its standard output on a pipe, learns the port from the first
 * line it prints, then talks to it over HTTP with libcurl. When any step of the start fails,
 * `port` stays 0 and isRunning() answers false, which is how a test finds out. The constructor,
 * isRunning() and stop() share the pid, the pipe and hasExited; once the child has been reaped,
 * hasExited keeps its old pid from being used again. The control calls build on baseUrl(), so they
 * need a port that was read successfully.
 */
#include "support/MakerServerProcess.h"

#include <curl/curl.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace
{
constexpr int startTimeoutMs = 10000;
constexpr int stopTimeoutMs = 5000;

juce::File serverProgram()
{
    return juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("bin/vorn-maker-server");
}

/** Reads the server's first line, "listening on http://127.0.0.1:PORT", and returns PORT. */
int readListeningPort (int pipe)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
    juce::String line;
    char character = 0;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        pollfd readable { pipe, POLLIN, 0 };
        // Waiting in slices of 100 ms lets the loop look at the deadline again while the server
        // prints nothing.
        if (poll (&readable, 1, 100) <= 0)
            continue;
        if (read (pipe, &character, 1) != 1)
            return 0;  // the server ended before listening
        if (character == '\n')
            return line.startsWith ("listening on ") ? line.fromLastOccurrenceOf (":", false, false).getIntValue() : 0;
        line << character;
    }
    return 0;
}

constexpr const char* testerCodeVariable = "VORN_SHOP_TESTER_CODE";

// libcurl hands over the body in pieces of size * count bytes; returning any other number would
// make it abort the transfer.
size_t keepBody (char* data, size_t size, size_t count, void* reply)
{
    static_cast<juce::MemoryOutputStream*> (reply)->write (data, size * count);
    return size * count;
}
}

MakerServerProcess::MakerServerProcess (juce::File siteRoot, const juce::StringArray& extraArguments)
{
    // Close-on-exec keeps this pipe out of every other program the tests start.
    int pipeEnds[2];
    if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The copy made by dup2 doesn't inherit close-on-exec, so the server keeps its standard output
    // while both original ends close in it.
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);

    const auto program = serverProgram().getFullPathName();
    const auto root = siteRoot.getFullPathName();
    const auto key = devKeyFile().getFullPathName();
    // Port 0 lets the system choose a free port, so servers of several tests can run side by side;
    // the real number comes back through the pipe.
    juce::StringArray words { program, "--root", root, "--key", key, "--host", "127.0.0.1", "--port", "0" };
    words.addArray (extraArguments);
    std::vector<const char*> arguments;
    // The pointers refer to text owned by `words`, which must stay unchanged until the spawn.
    for (const auto& word : words)
        arguments.push_back (word.toRawUTF8());
    arguments.push_back (nullptr);

    // The tester code is a secret of the server's, so it travels in the environment, not on
    // the command line.
    const std::string testerVariable = std::string (testerCodeVariable) + "=";
    std::vector<std::string> environment { testerVariable + testerCode().toStdString() };
    // An inherited tester code is left out, so the server sees just the one set above. rfind with
    // position 0 is a test for a prefix.
    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (std::string (*variable).rfind (testerVariable, 0) != 0)
            environment.emplace_back (*variable);
    std::vector<char*> environmentPointers;
    // Pointers are taken after the last string has been added, because a growing vector moves its
    // strings.
    for (auto& variable : environment)
        environmentPointers.push_back (variable.data());
    environmentPointers.push_back (nullptr);

    const auto result = posix_spawn (&pid, program.toRawUTF8(), &actions, nullptr, const_cast<char**> (arguments.data()),
                                     environmentPointers.data());
    posix_spawn_file_actions_destroy (&actions);
    // With our copy of the write end closed, read() reports the end of the output if the server
    // dies early. The read end stays open until stop(), as writing to a pipe without a reader
    // raises SIGPIPE.
    close (pipeEnds[1]);
    outputPipe = pipeEnds[0];

    if (result != 0)
    {
        // A failed spawn leaves the pid unspecified, and stop() must not signal a stray process.
        // The destructor still closes the pipe.
        pid = -1;
        return;
    }

    port = readListeningPort (outputPipe);
    if (port == 0)
        stop();
}

MakerServerProcess::~MakerServerProcess()
{
    stop();
}

bool MakerServerProcess::isRunning() const
{
    if (pid <= 0 || port == 0 || hasExited)
        return false;
    int status = 0;
    // waitpid gives 0 while the child runs and its pid once it has ended. That second answer comes
    // once, as it also reaps the child, so it is remembered in a mutable member.
    hasExited = waitpid (pid, &status, WNOHANG) == pid;
    return ! hasExited;
}

juce::String MakerServerProcess::baseUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

juce::String MakerServerProcess::catalogUrl() const
{
    return baseUrl() + "/hub/catalog.json";
}

bool MakerServerProcess::control (const juce::String& request, const juce::var& body)
{
    return controlReply (request, body).has_value();
}

std::optional<juce::var> MakerServerProcess::controlReply (const juce::String& request, const juce::var& body)
{
    const auto url = baseUrl() + "/control/" + request;
    const auto json = body.isVoid() ? juce::String ("{}") : juce::JSON::toString (body, true);

    auto* curl = curl_easy_init();
    if (curl == nullptr)
        return std::nullopt;
    curl_easy_setopt (curl, CURLOPT_URL, url.toRawUTF8());
    // Said to be JSON: the server takes form-encoded bodies up to 8 KB only.
    auto* headers = curl_slist_append (nullptr, "Content-Type: application/json");
    curl_easy_setopt (curl, CURLOPT_HTTPHEADER, headers);
    // This also turns the request into a POST. libcurl doesn't copy the text, so `json` must
    // outlive the transfer.
    curl_easy_setopt (curl, CURLOPT_POSTFIELDS, json.toRawUTF8());
    // Publishing the Studio zips its program three times, which in an instrumented build
    // (a program of over 100 MB) on a busy machine takes well over half a minute.
    curl_easy_setopt (curl, CURLOPT_TIMEOUT_MS, 180000L);
    juce::MemoryOutputStream reply;
    curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt (curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);

    // Stays 0 when the transfer itself fails, so a lost connection and a refusal both end as
    // nullopt.
    long status = 0;
    if (curl_easy_perform (curl) == CURLE_OK)
        curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup (curl);
    curl_slist_free_all (headers);
    if (status != 200)
        return std::nullopt;
    // A 200 whose body isn't valid JSON still counts as success, with a void value inside the
    // optional.
    return juce::JSON::parse (reply.toString());
}

juce::File MakerServerProcess::demoSiteFolder()
{
    return juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("demo-site");
}

juce::File MakerServerProcess::developerCatalog()
{
    return juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("_hub/catalog.json");
}

juce::File MakerServerProcess::devKeyFile()
{
    return juce::File (VORN_TEST_DEV_KEY_FILE);
}

juce::String MakerServerProcess::testerCode()
{
    return "tests-only-tester-code";
}

void MakerServerProcess::stop()
{
    // Makes a second call harmless, as when the constructor gives up and the destructor follows.
    // The check on pid matters too: kill() with -1 would signal every process it may reach.
    if (pid > 0 && ! hasExited)
    {
        kill (pid, SIGTERM);
        int status = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) stopTimeoutMs;
        while (waitpid (pid, &status, WNOHANG) == 0)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                // A server that ignores SIGTERM for 5 s is killed; the blocking waitpid then
                // collects it, so no zombie is left.
                kill (pid, SIGKILL);
                waitpid (pid, &status, 0);
                break;
            }
            juce::Thread::sleep (10);
        }
        hasExited = true;
    }

    if (outputPipe >= 0)
    {
        close (outputPipe);
        outputPipe = -1;
    }
}
