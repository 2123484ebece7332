// Jump, fall, landing and the slope slides. The jump takes off in its motion routine at the first
// frame of its animation, not in its entry; during a slide the heading points uphill, so sliding
// down is a negative ground speed, which every fall out of a slide turns round.
#include "game/section03/player_air_states.h"

#include "game/section00/random_angles.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_state_steps.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
using osemu::kContButtonA;
using velm_player_globals::kProbeGround;

namespace {

constexpr PlayerEntry kJump{player_state::kJump, 5, true, player_effect::kPlain};
constexpr PlayerEntry kFall{player_state::kFall, 6, true, player_effect::kPlain};
constexpr PlayerEntry kLand{player_state::kLand, 7, true, player_effect::kPlain};
constexpr PlayerEntry kSlideBackwardStart{11, 11, true, player_effect::kPlain};
constexpr PlayerEntry kSlideBackwardEntry{12, 12, false, player_effect::kPlain};
constexpr PlayerEntry kSlideBackwardEnd{13, 13, true, player_effect::kPlain};
constexpr PlayerEntry kSlideForwardStart{14, 14, true, player_effect::kPlain};
constexpr PlayerEntry kSlideForwardEntry{15, 15, false, player_effect::kPlain};
constexpr PlayerEntry kSlideForwardEnd{16, 16, true, player_effect::kPlain};

constexpr std::uint32_t kSlideSound = 206;
constexpr std::int32_t kJumpVoices = 2;

float scaled(GuestMemory mem, float value, std::uint32_t factor) {
    return static_cast<float>(static_cast<double>(value) * mem.f64(factor));
}

void enter_free_state(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
}

// The start and end steps of a slide: the animation's end goes on, losing the ground falls.
void slide_step_control(std::uint8_t* rdram, guest_context* ctx, guest_func next) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if (!s.on_ground()) {
        s.fall_with_speed_fix();
        return;
    }
    if (s.animation_ended()) {
        GuestCall{rdram, ctx}.call(next);
    }
}

bool slide_over(std::uint8_t* rdram, guest_context* ctx, guest_func test) {
    return velm_native_slice_starts_source_tick() && GuestCall{rdram, ctx}.call(test).v0() != 0;
}

}  // namespace

void velm_player_enter_jump(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kJump);
    s.clear_airborne();
    const std::uint32_t voice = GuestCall{rdram, ctx}.arg(kJumpVoices).call(velm_random_below).v0();
    s.play_voice(player_voice::kJump + voice);
}

void velm_player_jump_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    const velm_player_work_block work = s.work();
    if (s.airborne() && (s.touching() || work.velocity_y < 0.0f)) {
        GuestCall{rdram, ctx}.call(velm_player_enter_fall);
        if (work.velocity_y > 0.0f) {
            work.velocity_y = 0.0f;
        }
        return;
    }
    s.item_use_started();
}

void velm_player_jump_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.frame_reached(0.0f, site::kPlayerTakeOffFrameSite)) {
        float speed = s.character().jump_speed;
        if (s.params().high_jump != 0) {
            speed = scaled(s.mem(), speed, kHighJumpFactor);
        }
        s.work().velocity_y = speed;
        s.set_airborne();
    }
    s.air_steer();
    s.level_model();
}

void velm_player_enter_fall(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kFall);
    s.set_airborne();
}

void velm_player_fall_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if ((s.probe_flags_at(site::kPlayerFallLandingSite) & kProbeGround) != 0) {
        GuestCall{rdram, ctx}.call(velm_player_enter_land);
        return;
    }
    s.item_use_started();
}

void velm_player_air_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.air_steer();
    s.level_model();
}

void velm_player_enter_land(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kLand);
    s.clear_airborne();
    s.play_full_sound(kLandingSound);
}

void velm_player_land_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if (!s.on_ground()) {
        s.fall_keeping_speed();
        return;
    }
    if (GuestCall{rdram, ctx}.call(velm_player_slide_enter).v0() != 0) {
        return;
    }
    if (s.pressed(osemu::kContButtonA)) {
        GuestCall{rdram, ctx}.call(velm_player_enter_jump);
        s.set_jump_takeoff_speed();
    } else if (s.animation_ended()) {
        enter_free_state(rdram, ctx);
    }
}

// The landing neither steers nor approaches a speed: it scales the speed once, at its first frame.
void velm_player_land_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    const velm_player_work_block work = s.work();
    if (s.params().slippery != 0) {
        if (s.frame_reached(0.0f, site::kPlayerSlideLandingFrameSite)) {
            work.speed = scaled(s.mem(), work.speed, kSlideLandingFactor);
        }
    } else if (s.frame_reached(0.0f, site::kPlayerLandingFrameSite)) {
        const bool backwards = GuestCall{rdram, ctx}.call(velm_player_stick_direction_class).s_v0() == kStickBackwards;
        work.speed = scaled(s.mem(), work.speed, backwards ? kBackwardLandingFactor : kLandingFactor);
    }
    s.level_model();
}

void velm_player_enter_slide_backward_start(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kSlideBackwardStart);
    s.clear_airborne();
}

void velm_player_slide_backward_start_control(std::uint8_t* rdram, guest_context* ctx) {
    slide_step_control(rdram, ctx, velm_player_enter_slide_backward);
}

void velm_player_slide_start_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_slope_drift);
    PlayerStateSteps{rdram, ctx}.level_model();
}

void velm_player_enter_slide_backward(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kSlideBackwardEntry);
    s.clear_airborne();
    s.play_full_sound(kSlideSound);
}

void velm_player_slide_backward_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if (!s.on_ground()) {
        s.fall_with_speed_fix();
        return;
    }
    if (s.pressed(osemu::kContButtonA) && s.params().slippery == 0) {
        GuestCall{rdram, ctx}.call(velm_player_enter_jump);
        s.fix_speed();
        return;
    }
    if (slide_over(rdram, ctx, velm_player_grip_forward)) {
        GuestCall{rdram, ctx}.call(velm_player_enter_slide_backward_end);
        s.work().speed = 0.0f;
    }
}

// The slope turns the heading and tilts the model itself, so the model is not levelled.
void velm_player_slide_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_slope_drift);
    GuestCall{rdram, ctx}.call(velm_player_slide_turn);
    PlayerStateSteps{rdram, ctx}.speed_approach(kRestingSpeedLevel);
}

void velm_player_enter_slide_backward_end(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kSlideBackwardEnd);
    s.clear_airborne();
}

void velm_player_slide_end_control(std::uint8_t* rdram, guest_context* ctx) {
    slide_step_control(rdram, ctx, velm_player_enter_free_state);
}

void velm_player_enter_slide_forward_start(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kSlideForwardStart);
    s.clear_airborne();
}

void velm_player_slide_forward_start_control(std::uint8_t* rdram, guest_context* ctx) {
    slide_step_control(rdram, ctx, velm_player_enter_slide_forward);
}

void velm_player_enter_slide_forward(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kSlideForwardEntry);
    s.clear_airborne();
    s.play_full_sound(kSlideSound);
}

void velm_player_slide_forward_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if (!s.on_ground()) {
        s.fall_with_speed_fix();
        return;
    }
    if (slide_over(rdram, ctx, velm_player_not_slippery)) {
        GuestCall{rdram, ctx}.call(velm_player_enter_slide_forward_end);
        s.fix_speed();
    }
}

void velm_player_enter_slide_forward_end(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kSlideForwardEnd);
    s.clear_airborne();
}
