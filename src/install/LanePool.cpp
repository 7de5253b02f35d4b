/*
 * Runs one function on the calling thread and on pooled helpers at once; run() returns only when
 * each helper has finished or been taken back out of the queue.
 */
#include "install/LanePool.h"

#include <memory>
#include <vector>

namespace
{
class Helper final : public juce::ThreadPoolJob
{
public:
    explicit Helper (const std::function<void()>& laneToRun) : juce::ThreadPoolJob ("lane"), lane (laneToRun) {}

    JobStatus runJob() override
    {
        lane();
        return jobHasFinished;
    }

private:
    // A reference is enough because run() outlasts its helpers, and the caller's function outlasts
    // run().
    const std::function<void()>& lane;
};
}

LanePool::LanePool (int threads)
    : pool (juce::ThreadPoolOptions {}.withThreadName ("Hub installer lane").withNumberOfThreads (juce::jmax (1, threads)))
{
}

void LanePool::run (int helpers, const std::function<void()>& lane)
{
    std::vector<std::unique_ptr<Helper>> joined;
    for (int i = 0; i < helpers; ++i)
    {
        joined.push_back (std::make_unique<Helper> (lane));
        // False leaves ownership with `joined`, so the pool doesn't delete the job.
        pool.addJob (joined.back().get(), false);
    }

    lane();

    // A helper still queued is dropped; one that runs finds no work left soon and returns.
    for (auto& helper : joined)
        pool.removeJob (helper.get(), false, -1);
}
