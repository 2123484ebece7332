#include "osemu/timers.h"
#include "osemu/message_queue.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

TEST(EmulatedClock, CountsAtTheConsoleRate) {
    EXPECT_EQ(osemu::count_from_elapsed(1000000), 46875u);  // 1 ms
    EXPECT_EQ(osemu::count_from_elapsed(1000000000), 46875000u);
    EXPECT_EQ(osemu::count_from_elapsed(999), 0u);
    // The count and the time base agree: a count maps back to a time point no later than now.
    const std::uint64_t count = osemu::count_since_start();
    EXPECT_LE(osemu::time_point_of_count(count), osemu::Clock::now());
    EXPECT_GE(osemu::count_since_start(), count);
    EXPECT_EQ(osemu::time_point_of_count(46875) - osemu::start_time_point(), std::chrono::milliseconds(1));
}

class TimerThreadTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kQueue = 0x80100000;
    static constexpr std::uint32_t kMessages = 0x80100020;
    static constexpr std::uint32_t kDestination = 0x80100100;

    void SetUp() override {
        osemu::set_message_requeue_kinds({true, true, true, false, false, false, true});
        osemu::create_message_queue(ram_.rdram(), kQueue, kMessages, 8);
        osemu::start_timer_thread(ram_.rdram());
    }
    // The Timer Thread ends before the guest RAM it reads goes, and no message it posted waits
    // for the next test.
    void TearDown() override {
        osemu::stop_timer_thread();
        osemu::discard_posted_messages();
    }
    void timer(std::uint32_t address, std::uint64_t expiry, std::uint64_t interval, std::uint32_t message) {
        const auto mem = ram_.mem();
        mem.set_u64(address + osemu::kTimerIntervalOffset, interval);
        mem.set_u64(address + osemu::kTimerExpiryOffset, expiry);
        mem.set_u32(address + osemu::kTimerQueueOffset, kQueue);
        mem.set_u32(address + osemu::kTimerMessageOffset, message);
    }
    // Delivers posted messages until `count` are in the queue (the Timer Thread posts them).
    std::vector<std::uint32_t> receive(std::size_t count) {
        std::vector<std::uint32_t> messages;
        while (messages.size() < count) {
            osemu::deliver_posted_messages(ram_.rdram());
            while (osemu::receive_message(ram_.rdram(), kQueue, kDestination, 0) == 0) {
                messages.push_back(ram_.mem().u32(kDestination));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return messages;
    }

    test_support::GuestRam ram_;
};

TEST_F(TimerThreadTest, DueTimersPostInExpiryThenAddressOrder) {
    // Far enough ahead that all three are filed before the first falls due, even on a loaded machine.
    const std::uint64_t soon = osemu::count_since_start() + 46875 * 200;  // 200 ms
    timer(0x80200040, soon, 0, 2);
    timer(0x80200000, soon, 0, 1);
    timer(0x80200080, soon - 46875, 0, 0);
    osemu::add_timer(0x80200040);
    osemu::add_timer(0x80200000);
    osemu::add_timer(0x80200080);
    EXPECT_EQ(receive(3), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(TimerThreadTest, PeriodicTimerReloadsItsExpiry) {
    timer(0x80200000, osemu::count_since_start(), 46875, 7);  // every millisecond
    osemu::add_timer(0x80200000);
    const auto messages = receive(3);
    EXPECT_GE(messages.size(), 3u);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 7u), static_cast<std::ptrdiff_t>(messages.size()));
    osemu::remove_timer(0x80200000);
    // Removal is posted; the reset is answered only after the Timer Thread is done with the record.
    osemu::reset_timers();
    EXPECT_GT(ram_.mem().u64(0x80200000 + osemu::kTimerExpiryOffset), 46875u);
}

TEST_F(TimerThreadTest, ResetEmptiesTheSet) {
    timer(0x80200000, osemu::count_since_start() + 46875000ull * 3600, 0, 1);
    osemu::add_timer(0x80200000);
    osemu::reset_timers();
    // After the reset a new timer is the only one that fires.
    timer(0x80200040, osemu::count_since_start(), 0, 5);
    osemu::add_timer(0x80200040);
    EXPECT_EQ(receive(1), (std::vector<std::uint32_t>{5}));
}

}  // namespace
