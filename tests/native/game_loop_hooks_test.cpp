// The session's hooks at the game's sites: the resource barrier drains the native road and keeps
// the game loop's ordinary messages in order, the Source update tells the native systems in their
// order, the cheats force the item counters, the reset request fires once, and a native failure at
// a hook ends the program with its message instead of std::terminate.
#include "fatal_log_folder.h"
#include "native_session_fixture.h"

#include "native/bank_flight.h"
#include "native/present_registry.h"
#include "native/reset_request.h"

#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "runtime/guest_os_calls.h"
#include "runtime/os_calls.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>

namespace {

using namespace native_session_test;

constexpr std::uint32_t kStackPointer = 0x80300000;
constexpr std::uint32_t kBarrierWord = kStackPointer - 16;

class GameLoopHooks : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        install_session_hooks();
    }

    // A running session whose bank 0 was built, published and retired, with its present done.
    NativeFrameClaim running_session_with_retired_bank() {
        begin();
        advance(7'000'000);
        native_scheduler_produce_wake(native_scheduler(), g_now, count_loop_wake);
        const std::optional<NativeFrameClaim> claim =
            native_scheduler().claim_bank(*native_scheduler().latch().take(), g_now);
        EXPECT_TRUE(claim && native_scheduler().publish_frame(*claim));
        const std::uint32_t task = s0::frame_bank(claim->bank);
        native_present_registry().register_request(*claim, task, 0x803B5000, task + 0xC0);
        EXPECT_TRUE(native_present_registry().take_request(task));
        native_present_registry().host_complete(claim->bank, claim->ticket.serial);
        mem().set_u32(s0::kFramesInFlight, 1);
        return *claim;
    }

    // The game's blocking receive answers the scripted messages in order.
    void script_receives(std::vector<std::uint32_t> messages) {
        messages_ = std::deque<std::uint32_t>(messages.begin(), messages.end());
        test_support::add_guest_function(
            runtime::os_call_address<message_receive_runtime>, [this](std::uint8_t* rdram, guest_context* ctx) {
                const std::uint32_t destination = static_cast<std::uint32_t>(ctx->r[reg::a1]);
                ASSERT_FALSE(messages_.empty()) << "the barrier received once too often";
                GuestMemory{rdram}.set_u32(destination, messages_.front());
                messages_.pop_front();
                ctx->r[reg::v0] = 0;
            });
    }

    std::deque<std::uint32_t> messages_;
};

TEST_F(GameLoopHooks, TheResourceBarrierDeliversDeferredMessagesInOrderAndRestoresTheStackWord) {
    const NativeFrameClaim claim = running_session_with_retired_bank();
    mem().set_u32(kBarrierWord, 0xCAFEF00D);
    script_receives({0x80101111, 0x80102222, s0::frame_bank(claim.bank) + 0xC0});
    velm_native_resource_barrier(rdram(), &ctx_);

    EXPECT_EQ(native_session().state, kIdle);
    EXPECT_FALSE(native_presentation_pending());
    EXPECT_EQ(mem().u32(s0::kFramesInFlight), 0u) << "the native reply was the game's";
    EXPECT_EQ(mem().u32(kBarrierWord), 0xCAFEF00Du);
    std::vector<std::uint32_t> delivered;
    for (int i = 0; i < 3; ++i) {
        ctx_.r[reg::a0] = guest_sext32(s0::kGameLoopQueue);
        ctx_.r[reg::a1] = guest_sext32(0x80200000);
        if (velm_native_deferred_receive(rdram(), &ctx_)) {
            delivered.push_back(mem().u32(0x80200000));
        }
    }
    EXPECT_EQ(delivered, (std::vector<std::uint32_t>{0x80101111, 0x80102222}));
}

TEST_F(GameLoopHooks, TheResourceBarrierDoesNothingWithoutASession) {
    mem().set_u32(kBarrierWord, 0xCAFEF00D);
    velm_native_resource_barrier(rdram(), &ctx_);
    EXPECT_EQ(mem().u32(kBarrierWord), 0xCAFEF00Du);
    EXPECT_TRUE(native_deferred_messages_empty());
}

TEST_F(GameLoopHooks, ANativeFailureAtAHookEndsTheProgramWithItsMessageOnStandardErrorAndInTheLog) {
    const FatalLogFolder folder;
    const NativeFrameClaim claim = running_session_with_retired_bank();
    mem().set_u32(s0::kFramesInFlight, 0);
    script_receives({s0::frame_bank(claim.bank) + 0xC0});
    EXPECT_EXIT(velm_native_resource_barrier(rdram(), &ctx_), ::testing::ExitedWithCode(1),
                "Native session: Native completion without outstanding task\n");
    EXPECT_THAT(folder.log(), ::testing::HasSubstr("Native session: Native completion without outstanding task\n"));
}

TEST_F(GameLoopHooks, TheSourceUpdateTellsTheNativeSystemsInTheirOrder) {
    static std::vector<std::string>* order = nullptr;
    std::vector<std::string> seen;
    order = &seen;
    native_camera_source_tick.install([](std::uint8_t*) { order->push_back("camera"); });
    native_model_handoff_clock.install([](std::uint8_t*, std::int64_t) { order->push_back("models"); });
    native_minigame_source_update.install([](std::uint8_t*, std::int64_t) { order->push_back("minigame"); });
    native_cutscene_source_update.install([](std::uint8_t*, std::int64_t) { order->push_back("cutscene"); });
    native_texture_source_update.install([](std::uint8_t*, std::int64_t) { order->push_back("textures"); });

    ctx_.r[reg::s5] = s0::kDrawPass;
    velm_native_pass_end(rdram(), &ctx_);
    EXPECT_TRUE(seen.empty()) << "the drawing processes are no Source update";
    ctx_.r[reg::s5] = s0::kUpdatePass;
    velm_native_pass_end(rdram(), &ctx_);
    EXPECT_EQ(seen, (std::vector<std::string>{"camera"})) << "no program runs";

    begin();
    seen.clear();
    ctx_.r[reg::a0] = s0::kUpdatePass;
    velm_native_pass_begin(rdram(), &ctx_);
    velm_native_pass_end(rdram(), &ctx_);
    EXPECT_EQ(seen, (std::vector<std::string>{"camera", "camera", "models", "minigame", "cutscene", "textures"}));
    order = nullptr;
}

TEST_F(GameLoopHooks, AnItemCheatMakesTheCounterRead99) {
    const game::section00::velm_game_state state{mem()};
    state.item_count(3) = 7;
    state.item_count(6) = 7;
    std::array<bool, 8> cheats{};
    cheats[3] = true;  // the third item of the table: item 3
    native_cheats_set(cheats);
    EXPECT_TRUE(native_cheats_active());
    for (const std::int32_t item : {3, 6}) {
        ctx_.r[reg::a0] = item;
        velm_native_cheat_item_count_store(rdram(), &ctx_);
    }
    EXPECT_EQ(mem().u8(0x801B3703), 99);
    EXPECT_EQ(state.item_count(6), 7) << "an item outside the table is never touched";
    ctx_.r[reg::a0] = 3;
    ctx_.r[reg::v0] = 12;
    velm_native_cheat_item_count_result(rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[reg::v0], 99u);
    native_cheats_set({});
}

TEST_F(GameLoopHooks, TheHealthRefillHoldsTheCurrentCharacterAtItsMaximum) {
    // The current character's byte, its maximum in the common overlay's character table and its
    // party pair, at the game's addresses.
    constexpr std::uint32_t kCurrentCharacter = 0x801B374A;
    const auto maximum_at = [](std::uint32_t c) { return 0x801B8388 + 28 * c; };
    const auto pair_at = [](std::uint32_t c) { return 0x801B361B + 2 * c; };
    struct Case {
        std::uint8_t character;
        std::uint8_t maximum;
        std::uint8_t refilled;  // the health after the refill, from 3
    };
    const Case cases[] = {
        {2, 12, 12},  {5, 127, 127}, {0, 1, 1}, {4, 0, 3},  // no maximum: not refilled
        {1, 0x80, 3},                                       // above 127
        {6, 12, 3},                                         // no character of the party
    };
    std::array<bool, 8> cheats{};
    cheats[0] = true;
    native_cheats_set(cheats);
    for (const Case& c : cases) {
        mem().set_u8(kCurrentCharacter, c.character);
        for (std::uint32_t other = 0; other < 7; ++other) {
            mem().set_u8(maximum_at(other), other == c.character ? c.maximum : 50);
            mem().set_u8(pair_at(other) + 1, 3);
        }
        velm_native_apply_cheats(rdram());
        for (std::uint32_t other = 0; other < 7; ++other) {
            EXPECT_EQ(mem().u8(pair_at(other) + 1), other == c.character ? c.refilled : 3)
                << "character " << int{c.character} << ", pair of " << other;
        }

        ctx_.r[reg::v1] = guest_sext32(pair_at(c.character));
        ctx_.r[reg::v0] = 2;
        velm_native_cheat_health_result(rdram(), &ctx_);
        EXPECT_EQ(ctx_.r[reg::v0], c.refilled == 3 ? 2u : c.refilled) << "character " << int{c.character};
        ctx_.r[reg::v1] = guest_sext32(pair_at(c.character ^ 1));
        ctx_.r[reg::v0] = 2;
        velm_native_cheat_health_result(rdram(), &ctx_);
        EXPECT_EQ(ctx_.r[reg::v0], 2u) << "another character's pair";
    }
    native_cheats_set({});
    mem().set_u8(kCurrentCharacter, 2);
    mem().set_u8(maximum_at(2), 12);
    velm_native_apply_cheats(rdram());
    EXPECT_EQ(mem().u8(pair_at(2) + 1), 3) << "off";
}

TEST_F(GameLoopHooks, AResetRequestFiresOnceAndStopsTheFrameClock) {
    static int resets = 0;
    resets = 0;
    native_runtime_request_reset.install([](std::uint8_t*) { ++resets; });
    velm::native_session::install_reset_request_hooks();
    begin();
    native_request_game_reset();
    velm_native_perform_requested_reset(rdram());
    velm_native_perform_requested_reset(rdram());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(native_scheduler().is_active());
}

}  // namespace
