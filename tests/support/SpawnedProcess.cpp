/*
 * Starts a program with its own log and environment and keeps track of it until it ends. The
 * constructor spawns it, and pid is -1 when that fails. isRunning polls without blocking; when it
 * finds the process ended, it reaps it and keeps the result in exited and exitCode. stop and the
 * destructor rely on that polling.
 */
#include "support/SpawnedProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

SpawnedProcess::SpawnedProcess (const juce::StringArray& arguments, const juce::File& logFile,
                                const juce::StringPairArray& extraEnvironment)
{
    std::vector<std::string> argumentTexts, environmentTexts;
    for (auto& argument : arguments)
        argumentTexts.push_back (argument.toStdString());

    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const juce::String text (*entry);
        if (! extraEnvironment.containsKey (text.upToFirstOccurrenceOf ("=", false, false)))
            environmentTexts.emplace_back (*entry);
    }
    for (auto& key : extraEnvironment.getAllKeys())
        environmentTexts.push_back ((key + "=" + extraEnvironment[key]).toStdString());

    // argv and envp point into the strings of the two text vectors, so those must be complete by
    // here and must outlive the spawn.
    std::vector<char*> argv, envp;
    for (auto& text : argumentTexts)
        argv.push_back (text.data());
    argv.push_back (nullptr);
    for (auto& text : environmentTexts)
        envp.push_back (text.data());
    envp.push_back (nullptr);

    logFile.getParentDirectory().createDirectory();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto logPath = logFile.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // stdout already goes to the log at this step, so stderr shares the same open file; duplicated
    // earlier, it would follow the old stdout.
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    stop();
}

bool SpawnedProcess::isRunning() const
{
    // Once reaped, the pid may be given to another process, so it isn't asked about again.
    if (pid <= 0 || exited)
        return false;
    int status = 0;
    if (waitpid (pid, &status, WNOHANG) == pid)
    {
        exited = true;
        const_cast<SpawnedProcess*> (this)->exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        return false;
    }
    return true;
}

int SpawnedProcess::stop (int timeoutMs)
{
    if (! isRunning())
        return exitCode;

    kill (pid, SIGTERM);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (isRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (20);

    if (isRunning())
    {
        // isRunning has just found the process unreaped, so pid still belongs to it. The blocking
        // wait reaps it, and exitCode keeps its initial -1.
        kill (pid, SIGKILL);
        int status = 0;
        waitpid (pid, &status, 0);
        exited = true;
    }
    return exitCode;
}
