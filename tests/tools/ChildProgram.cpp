/*
 * Spawns a program with an edited copy of this process's environment, then waits for it or ends
 * it. start returns a pid that the caller owns and passes to waitForExit or stop; both reap the
 * process, so the pid must not be used once it has ended. No state is kept between calls.
 */
#include "tools/ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ChildProgram
{
pid_t start (const juce::StringArray& arguments, const juce::StringArray& removed, const juce::StringArray& added,
             bool isQuiet)
{
    // A variable being set is dropped from the inherited ones first: with two entries of
    // one name, the program would see the first.
    auto dropped = removed;
    // An entry such as "DISPLAY=:5" drops the inherited DISPLAY.
    for (const auto& entry : added)
        dropped.add (entry.upToFirstOccurrenceOf ("=", false, false));

    std::vector<std::string> environment, argumentTexts;
    for (auto** entry = environ; *entry != nullptr; ++entry)
        if (! dropped.contains (juce::String (*entry).upToFirstOccurrenceOf ("=", false, false)))
            environment.emplace_back (*entry);
    for (const auto& entry : added)
        environment.push_back (entry.toStdString());
    for (const auto& argument : arguments)
        argumentTexts.push_back (argument.toStdString());

    // These pointers lead into the strings above, so both text vectors must not change from here
    // until the spawn.
    std::vector<char*> argv, envp;
    for (auto& argument : argumentTexts)
        argv.push_back (argument.data());
    for (auto& entry : environment)
        envp.push_back (entry.data());
    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    if (isQuiet)
    {
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    pid_t pid = 0;
    // There is no search along PATH, which is why arguments[0] has to be a full path.
    const auto result = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    return result == 0 ? pid : 0;
}

bool waitForExit (pid_t pid, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int status = 0;
    // waitpid gives 0 while the program still runs; another answer ends the loop, and the program
    // is reaped by then.
    while (waitpid (pid, &status, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

bool stop (pid_t pid, int timeoutMs)
{
    kill (pid, SIGTERM);
    if (waitForExit (pid, timeoutMs))
        return true;
    kill (pid, SIGKILL);
    // Collects the killed program so it doesn't stay behind as a zombie; the result is still
    // false, since it didn't end on the request.
    waitForExit (pid, 5000);
    return false;
}
}
