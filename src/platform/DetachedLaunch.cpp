#include "platform/DetachedLaunch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace
{
juce::String cannotStart (const juce::File& program, int error = 0)
{
    auto text = "Couldn't start " + program.getFileName();
    if (error != 0)
        text << ": " << juce::String (std::strerror (error));
    return text;
}

/** Closes every descriptor from 3 up except `keep` (which is above 2); only
    async-signal-safe calls. */
void closeInheritedFiles (int keep, int highest)
{
    const bool closedBelow = keep == 3 || ::close_range (3, (unsigned) keep - 1, 0) == 0;
    if (closedBelow && ::close_range ((unsigned) keep + 1, ~0u, 0) == 0)
        return;

    for (int descriptor = 3; descriptor < highest; ++descriptor)
        if (descriptor != keep)
            ::close (descriptor);
}
}

namespace DetachedLaunch
{
juce::String start (const juce::File& program, const juce::StringArray& arguments)
{
    // Everything the children need is prepared here: after fork only async-signal-safe
    // calls are allowed, because the Hub has other threads.
    const std::string path = program.getFullPathName().toStdString();
    std::vector<std::string> words { path };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    const auto openMax = ::sysconf (_SC_OPEN_MAX);
    const int highest = openMax > 0 && openMax < 65536 ? (int) openMax : 65536;

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
        return cannotStart (program, errno);

    const pid_t middle = ::fork();
    if (middle < 0)
    {
        const int error = errno;
        ::close (report[0]);
        ::close (report[1]);
        return cannotStart (program, error);
    }

    if (middle == 0)
    {
        ::close (report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit (grandchild < 0 ? 1 : 0);  // the program is adopted by init, never a zombie of ours

        const int nothing = ::open ("/dev/null", O_RDONLY);
        if (nothing >= 0 && nothing != 0)
        {
            ::dup2 (nothing, 0);
            ::close (nothing);
        }
        closeInheritedFiles (report[1], highest);
        ::execv (path.c_str(), argv.data());

        const int error = errno;
        [[maybe_unused]] const auto written = ::write (report[1], &error, sizeof (error));
        ::_exit (127);
    }

    ::close (report[1]);
    int middleStatus = 0;
    while (::waitpid (middle, &middleStatus, 0) < 0 && errno == EINTR) {}

    int execError = 0;
    ssize_t got = 0;
    do
        got = ::read (report[0], &execError, sizeof (execError));
    while (got < 0 && errno == EINTR);
    ::close (report[0]);

    if (! WIFEXITED (middleStatus) || WEXITSTATUS (middleStatus) != 0)
        return cannotStart (program);
    if (got == (ssize_t) sizeof (execError))
        return cannotStart (program, execError);
    return {};
}

juce::String removeAfterExit (const juce::File& folder, int processId)
{
    // A process that has ended (a zombie included) no longer has a program behind
    // /proc/<id>/exe. The script is fixed text; the id and the folder are its arguments.
    static constexpr const char* script =
        "n=0; while [ -e \"/proc/$1/exe\" ] && [ \"$n\" -lt 600 ]; do sleep 0.1; n=$((n+1)); done; "
        "exec rm -rf -- \"$2\"";

    if (folder == juce::File() || folder.getFullPathName() == "/")
        return "Couldn't remove " + folder.getFullPathName();

    return start (juce::File ("/bin/sh"), { "-c", script, "sh", juce::String (processId), folder.getFullPathName() });
}

juce::String removeAfterThisProcess (const juce::File& folder)
{
    return removeAfterExit (folder, (int) ::getpid());
}
}
