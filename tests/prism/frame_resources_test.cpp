// The framebuffer change pool, the RDRAM copy store, profiling timers and the precise sleep.

#include <gtest/gtest.h>

#include <thread>

#include "gpu_fixture.h"
#include "platform/thread_name.h"
#include "prism/application/thread_utilities.h"
#include "prism/queues/frame_resources.h"

namespace prism_test {
namespace {

using Prism::FramebufferChangePool;
using Prism::RDRAMCopyStore;

class FramebufferChangePoolTest : public GpuTest {};

TEST_F(FramebufferChangePoolTest, SizesRoundUpAndUnusedChangesAreLentAgain) {
    Prism::CommandWorker worker(device.get(), "Framebuffer Graphics", rhi::RenderCommandListType::DIRECT);
    FramebufferChangePool pool;
    auto& first = pool.use(&worker, FramebufferChangePool::kColor, 33, 17, false);
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(first.width, 64u);
    EXPECT_EQ(first.height, 32u);
    ASSERT_TRUE(first.texture->isValid());
    ASSERT_TRUE(first.maskTexture->isValid());
    ASSERT_TRUE(first.readSet->set()->isValid());
    ASSERT_TRUE(first.writeSet->set()->isValid());
    auto& second = pool.use(&worker, FramebufferChangePool::kColor, 40, 20, false);
    EXPECT_EQ(second.id, 2u);
    auto& depth = pool.use(&worker, FramebufferChangePool::kDepth, 64, 32, false);
    EXPECT_EQ(depth.id, 3u);
    pool.reset();
    EXPECT_EQ(&pool.use(&worker, FramebufferChangePool::kColor, 64, 32, false), &first);
    pool.release(1);
    pool.release(77);
    EXPECT_FALSE(pool.find(1)->used);
    EXPECT_EQ(pool.find(77), nullptr);
}

TEST(RDRAMCopyStoreTest, FindReturnsTheNewestCopyUpToTheId) {
    RDRAMCopyStore store(0x800000);
    const uint8_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8}, c[4] = {9, 10, 11, 12};
    EXPECT_TRUE(store.store(3, 0x1000, a, 4));
    EXPECT_TRUE(store.store(5, 0x1000, b, 4));
    EXPECT_TRUE(store.store(6, 0x1000, c, 4));
    EXPECT_TRUE(store.store(4, 0x2000, c, 2));
    const auto found = store.find(5, 0x1000);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, 5u);
    EXPECT_EQ(found->position, 4u);
    EXPECT_EQ(std::memcmp(store.entryData(*found), b, 4), 0);
    EXPECT_EQ(store.find(2, 0x1000), std::nullopt);
    EXPECT_EQ(store.used(), 14u);
    store.reset();
    EXPECT_EQ(store.find(9, 0x1000), std::nullopt);
    EXPECT_EQ(store.used(), 0u);
}

TEST(RDRAMCopyStoreTest, RangesOutsideGuestRamAreRefused) {
    RDRAMCopyStore store(0x800000);
    const uint8_t bytes[8] = {};
    EXPECT_TRUE(store.store(1, 0x7FFFF8, bytes, 8));
    EXPECT_FALSE(store.store(1, 0x7FFFF9, bytes, 8));
    EXPECT_FALSE(store.store(1, 0xFFFFFFFC, bytes, 8));
    EXPECT_EQ(store.used(), 8u);
    EXPECT_EQ(store.find(1, 0x7FFFF9), std::nullopt);
}

TEST(ProfilingTimerTest, HistoryRingAndAverage) {
    Prism::ProfilingTimer timer(3);
    timer.push(3.0);
    timer.push(6.0);
    EXPECT_EQ(timer.historyIndex(), 2u);
    EXPECT_EQ(timer.average(), 3.0);
    timer.push(9.0);
    timer.push(12.0);
    EXPECT_EQ(timer.historyIndex(), 1u);
    EXPECT_EQ(timer.history(), (std::vector<double>{12.0, 6.0, 9.0}));
    EXPECT_EQ(timer.historySize(), 3u);
}

TEST(ProfilingTimerTest, TheFirstLapLogsNothingAndTheNextTheTimeBetween) {
    Prism::ProfilingTimer timer(4);
    timer.lap();
    EXPECT_LT(timer.history()[0], 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    timer.lap();
    EXPECT_GE(timer.history()[1], 16.0);
    timer.start();
    timer.end();
    timer.log();
    EXPECT_LT(timer.history()[2], 16.0);
}

TEST(PreciseSleepTest, ReturnsAtOnceForAPastDeadlineAndNotBeforeAFutureOne) {
    const uint64_t now = Prism::steadyNanoseconds();
    EXPECT_GE(Prism::preciseSleepUntil(now - 1000), now);
    const uint64_t deadline = Prism::steadyNanoseconds() + 3'000'000;
    EXPECT_GE(Prism::preciseSleepUntil(deadline), deadline);
}

TEST(ThreadUtilitiesTest, ElapsedMicrosecondsTruncateAndThreadsCarryTheirName) {
    const auto earlier = Prism::currentTimestamp() - std::chrono::nanoseconds(1999);
    EXPECT_GE(Prism::elapsedMicroseconds(earlier), 1);
    std::thread([] {
        Prism::setCurrentThreadName("Prism Workload");
        EXPECT_EQ(platform::current_thread_name(), "Prism Workload");
    }).join();
}

}  // namespace
}  // namespace prism_test
