// A press reaches the player's steps once and in the game's order: the player's update, then the
// message window's, which closes its message on A. The pads are read at every retrace by the
// game's own accumulation, whose input samples the preview hands its slices; the game's tick
// comes every third retrace. When the game's tick comes late (a stalled machine, or the game held
// on its frame while the presentation goes on), the press it latches must still reach the player's
// steps before the message window takes it, so that the player freed by the close does not act on
// it again in its next step.
#include "world_on_one_clock.h"

#include "game/section00/controller_tables.h"
#include "native/model_simulation.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <string>

namespace preview_test {
namespace press_after_late_tick_test {

constexpr std::uint16_t kButtonA = osemu::kContButtonA;
constexpr std::int32_t kStanding = 1;
constexpr std::int32_t kJumping = 8;
constexpr std::int32_t kFrozen = s3::player_state::kFrozen;

// Where the game's retraces stop for a while before the press, and what the player does then.
struct LateTick {
    const char* name;
    std::int64_t stop_ms;
    bool message_open;
};

class PressAfterLateTick : public WorldOnOneClock, public ::testing::WithParamInterface<LateTick> {
protected:
    PressAfterLateTick() {
        velm::native_model::install_model_simulation_hooks();
        driver.player = [this](std::uint8_t* rdram, guest_context* c) { player_update(rdram, c); };
        const GuestMemory mem = ram.mem();
        mem.set_u8(s0::kPadPresentMask, 0x01);
        pad().error = 0;
    }

    osemu::velm_os_cont_pad pad() const { return osemu::velm_os_cont_pad{ram.mem(), s0::kPadRawRecords}; }
    std::int32_t player_state() const { return ram.mem().s32(pool_record(1) + 0x94); }
    void set_player_state(std::int32_t state) const { ram.mem().set_s32(pool_record(1) + 0x94, state); }

    // The player's update as the game's world update calls it, and as the slices run it: the entry
    // gives it up to the slices while they drive it; a frozen player ignores A, a free one jumps.
    void player_update(std::uint8_t* rdram, guest_context* c) {
        if (SyntheticWorld::handled(rdram, c, s3::site::kPlayerUpdateEntrySite)) {
            return;
        }
        if ((GuestMemory{rdram}.u16(s0::kPadNewlyPressed) & kButtonA) == 0) {
            return;
        }
        ++presses_seen;
        if (player_state() != kFrozen) {
            set_player_state(kJumping);
            ++jumps;
        }
    }

    // The message window's update, after the player's in the tick: A closes the message and frees
    // the player.
    void message_update() {
        if (message_open && (ram.mem().u16(s0::kPadNewlyPressed) & kButtonA) != 0) {
            message_open = false;
            set_player_state(kStanding);
            ++closes;
        }
    }

    // A retrace at `now`: a frame presented, then the game's pad update, and every third retrace
    // the game's tick with the pads latched.
    void retrace(std::int64_t now) {
        present(now);
        GuestCall{ram.rdram(), &ctx}.call(::velm_pad_accumulate);
        if (++retraces % 3 != 0) {
            return;
        }
        GuestCall{ram.rdram(), &ctx}.call(::velm_pad_edges);
        GuestCall{ram.rdram(), &ctx}.call(::velm_pad_latch);
        SyntheticWorld::site(ram.rdram(), &ctx, s3::site::kMainUpdatePreview);
        GuestCall{ram.rdram(), &ctx}.arg(1u).call_at(s3::fn::velm_player_update);
        message_update();
    }

    static constexpr std::int64_t kRetrace = kSecond / 60;

    std::int64_t retraces = 0;
    bool message_open = false;
    int presses_seen = 0;
    int jumps = 0;
    int closes = 0;
};

TEST_P(PressAfterLateTick, ThePressReachesThePlayersStepsOnceBeforeTheMessageWindowTakesIt) {
    const LateTick run = GetParam();
    begin(3, kStart);
    std::int64_t now = kStart;
    const auto retraces_for = [&](int count) {
        for (int i = 0; i < count; ++i) {
            now += kRetrace;
            retrace(now);
        }
    };
    retraces_for(12);
    message_open = run.message_open;
    set_player_state(run.message_open ? kFrozen : kStanding);
    // The game's retraces stop right after its tick while the presentation goes on at 120 frames a
    // second; the player presses A meanwhile, and the pad's first read after the stop has it.
    const std::int64_t stop_end = now + run.stop_ms * 1'000'000;
    while (now + kSecond / 120 < stop_end) {
        now += kSecond / 120;
        present(now);
    }
    now = stop_end;
    pad().buttons = kButtonA;
    retraces_for(6);
    pad().buttons = 0;
    retraces_for(12);

    ASSERT_TRUE(present(now + 1)) << "the preview ran all along";
    EXPECT_EQ(presses_seen, 1) << "the player's steps are handed the press once";
    if (run.message_open) {
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(jumps, 0) << "the player freed by the close acted on the press that closed the message";
        EXPECT_EQ(player_state(), kStanding);
    } else {
        EXPECT_EQ(jumps, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, PressAfterLateTick,
                         ::testing::Values(LateTick{"NoStopMessageOpen", 0, true},
                                           LateTick{"TickFortyMillisecondsLateMessageOpen", 40, true},
                                           LateTick{"GameHeldTwoSecondsMessageOpen", 2000, true},
                                           LateTick{"GameHeldTwoSecondsPlayerFree", 2000, false}),
                         [](const ::testing::TestParamInfo<LateTick>& info) { return std::string{info.param.name}; });

}  // namespace press_after_late_tick_test
}  // namespace preview_test
