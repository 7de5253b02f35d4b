#include "install/LanePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST (LanePool, WorkInsideWorkFinishesOnAPoolSmallerThanItAsksForAndDoesEachPieceOnce)
{
    // Three outer lanes share six products, and each product's unpacking asks for three more
    // lanes over eight entries, on a pool of one thread: helpers that never get a thread
    // must not be waited for.
    constexpr int products = 6, entries = 8;
    LanePool pool (1);
    std::vector<std::atomic<int>> done (products * entries);
    std::atomic<int> nextProduct { 0 };

    pool.run (2, [&] {
        for (int product = nextProduct++; product < products; product = nextProduct++)
        {
            std::atomic<int> nextEntry { 0 };
            pool.run (3, [&] {
                for (int entry = nextEntry++; entry < entries; entry = nextEntry++)
                    ++done[(size_t) (product * entries + entry)];
            });
        }
    });

    for (size_t i = 0; i < done.size(); ++i)
        EXPECT_EQ (done[i], 1) << "piece " << i;
}
