// The present ring and thread without a swap chain: every entry is skipped, which must still
// complete its progress record and publish its id; the Gfx Thread blocks on a full ring instead of
// spinning; the thread waits for the workload that was newest at each screen update.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "fake_workload_side.h"
#include "prism/application/queue_shared_state.h"
#include "prism/queues/present_queue.h"

namespace {

class PresentRingTest : public testing::Test {
protected:
    void start() {
        Prism::PresentQueue::Setup setup;
        setup.sharedState = &shared;
        setup.waitForWorkloadId = [this](uint64_t id) { workloads.wait(id); };
        queue = std::make_unique<Prism::PresentQueue>();
        queue->setup(setup);
    }
    // Fills the next entry as a screen update would and queues it.
    void queueEntry(uint64_t presentId, uint64_t workloadId) {
        Prism::PresentEntry& entry = queue->writeEntry();
        entry.presentId = presentId;
        entry.workloadId = workloadId;
        queue->advanceToNextPresent();
    }

    Prism::QueueSharedState shared;
    prism_test::FakeWorkloadSide workloads;
    std::unique_ptr<Prism::PresentQueue> queue;
};

TEST_F(PresentRingTest, SkippedEntriesCompleteTheirProgressAndPublishTheirIds) {
    {
        std::lock_guard lock(shared.progressMutex);
        shared.presentProgressIndex = 1;
        shared.presentProgress[1] = {0, 2, 5, 0};
        shared.presentProgress[0] = {0, 1, 7, 0};
    }
    start();
    queueEntry(11, 21);
    queue->waitForPresentId(11);
    EXPECT_EQ(queue->presentedId(), 11u);
    {
        std::lock_guard lock(shared.progressMutex);
        EXPECT_EQ(shared.presentProgress[1].presented, 5u);  // the selected record only
        EXPECT_EQ(shared.presentProgress[0].presented, 0u);
    }
    queueEntry(12, 22);
    queueEntry(13, 23);
    queue->waitForPresentId(13);
    EXPECT_EQ(workloads.waited(), (std::vector<uint64_t>{21, 22, 23}));
}

TEST_F(PresentRingTest, IdIsNotPublishedBeforeItsWorkloadRendered) {
    workloads.hold(31);
    start();
    queueEntry(1, 31);
    workloads.waitUntilWaitedFor(31);
    EXPECT_EQ(queue->presentedId(), 0u);
    workloads.release(31);
    queue->waitForPresentId(1);
    EXPECT_EQ(queue->presentedId(), 1u);
}

TEST_F(PresentRingTest, FullRingBlocksTheGfxThreadUntilTheOldestEntryIsDone) {
    workloads.hold(40);
    start();
    queueEntry(1, 40);  // the present thread stalls on this one
    queueEntry(2, 41);
    queueEntry(3, 42);
    std::atomic<bool> fourthQueued{false};
    std::thread gfx([&] {
        queueEntry(4, 43);
        fourthQueued.store(true);
    });
    workloads.waitUntilWaitedFor(40);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fourthQueued.load());
    workloads.release(40);
    gfx.join();
    EXPECT_TRUE(fourthQueued.load());
    queue->waitForPresentId(4);
}

TEST_F(PresentRingTest, RepeatShowsThePreviousEntryAgain) {
    start();
    queueEntry(1, 50);
    queue->waitForPresentId(1);
    queue->repeatPreviousPresent();
    queue->waitForCurrentPresent();
    workloads.waitUntilWaitedFor(50);
    // Later entries still flow after the repeat.
    queueEntry(2, 51);
    queueEntry(3, 52);
    queue->waitForPresentId(3);
    const std::vector<uint64_t> waited = workloads.waited();
    EXPECT_EQ(std::count(waited.begin(), waited.end(), 50u), 2);
}

TEST_F(PresentRingTest, StoppingReleasesEveryoneWaitingForAPresent) {
    start();
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        queue->waitForPresentId(1000);
        returned.store(true);
    });
    queue->stop();
    waiter.join();
    EXPECT_TRUE(returned.load());
}

}  // namespace
