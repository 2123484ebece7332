// The native scheduler's tickets and bank slots, and the present registry that frees a slot only
// when both the game's task reply and the Gfx Thread's present are in.
#include "native/native_scheduler.h"
#include "native/present_registry.h"
#include "native/presentation_producer.h"

#include "native/presentation_services.h"

#include "fatal_log_folder.h"
#include "game/section00/addresses.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <thread>

namespace {

using namespace velm::native_session;
namespace s0 = game::section00;

constexpr std::int64_t kStart = 1'000'000'000;
constexpr std::int64_t kPeriod144 = 6'944'445;  // ceil(1e9 / 144)
constexpr std::uint32_t kFramebuffers[2] = {0x803B5000, 0x803DA800};

bool sent() { return true; }
bool refused() { return false; }

class SchedulerSlots : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scheduler_.start(144, kStart, 0)); }

    // The producer's wake at `now` and the game loop's claim with it.
    std::optional<NativeFrameClaim> wake_and_claim(std::int64_t now) {
        native_scheduler_produce_wake(scheduler_, now, sent);
        const std::optional<NativeWakeTicket> ticket = scheduler_.latch().take();
        if (!ticket) {
            return std::nullopt;
        }
        return scheduler_.claim_bank(*ticket, now);
    }

    void publish_and_register(const NativeFrameClaim& claim) {
        ASSERT_TRUE(scheduler_.publish_frame(claim));
        const std::uint32_t task = s0::frame_bank(claim.bank);
        registry_.register_request(claim, task, kFramebuffers[claim.bank], task + 0xC0);
    }

    NativeScheduler scheduler_;
    NativePresentRegistry registry_;
};

TEST_F(SchedulerSlots, NoTicketBeforeTheDeadlineAndOneClaimPerWake) {
    native_scheduler_produce_wake(scheduler_, kStart + kPeriod144 - 1, sent);
    EXPECT_FALSE(scheduler_.latch().armed());
    const std::optional<NativeFrameClaim> claim = wake_and_claim(kStart + kPeriod144);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->bank, 0u);
    EXPECT_EQ(claim->elapsed, kPeriod144);
    EXPECT_EQ(claim->rate, 144u);
    EXPECT_FALSE(scheduler_.claim_bank(claim->ticket, kStart + 2 * kPeriod144)) << "the ticket is consumed";
}

TEST_F(SchedulerSlots, ARateChangeMakesAnArmedTicketStale) {
    native_scheduler_produce_wake(scheduler_, kStart + kPeriod144, sent);
    ASSERT_TRUE(scheduler_.latch().armed());
    scheduler_.change_rate(120, kStart + kPeriod144);
    const NativeWakeTicket stale = *scheduler_.latch().take();
    EXPECT_FALSE(scheduler_.ticket_due(stale, kStart + 2 * kPeriod144)) << "no tick for a stale ticket";
    EXPECT_FALSE(scheduler_.claim_bank(stale, kStart + 2 * kPeriod144)) << "no frame build either";
    native_scheduler_produce_wake(scheduler_, kStart + kPeriod144 + 8'333'334, sent);
    const std::optional<NativeWakeTicket> fresh = scheduler_.latch().take();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->generation, stale.generation + 1);
}

TEST_F(SchedulerSlots, AWakeNotSentRevokesItsTicket) {
    native_scheduler_produce_wake(scheduler_, kStart + kPeriod144, refused);
    EXPECT_FALSE(scheduler_.latch().armed());
    EXPECT_TRUE(wake_and_claim(kStart + kPeriod144)) << "the next wake issues a fresh ticket";
}

TEST_F(SchedulerSlots, ABankIsReusedOnlyAfterBothCompletionsInEitherOrder) {
    for (const bool guest_first : {true, false}) {
        SCOPED_TRACE(guest_first ? "guest first" : "host first");
        const std::int64_t t = kStart + (guest_first ? 1 : 10) * kPeriod144;
        const std::optional<NativeFrameClaim> a = wake_and_claim(t);
        ASSERT_TRUE(a);
        publish_and_register(*a);
        const std::optional<NativeFrameClaim> b = wake_and_claim(t + kPeriod144);
        ASSERT_TRUE(b);
        publish_and_register(*b);
        EXPECT_FALSE(wake_and_claim(t + 2 * kPeriod144)) << "both slots are busy";

        const std::uint32_t task = s0::frame_bank(a->bank);
        ASSERT_TRUE(registry_.take_request(task));
        if (guest_first) {
            registry_.guest_complete(task + 0xC0);
            EXPECT_FALSE(wake_and_claim(t + 3 * kPeriod144)) << "the Gfx Thread has not presented yet";
            registry_.host_complete(a->bank, a->ticket.serial);
        } else {
            registry_.host_complete(a->bank, a->ticket.serial);
            EXPECT_FALSE(wake_and_claim(t + 3 * kPeriod144)) << "the game has not received the reply yet";
            registry_.guest_complete(task + 0xC0);
        }
        const std::optional<NativeFrameClaim> again = wake_and_claim(t + 4 * kPeriod144);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->bank, a->bank);
        scheduler_.reset(t + 4 * kPeriod144);
        registry_.clear();
        ASSERT_TRUE(scheduler_.start(144, t + 4 * kPeriod144, 0));
    }
}

TEST_F(SchedulerSlots, ASecondTaskOnAHeldBankThrows) {
    const std::optional<NativeFrameClaim> claim = wake_and_claim(kStart + kPeriod144);
    ASSERT_TRUE(claim);
    publish_and_register(*claim);
    const std::uint32_t task = s0::frame_bank(claim->bank);
    EXPECT_THROW_MESSAGE(registry_.register_request(*claim, task, kFramebuffers[0], task + 0xC0), std::logic_error,
                         "Native present bank reused while held");
}

TEST_F(SchedulerSlots, APublicationThatDoesNotMatchItsBankThrows) {
    const std::optional<NativeFrameClaim> claim = wake_and_claim(kStart + kPeriod144);
    ASSERT_TRUE(claim);
    const std::uint32_t task = s0::frame_bank(claim->bank);
    EXPECT_THROW_MESSAGE(registry_.register_request(*claim, task, kFramebuffers[0], task + 0xC0), std::logic_error,
                         "Unreviewed native frame publication")
        << "not published yet";
    ASSERT_TRUE(scheduler_.publish_frame(*claim));
    EXPECT_THROW_MESSAGE(registry_.register_request(*claim, task, 0x80300000, task + 0xC0), std::logic_error,
                         "Unreviewed native frame publication");
}

TEST_F(SchedulerSlots, StartAndRateErrors) {
    NativeScheduler idle;
    EXPECT_THROW_MESSAGE(idle.start(144, kStart, 2), std::invalid_argument, "Invalid native task bank");
    EXPECT_THROW_MESSAGE(idle.change_rate(120, kStart), std::logic_error, "Cannot change inactive native rate");
    EXPECT_FALSE(scheduler_.start(144, kStart, 0)) << "already active";
}

TEST_F(SchedulerSlots, TheFrameBarrierHoldsOnlyWhenInactiveWithBothSlotsFree) {
    EXPECT_THROW_MESSAGE(native_require_frame_barrier(scheduler_), std::logic_error,
                         "Session reset before frame barrier")
        << "active";
    ASSERT_TRUE(wake_and_claim(kStart + kPeriod144));
    scheduler_.deactivate(kStart + kPeriod144);
    EXPECT_THROW_MESSAGE(native_require_frame_barrier(scheduler_), std::logic_error,
                         "Session reset before frame barrier")
        << "inactive, but a bank is still claimed";
    scheduler_.reset(kStart + kPeriod144);
    EXPECT_NO_THROW(native_require_frame_barrier(scheduler_));
}

// The producer's thread has no caller to unwind to: an escape ends the program with its message.
TEST(NativeProducerDeathTest, AFailedWakePostEndsTheProgramWithItsMessageOnStandardErrorAndInTheLog) {
    const native_session_test::FatalLogFolder folder;
    const auto run_until_the_first_wake = [] {
        ASSERT_TRUE(native_scheduler().start(144, native_steady_now(), 0));
        native_presentation_producer_start_with([]() -> bool { throw std::bad_alloc(); });
        std::this_thread::sleep_for(std::chrono::seconds(5));
    };
    EXPECT_EXIT(run_until_the_first_wake(), ::testing::ExitedWithCode(1),
                "Native presentation producer: std::bad_alloc\n");
    EXPECT_THAT(folder.log(), ::testing::HasSubstr("Native presentation producer: std::bad_alloc\n"));
}

TEST(WakeLatch, RefusesAnEmptyTicketAndASecondArm) {
    NativeWakeLatch latch;
    EXPECT_FALSE(latch.arm({0, 1}));
    EXPECT_FALSE(latch.arm({1, 0}));
    EXPECT_TRUE(latch.arm({1, 1}));
    EXPECT_FALSE(latch.arm({1, 2}));
    EXPECT_EQ(latch.take(), (NativeWakeTicket{1, 1}));
    EXPECT_FALSE(latch.take());
}

}  // namespace
