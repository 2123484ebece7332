// Message queues driven from a host thread that runs no guest thread: storing, receiving without
// blocking, and the delivery of host-posted messages with their requeue rules.
#include "osemu/message_queue.h"
#include "osemu/interrupts.h"
#include "osemu/threads.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kQueue = 0x80100000;
constexpr std::uint32_t kMessages = 0x80100020;
constexpr std::uint32_t kDestination = 0x80100100;

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        osemu::discard_posted_messages();
        osemu::create_message_queue(ram_.rdram(), kQueue, kMessages, 2);
        osemu::set_message_requeue_kinds({true, true, true, false, false, false, true});
    }
    osemu::velm_os_mesg_queue queue() { return osemu::velm_os_mesg_queue{ram_.rdram(), kQueue}; }
    std::uint32_t take() {
        EXPECT_EQ(osemu::receive_message(ram_.rdram(), kQueue, kDestination, 0), 0);
        return ram_.mem().u32(kDestination);
    }

    test_support::GuestRam ram_;
};

TEST_F(MessageQueueTest, MessagesComeOutOldestFirstAndJamGoesInFront) {
    EXPECT_TRUE(osemu::store_guest_message(ram_.rdram(), kQueue, 1, false, false));
    EXPECT_TRUE(osemu::store_guest_message(ram_.rdram(), kQueue, 2, false, false));
    EXPECT_FALSE(osemu::store_guest_message(ram_.rdram(), kQueue, 3, false, false));
    EXPECT_EQ(take(), 1u);
    EXPECT_TRUE(osemu::store_guest_message(ram_.rdram(), kQueue, 9, true, false));
    EXPECT_EQ(take(), 9u);
    EXPECT_EQ(take(), 2u);
    EXPECT_EQ(queue().valid_count, 0);
}

TEST_F(MessageQueueTest, EmptyReceiveReturnsMinusOneAndDestinationZeroDiscards) {
    ram_.mem().set_u32(kDestination, 0xAAAA);
    EXPECT_EQ(osemu::receive_message(ram_.rdram(), kQueue, kDestination, 0), -1);
    EXPECT_EQ(ram_.mem().u32(kDestination), 0xAAAAu);
    osemu::store_guest_message(ram_.rdram(), kQueue, 5, false, false);
    osemu::store_guest_message(ram_.rdram(), kQueue, 6, false, false);
    EXPECT_EQ(osemu::receive_message(ram_.rdram(), kQueue, 0, 0), 0);
    EXPECT_EQ(take(), 6u);
}

TEST_F(MessageQueueTest, PostedMessagesRequeueByKind) {
    osemu::store_guest_message(ram_.rdram(), kQueue, 1, false, false);
    osemu::store_guest_message(ram_.rdram(), kQueue, 2, false, false);
    // The queue is full: the retrace is dropped, the RSP completion waits for a later delivery.
    osemu::post_host_message(kQueue, 0x11, false, osemu::MessageKind::Vi);
    osemu::post_host_message(kQueue, 0x22, false, osemu::MessageKind::Sp);
    osemu::deliver_posted_messages(ram_.rdram());
    EXPECT_EQ(take(), 1u);
    EXPECT_EQ(take(), 2u);  // receive delivers before taking: 0x22 is stored behind 2
    EXPECT_EQ(take(), 0x22u);
    EXPECT_EQ(osemu::receive_message(ram_.rdram(), kQueue, kDestination, 0), -1);
}

TEST_F(MessageQueueTest, NativeWakesAreAlwaysRequeued) {
    osemu::create_message_queue(ram_.rdram(), osemu::kGameLoopQueue, kMessages, 1);
    osemu::store_guest_message(ram_.rdram(), osemu::kGameLoopQueue, 1, false, false);
    osemu::post_game_loop_wake();
    osemu::deliver_posted_messages(ram_.rdram());
    osemu::deliver_posted_messages(ram_.rdram());
    EXPECT_EQ(osemu::receive_message(ram_.rdram(), osemu::kGameLoopQueue, kDestination, 0), 0);
    EXPECT_EQ(osemu::receive_message(ram_.rdram(), osemu::kGameLoopQueue, kDestination, 0), 0);
    EXPECT_EQ(ram_.mem().u32(kDestination), osemu::kGameLoopWakeMessage);
}

TEST_F(MessageQueueTest, NothingIsDeliveredWhileInterruptsAreDisabled) {
    osemu::post_host_message(kQueue, 0x33, false, osemu::MessageKind::Timer);
    osemu::set_si_interrupts_enabled(false);
    osemu::deliver_posted_messages(ram_.rdram());
    EXPECT_EQ(queue().valid_count, 0);
    osemu::set_si_interrupts_enabled(true);
    osemu::deliver_posted_messages(ram_.rdram());
    EXPECT_EQ(take(), 0x33u);
}

TEST_F(MessageQueueTest, UnboundEventsNeverWriteGuestAddressZero) {
    // Address 0 is outside guest RAM: storing there would fault.
    osemu::post_host_message(0, 0x44, false, osemu::MessageKind::Sp);
    osemu::deliver_posted_messages(ram_.rdram());
    SUCCEED();
}

TEST_F(MessageQueueTest, SendFromAHostThreadIsPostedAndLostWhenFull) {
    osemu::store_guest_message(ram_.rdram(), kQueue, 1, false, false);
    osemu::store_guest_message(ram_.rdram(), kQueue, 2, false, false);
    ASSERT_FALSE(osemu::on_game_thread());
    EXPECT_EQ(osemu::send_message(ram_.rdram(), kQueue, 3, osemu::kOsMesgBlock), 0);
    osemu::deliver_posted_messages(ram_.rdram());
    EXPECT_EQ(take(), 1u);
    EXPECT_EQ(take(), 2u);
    EXPECT_EQ(osemu::receive_message(ram_.rdram(), kQueue, kDestination, 0), -1);
}

TEST_F(MessageQueueTest, DiscardDropsEverythingPosted) {
    osemu::post_host_message(kQueue, 1, false, osemu::MessageKind::Timer);
    osemu::post_host_message(kQueue, 2, false, osemu::MessageKind::Timer);
    osemu::discard_posted_messages();
    osemu::deliver_posted_messages(ram_.rdram());
    EXPECT_EQ(queue().valid_count, 0);
}

// A transfer's completion goes straight into its queue only where the next delivery would have
// stored it with nothing else changed; everywhere else it is posted and delivered as before.
struct CompletionCase {
    std::string name;
    bool game_thread;
    std::function<void(MessageQueueTest&, std::uint8_t*)> before;
    std::int32_t stored_at_once;
    std::vector<std::uint32_t> received;  // after a delivery, oldest first
    // Whether a receive would also take it straight back (the queue empty before), so that a copy
    // of many chunks may join them.
    bool comes_straight_back = false;
};

constexpr std::uint32_t kReply = 0xC0DE;
constexpr std::uint32_t kWaiter = 0x80110000;

class CompletionMessages : public MessageQueueTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionMessages, AreStoredAtOnceOnlyWhereDeliveryWouldStoreThem) {
    const CompletionCase& c = GetParam();
    std::optional<osemu::ScopedGameThreadMark> mark;
    if (c.game_thread) {
        mark.emplace();
    }
    c.before(*this, ram_.rdram());
    EXPECT_EQ(osemu::completions_come_straight_back(ram_.rdram(), kQueue), c.comes_straight_back);
    const std::int32_t stored_before = queue().valid_count;
    osemu::post_completion_message(ram_.rdram(), kQueue, kReply, osemu::MessageKind::Pi);
    EXPECT_EQ(queue().valid_count - stored_before, c.stored_at_once);
    osemu::set_si_interrupts_enabled(true);
    osemu::deliver_posted_messages(ram_.rdram());
    std::vector<std::uint32_t> received;
    while (queue().valid_count > 0) {
        received.push_back(take());
    }
    EXPECT_EQ(received, c.received);
    if (!osemu::thread_chain_is_empty(ram_.rdram(), osemu::kReadyChain)) {
        // The woken waiter: it went through the delivery, and leaves no ready thread behind.
        EXPECT_EQ(osemu::thread_chain_pop(ram_.rdram(), osemu::kReadyChain), kWaiter);
        EXPECT_EQ(c.name, "AThreadWaitsOnTheQueue");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionMessages,
    ::testing::Values(CompletionCase{"OnAGameThread", true, [](MessageQueueTest&, std::uint8_t*) {}, 1, {kReply}, true},
                      CompletionCase{"OnAHostThread", false, [](MessageQueueTest&, std::uint8_t*) {}, 0, {kReply}},
                      CompletionCase{"WithInterruptsDisabled",
                                     true,
                                     [](MessageQueueTest&, std::uint8_t*) { osemu::set_si_interrupts_enabled(false); },
                                     0,
                                     {kReply}},
                      // A message posted earlier goes in first, as delivery keeps the order of posting.
                      CompletionCase{"BehindAMessagePostedEarlier",
                                     true,
                                     [](MessageQueueTest&, std::uint8_t*) {
                                         osemu::post_host_message(kQueue, 0x55, false, osemu::MessageKind::Si);
                                     },
                                     0,
                                     {0x55, kReply}},
                      // A full queue drops the reply at delivery, as it drops every completion of its kind.
                      CompletionCase{"ToAFullQueue",
                                     true,
                                     [](MessageQueueTest&, std::uint8_t* rdram) {
                                         osemu::store_guest_message(rdram, kQueue, 1, false, false);
                                         osemu::store_guest_message(rdram, kQueue, 2, false, false);
                                     },
                                     0,
                                     {1, 2}},
                      // Stored at once behind the older message, which a receive would take instead.
                      CompletionCase{"BehindAStoredMessage",
                                     true,
                                     [](MessageQueueTest&, std::uint8_t* rdram) {
                                         osemu::store_guest_message(rdram, kQueue, 1, false, false);
                                     },
                                     1,
                                     {1, kReply}},
                      // The waiter is woken at the delivery point, not in the middle of the transfer.
                      CompletionCase{"AThreadWaitsOnTheQueue",
                                     true,
                                     [](MessageQueueTest&, std::uint8_t* rdram) {
                                         osemu::velm_os_thread{rdram, kWaiter}.priority = 10;
                                         osemu::thread_chain_insert(rdram, static_cast<osemu::ChainId>(kQueue),
                                                                    kWaiter);
                                     },
                                     0,
                                     {kReply}}),
    [](const auto& info) { return info.param.name; });

// What n completions, each taken straight back, leave in a queue of three slots: the pair k stores
// in slot (first + k) % 3 and moves first on by one.
struct PassBackCase {
    std::int32_t first;
    std::uint32_t count;
    std::array<std::uint32_t, 3> slots;
    std::int32_t first_after;
};

class CompletionsPassedBack : public MessageQueueTest, public ::testing::WithParamInterface<PassBackCase> {};

TEST_P(CompletionsPassedBack, LeaveTheSlotsAndFirstAsEachPairWould) {
    const PassBackCase& c = GetParam();
    constexpr std::uint32_t kThreeSlots = 0x80100200;
    constexpr std::uint32_t kThreeMessages = 0x80100220;
    osemu::create_message_queue(ram_.rdram(), kThreeSlots, kThreeMessages, 3);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        ram_.mem().set_u32(kThreeMessages + 4 * slot, 0xA0 + slot);
    }
    osemu::velm_os_mesg_queue record{ram_.rdram(), kThreeSlots};
    record.first = c.first;
    osemu::pass_completions_back(ram_.rdram(), kThreeSlots, kReply, c.count);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(ram_.mem().u32(kThreeMessages + 4 * slot), c.slots[slot]) << "slot " << slot;
    }
    EXPECT_EQ(record.first, c.first_after);
    EXPECT_EQ(record.valid_count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CompletionsPassedBack,
    ::testing::Values(PassBackCase{1, 1, {0xA0, kReply, 0xA2}, 2}, PassBackCase{2, 2, {kReply, 0xA1, kReply}, 1},
                      PassBackCase{1, 5, {kReply, kReply, kReply}, 0}, PassBackCase{0, 3, {kReply, kReply, kReply}, 0},
                      PassBackCase{2, 4097, {kReply, kReply, kReply}, 1}),
    [](const auto& info) {
        return "First" + std::to_string(info.param.first) + "Count" + std::to_string(info.param.count);
    });

}  // namespace
