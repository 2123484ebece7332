#include "platform/lightweight_semaphore.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#endif
#include <chrono>
#include <thread>

namespace {

using platform::LightweightSemaphore;
using namespace std::chrono_literals;

TEST(LightweightSemaphore, CountsSignalsAndTakesBackATimedOutWait) {
    LightweightSemaphore semaphore;
    semaphore.signal(2);
    EXPECT_TRUE(semaphore.try_wait());
    EXPECT_TRUE(semaphore.try_wait());
    EXPECT_FALSE(semaphore.try_wait());
    EXPECT_FALSE(semaphore.wait_for(1ms));
    EXPECT_EQ(semaphore.available(), 0);
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait_for(1ms));
}

TEST(LightweightSemaphore, AWaiterBlockedInTheKernelIsWokenBySignal) {
    for (const auto spin : {LightweightSemaphore::Spin::WhenProcessorsAllow, LightweightSemaphore::Spin::Never}) {
        LightweightSemaphore semaphore{spin};
        std::thread signaller([&] {
            while (semaphore.available() >= 0) {  // until the waiter has counted itself
                std::this_thread::yield();
            }
            semaphore.signal();
        });
        semaphore.wait();
        signaller.join();
        EXPECT_EQ(semaphore.available(), 0);
    }
}

// A semaphore that serves others blocks at once, also where processors would allow a spin, and
// still counts and times out as any other.
TEST(LightweightSemaphore, OneMadeNeverToSpinBlocksAtOnce) {
    LightweightSemaphore semaphore{1, LightweightSemaphore::Spin::Never};
    EXPECT_EQ(semaphore.spin_allowance().count(), 0);
    EXPECT_TRUE(semaphore.wait_for(1ms));
    EXPECT_FALSE(semaphore.wait_for(1ms));
    EXPECT_EQ(semaphore.available(), 0);
}

// Waits that had to block, as a guest thread's idle waits do, leave the full spin for the hand-
// overs that follow them: a spin cut down by idle waits missed the next burst of fast hand-overs.
TEST(LightweightSemaphore, BlockedWaitsKeepTheFullSpin) {
    if (platform::usable_processor_count() < 2) {
        GTEST_SKIP() << "the process may run on one processor only";
    }
    LightweightSemaphore semaphore;
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(semaphore.wait_for(0us));
        EXPECT_EQ(semaphore.spin_allowance(), LightweightSemaphore::kSpinTime);
    }
}

// Pins the process to the processor it runs on, and gives it back the processors it had.
#if defined(_WIN32)
class PinnedToOneProcessor {
public:
    PinnedToOneProcessor() {
        DWORD_PTR system = 0;
        EXPECT_NE(GetProcessAffinityMask(GetCurrentProcess(), &before_, &system), 0);
        EXPECT_NE(SetProcessAffinityMask(GetCurrentProcess(), DWORD_PTR{1} << GetCurrentProcessorNumber()), 0);
    }
    ~PinnedToOneProcessor() { EXPECT_NE(SetProcessAffinityMask(GetCurrentProcess(), before_), 0); }
    PinnedToOneProcessor(const PinnedToOneProcessor&) = delete;
    PinnedToOneProcessor& operator=(const PinnedToOneProcessor&) = delete;

private:
    DWORD_PTR before_ = 0;
};
#else
class PinnedToOneProcessor {
public:
    PinnedToOneProcessor() {
        CPU_ZERO(&before_);
        EXPECT_EQ(sched_getaffinity(0, sizeof before_, &before_), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    }
    ~PinnedToOneProcessor() { EXPECT_EQ(sched_setaffinity(0, sizeof before_, &before_), 0); }
    PinnedToOneProcessor(const PinnedToOneProcessor&) = delete;
    PinnedToOneProcessor& operator=(const PinnedToOneProcessor&) = delete;

private:
    cpu_set_t before_;
};
#endif

// On one processor the thread that would signal cannot run while the waiter spins.
TEST(LightweightSemaphore, OneProcessorNeverSpins) {
    const PinnedToOneProcessor pinned;
    ASSERT_EQ(platform::usable_processor_count(), 1u);
    LightweightSemaphore semaphore;
    EXPECT_EQ(semaphore.spin_allowance().count(), 0);
    std::thread signaller([&] { semaphore.signal(); });
    semaphore.wait();
    signaller.join();
    EXPECT_EQ(semaphore.spin_allowance().count(), 0);
}

}  // namespace
