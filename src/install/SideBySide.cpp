#include "install/SideBySide.h"

#include <system_error>
#include <thread>
#include <vector>

namespace SideBySide
{
bool run (int extraThreads, const std::function<void()>& lane, const std::function<void()>& onRefused)
{
    std::vector<std::thread> others;
    bool allStarted = true;
    for (int i = 0; i < extraThreads; ++i)
    {
        // A thread that can't start throws; left alone that would end the program.
        try
        {
            others.emplace_back (lane);
        }
        catch (const std::system_error&)
        {
            allStarted = false;
            onRefused();
            break;
        }
    }

    lane();
    for (auto& thread : others)
        thread.join();
    return allStarted;
}
}
