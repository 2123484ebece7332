#include "osemu/threads.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kChainHead = 0x80100000;
constexpr osemu::ChainId kChain = static_cast<osemu::ChainId>(kChainHead);

class ThreadChainTest : public ::testing::Test {
protected:
    std::uint32_t thread(int n, std::int32_t priority) {
        const std::uint32_t address = 0x80110000 + 0x100 * static_cast<std::uint32_t>(n);
        osemu::velm_os_thread record{ram_.rdram(), address};
        record.priority = priority;
        record.state = 1;
        return address;
    }
    std::vector<std::uint32_t> chain(osemu::ChainId id) {
        std::vector<std::uint32_t> order;
        for (std::uint32_t t = osemu::thread_chain_peek(ram_.rdram(), id); t != 0;
             t = osemu::velm_os_thread{ram_.rdram(), t}.next) {
            order.push_back(t);
        }
        return order;
    }

    test_support::GuestRam ram_;
};

TEST_F(ThreadChainTest, InsertKeepsDescendingPriorityNewestFirstAmongEquals) {
    const auto a = thread(0, 10), b = thread(1, 20), c = thread(2, 10), d = thread(3, 5);
    for (auto t : {a, b, c, d}) {
        osemu::thread_chain_insert(ram_.rdram(), kChain, t);
    }
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{b, c, a, d}));
    EXPECT_EQ(osemu::velm_os_thread(ram_.rdram(), c).chain, kChainHead);
    EXPECT_EQ(ram_.mem().u32(kChainHead), b);

    EXPECT_EQ(osemu::thread_chain_pop(ram_.rdram(), kChain), b);
    EXPECT_EQ(osemu::velm_os_thread(ram_.rdram(), b).chain, 0u);
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{c, a, d}));
}

TEST_F(ThreadChainTest, RemoveUnlinksExactlyOneThread) {
    const auto a = thread(0, 30), b = thread(1, 20), c = thread(2, 10);
    for (auto t : {a, b, c}) {
        osemu::thread_chain_insert(ram_.rdram(), kChain, t);
    }
    EXPECT_TRUE(osemu::thread_chain_remove(ram_.rdram(), kChain, b));
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{a, c}));
    EXPECT_FALSE(osemu::thread_chain_remove(ram_.rdram(), kChain, b));
    EXPECT_FALSE(osemu::thread_chain_remove(ram_.rdram(), 0, a));
    EXPECT_TRUE(osemu::thread_chain_remove(ram_.rdram(), kChain, a));
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{c}));
}

TEST_F(ThreadChainTest, ReadyChainLivesOnTheHost) {
    const auto a = thread(0, 10), b = thread(1, 40);
    osemu::schedule_thread(ram_.rdram(), a);
    osemu::schedule_thread(ram_.rdram(), b);
    EXPECT_EQ(chain(osemu::kReadyChain), (std::vector<std::uint32_t>{b, a}));
    EXPECT_EQ(osemu::velm_os_thread(ram_.rdram(), a).chain, 0xFFFFFFFFu);
    osemu::clear_ready_chain();
    EXPECT_TRUE(osemu::thread_chain_is_empty(ram_.rdram(), osemu::kReadyChain));
}

TEST_F(ThreadChainTest, PriorityChangeResortsAWaitingThread) {
    const auto a = thread(0, 30), b = thread(1, 20), c = thread(2, 10);
    for (auto t : {a, b, c}) {
        osemu::thread_chain_insert(ram_.rdram(), kChain, t);
    }
    osemu::set_guest_thread_priority(ram_.rdram(), a, 15);
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{b, a, c}));
    osemu::set_guest_thread_priority(ram_.rdram(), a, 15);  // unchanged: no move
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{b, a, c}));
    // A thread that was never started stays where it is.
    const auto idle = thread(3, 1);
    osemu::velm_os_thread{ram_.rdram(), idle}.state = 0;
    osemu::set_guest_thread_priority(ram_.rdram(), idle, 99);
    EXPECT_EQ(osemu::get_guest_thread_priority(ram_.rdram(), idle), 99);
    EXPECT_EQ(chain(kChain), (std::vector<std::uint32_t>{b, a, c}));
}

TEST_F(ThreadChainTest, PriorityChangeOfAThreadOnNoChainTouchesNoGuestWord) {
    // A started thread that waits on no chain (the parked idle thread) has chain word 0; changing
    // its priority must not treat guest address 0 as a chain head.
    const auto idle = thread(0, 1);
    osemu::set_guest_thread_priority(ram_.rdram(), idle, 0);
    EXPECT_EQ(osemu::get_guest_thread_priority(ram_.rdram(), idle), 0);
}

TEST(HostThreadsDeathTest, AHostThreadCannotBeParked) {
    test_support::GuestRam ram;
    EXPECT_EXIT(osemu::park_current_thread(ram.rdram()), ::testing::ExitedWithCode(1),
                "A thread that runs no guest thread cannot be parked");
}

TEST(HostThreads, PriorityLevelsAndNames) {
    for (int level = 0; level <= 4; ++level) {
        EXPECT_NO_THROW(osemu::apply_host_thread_priority(level));
    }
    EXPECT_THROW(
        {
            try {
                osemu::apply_host_thread_priority(5);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Invalid thread priority!");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(osemu::apply_host_thread_priority(-1), std::runtime_error);
}

}  // namespace
