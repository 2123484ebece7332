// The native session's life on a synthetic game state: begin reserves presentation and starts the
// scheduler at the entry boundary, the update follows the Manual rate and ends the session when the
// scene stops qualifying, and the presentation reset leaves nothing behind.
#include "native_session_fixture.h"

#include "native/bank_flight.h"
#include "native/present_registry.h"
#include "throws_message.h"

namespace {

using namespace native_session_test;

class NativeSessionLife : public NativeSessionFixture {};

TEST_F(NativeSessionLife, BeginReservesPresentationAndRunsTheSchedulerAtTheManualRate) {
    begin();
    EXPECT_EQ(native_session().state, kRunning);
    EXPECT_TRUE(native_scheduler().is_active());
    EXPECT_TRUE(native_presentation_pending());
    EXPECT_EQ(native_presentation_target_rate(), 144u);
    EXPECT_FALSE(native_begin_vi_present()) << "the VI path's screen updates are dropped";
}

TEST_F(NativeSessionLife, RateOriginalNeverBeginsAndEndsARunningSessionAtTheNextUpdate) {
    apply_frame_rate_setting(0, 144);
    mem().set_u32(s0::kRetracesSinceStep, 0);
    EXPECT_FALSE(velm_native_after_main_step(rdram(), &ctx_)) << "no start gate without the hooks";
    install_session_hooks();
    EXPECT_FALSE(velm_native_after_main_step(rdram(), &ctx_));
    EXPECT_EQ(native_session().state, kIdle);

    apply_frame_rate_setting(2, 144);
    EXPECT_TRUE(velm_native_after_main_step(rdram(), &ctx_));
    EXPECT_EQ(native_session().state, kRunning);
    apply_frame_rate_setting(0, 144);
    native_session_update(rdram(), g_now);
    EXPECT_EQ(native_session().state, kIdle) << "no bank was claimed, so it drains at once";
    EXPECT_FALSE(native_scheduler().is_active());
    EXPECT_FALSE(native_presentation_pending());
}

TEST_F(NativeSessionLife, ACandidateWaitsReservedWhileAViPresentIsInFlight) {
    ASSERT_TRUE(native_begin_vi_present());
    begin();
    EXPECT_EQ(native_session().state, kReserved);
    native_session_update(rdram(), g_now);
    EXPECT_EQ(native_session().state, kReserved) << "the host present is still in progress";
    EXPECT_FALSE(native_scheduler().is_active());
    native_end_vi_present();
    native_session_update(rdram(), g_now);
    EXPECT_EQ(native_session().state, kRunning);
}

TEST_F(NativeSessionLife, AManualRateChangeWhileRunningMovesTheSchedulerWithoutLeavingState2) {
    begin();
    const std::uint64_t generation = native_scheduler_wake_generation();
    apply_frame_rate_setting(2, 120);
    native_session_update(rdram(), g_now);
    EXPECT_EQ(native_session().state, kRunning);
    EXPECT_EQ(native_scheduler_wake_generation(), generation + 1);
}

TEST_F(NativeSessionLife, ASectionReloadEndsTheSession) {
    begin();
    ASSERT_EQ(native_session().state, kRunning);
    load_menu();
    native_session_update(rdram(), g_now);
    EXPECT_EQ(native_session().state, kIdle);
}

TEST_F(NativeSessionLife, TwoBeginsInARowReserveOnce) {
    begin();
    const std::uint64_t generation = native_presentation_reservation().generation;
    begin();
    EXPECT_EQ(native_presentation_reservation().generation, generation);
}

TEST_F(NativeSessionLife, TheResetLeavesNoTicketBankRequestOrReservation) {
    begin();
    advance(7'000'000);
    native_scheduler_produce_wake(native_scheduler(), g_now, count_loop_wake);
    ASSERT_TRUE(native_scheduler().latch().armed());
    const NativeWakeTicket ticket = *native_scheduler().latch().take();
    const std::optional<NativeFrameClaim> claim = native_scheduler().claim_bank(ticket, g_now);
    ASSERT_TRUE(claim);
    ASSERT_TRUE(native_scheduler().publish_frame(*claim));
    native_present_registry().register_request(*claim, s0::frame_bank(claim->bank), 0x803B5000,
                                               s0::frame_bank(claim->bank) + 0xC0);
    native_frame_bank_mark_in_flight(s0::frame_bank(claim->bank));
    native_deferred_message_push(0x1234);
    native_scheduler_produce_wake(native_scheduler(), g_now + 20'000'000, count_loop_wake);

    native_presentation_reset();
    EXPECT_EQ(native_session().state, kIdle);
    EXPECT_FALSE(native_session().held);
    EXPECT_FALSE(native_presentation_reservation().reserved);
    EXPECT_FALSE(native_scheduler().is_active());
    EXPECT_TRUE(native_scheduler().banks_idle());
    EXPECT_FALSE(native_scheduler().latch().armed());
    EXPECT_FALSE(native_present_registry().any_held());
    EXPECT_TRUE(native_frame_banks_idle());
    EXPECT_TRUE(native_deferred_messages_empty());
    EXPECT_FALSE(native_session_candidate_pending());
    EXPECT_FALSE(native_presentation_pending());
}

TEST_F(NativeSessionLife, TheResetRefusesWhileAHostPresentIsInProgress) {
    ASSERT_TRUE(native_begin_vi_present());
    EXPECT_THROW_MESSAGE(native_presentation_reset(), std::logic_error, "Presentation reset before host read barrier");
    native_end_vi_present();
}

TEST_F(NativeSessionLife, BeginRefusesARateOutsideTheSlider) {
    const NativeProgram* program = native_select_program(rdram());
    native_session_set_candidate(rdram(), *program, g_now);
    EXPECT_THROW_MESSAGE(native_session_begin(rdram(), g_now, 400), std::invalid_argument, "Invalid native session");
}

TEST_F(NativeSessionLife, ReleaseWithoutTheReservationThrows) {
    begin();
    native_presentation_reservation().reserved = false;
    NativeSession lost = native_session();
    lost.state = kReserved;
    EXPECT_THROW_MESSAGE(lost.release(), std::logic_error, "Native session lost reservation");
}

}  // namespace
