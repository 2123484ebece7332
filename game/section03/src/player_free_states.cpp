// The free ground states, the idle states after long standing, the held states and the shared
// motion routines. The free-state entry is where every other state returns: it picks the state and
// the walking animation from the stick level and hands the walking cycle's phase on.
#include "game/section03/player_free_states.h"

#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_state_steps.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
using osemu::kContButtonA;
using osemu::kContButtonB;

namespace {

constexpr std::int32_t kStandingAnimation = 0;
constexpr std::int32_t kSlowWalkAnimation = 2;
constexpr std::int32_t kFirstLocomotionAnimation = 1;
constexpr std::int32_t kLastLocomotionAnimation = 4;
constexpr std::int32_t kFidgetAnimation = 32;
constexpr std::int32_t kTiredAnimation = 33;
constexpr std::int32_t kIdleFidgetState = 64;
constexpr std::int32_t kIdleTiredState = 65;
constexpr std::int16_t kIdleTicksBeforeFidget = 300;

// Speeds of the character record: the skid starts at the level-3 speed and leaves the level-1 one.
constexpr std::uint32_t kSkidExitSpeedLevel = 1;
constexpr std::uint32_t kSkidThresholdLevel = 3;
constexpr std::uint32_t kTopSpeedTicksForSkidSound = 21;
constexpr std::uint32_t kSkidSound = 205;
constexpr std::uint32_t kFootstepSound = 203;
constexpr std::uint32_t kFootstepSlot = 0;
constexpr std::uint32_t kFullParameter = 1;

constexpr std::int32_t kFirstCharacter = 0;
constexpr std::int32_t kSixthCharacter = 5;

// The fidget shows the held model at its show frame; the first and sixth characters put it away
// again at a later frame, tested only while the show frame is not the one reached.
struct FidgetEvents {
    float show;
    std::uint32_t show_site;
    bool hides;
    float hide;
};
constexpr FidgetEvents kFirstCharacterFidget{48.0f, site::kPlayerFirstFidgetShowSite, true, 318.0f};
constexpr FidgetEvents kSixthCharacterFidget{111.0f, site::kPlayerSixthFidgetShowSite, true, 336.0f};
constexpr FidgetEvents kOtherFidget{0.0f, site::kPlayerFidgetShowSite, false, 0.0f};

bool is_locomotion(std::int32_t animation) {
    return animation >= kFirstLocomotionAnimation && animation <= kLastLocomotionAnimation;
}

float character_speed(const PlayerStateSteps& s, std::uint32_t level) {
    return static_cast<float>(s.character().level_speed[level]);
}

void apply_item_parts(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s, std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(s.object().address()).arg(item).call(velm_player_model_apply_parts);
}

// Back to the current item's look and to free play.
void put_held_model_away(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s) {
    GuestCall{rdram, ctx}.call(velm_player_held_model_remove);
    apply_item_parts(rdram, ctx, s, static_cast<std::uint32_t>(s.current_item()));
}

bool idle_input(const PlayerStateSteps& s) {
    return s.params().stick_level != 0 || s.pressed(osemu::kContButtonA | osemu::kContButtonB);
}

void footstep(const PlayerStateSteps& s) {
    const velm_player_params params = s.params();
    const std::int32_t state = s.object().state;
    if (params.footstep_countdown == 0) {
        s.play_full_sound(kFootstepSound);
        params.footstep_countdown = s.mem().u8(player_tables::kFootstepIntervals + static_cast<std::uint32_t>(state));
    }
    params.footstep_countdown = static_cast<std::uint8_t>(params.footstep_countdown - 1);
}

}  // namespace

void velm_player_enter_free_state(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    const velm_player_params params = s.params();
    const std::uint32_t level = params.stick_level;
    const std::int32_t state = s.mem().s8(player_tables::kFreeStates + level);
    if (s.object().state != state) {
        s.set_state(state);
    }
    std::int32_t animation = s.mem().s8(player_tables::kLocomotionAnimations + level);
    if (level == 0) {
        const bool still_moving = s.work().speed > character_speed(s, kRestingSpeedLevel);
        animation = still_moving ? kSlowWalkAnimation : kStandingAnimation;
    }
    const std::int32_t current = params.animation;
    float phase = kNoPhase;
    if (is_locomotion(current) && animation != current) {
        phase = s.cycle_phase();
    }
    if (animation != current) {
        s.set_animation(animation);
    }
    if (phase != kNoPhase) {
        s.continue_cycle(phase);
    }
    if (velm_native_slice_ends_source_tick()) {
        s.start_effect(player_effect::kPlain);
    }
    s.clear_airborne();
}

void velm_player_free_control(std::uint8_t* rdram, guest_context* ctx) {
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
        return;
    }
    if (s.item_use_started()) {
        return;
    }
    if (s.params().idle_counter < kIdleTicksBeforeFidget) {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
        return;
    }
    const std::int32_t maximum = s.character().maximum_health;
    if (s.health() < maximum / 2) {
        GuestCall{rdram, ctx}.call(velm_player_enter_idle_tired);
    } else {
        GuestCall{rdram, ctx}.call(velm_player_enter_idle_fidget);
    }
}

void velm_player_walk_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    GuestCall{rdram, ctx}.call(velm_player_slope_drift);
    GuestCall{rdram, ctx}.call(velm_player_turn_to_stick);
    const velm_player_work_block work = s.work();
    s.object().rotation_y = work.heading;
    const bool fast = work.speed >= character_speed(s, kSkidThresholdLevel);
    if (fast && GuestCall{rdram, ctx}.call(velm_player_stick_direction_class).s_v0() == kStickBackwards) {
        work.speed = character_speed(s, kSkidExitSpeedLevel);
        if (s.params().top_speed_ticks >= kTopSpeedTicksForSkidSound && velm_native_slice_ends_source_tick()) {
            s.play_sound(kFootstepSlot, kSkidSound, kFullParameter);
        }
    } else {
        s.speed_approach(s.params().stick_level);
    }
    s.level_model();
    if (s.object().state != player_state::kStanding && velm_native_slice_ends_source_tick()) {
        footstep(s);
    }
}

void velm_player_motion_stick_speed(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.speed_approach(s.params().stick_level);
    s.level_model();
}

void velm_player_hold_state_6(std::uint8_t* rdram, guest_context* ctx) {
    PlayerStateSteps{rdram, ctx}.set_state(player_state::kHeld6);
}

void velm_player_hold_state_7(std::uint8_t* rdram, guest_context* ctx) {
    PlayerStateSteps{rdram, ctx}.set_state(player_state::kHeld7);
}

void velm_player_level_motion(std::uint8_t* rdram, guest_context* ctx) { PlayerStateSteps{rdram, ctx}.level_model(); }

void velm_player_stop_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.work().speed = 0.0f;
    s.level_model();
}

void velm_player_brake_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.speed_approach(kRestingSpeedLevel);
    s.level_model();
}

void velm_player_enter_idle_fidget(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(kIdleFidgetState);
    s.set_animation(kFidgetAnimation);
    const bool first = s.current_character() == kFirstCharacter;
    s.start_effect(first ? player_effect::kFidgetFirstCharacter : player_effect::kFidget);
    apply_item_parts(rdram, ctx, s, 0);
    s.clear_airborne();
}

void velm_player_idle_fidget_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if (idle_input(s) || s.animation_ended()) {
        put_held_model_away(rdram, ctx, s);
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}

void velm_player_idle_fidget_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    const std::int32_t character = s.current_character();
    const FidgetEvents& events = character == kFirstCharacter   ? kFirstCharacterFidget
                                 : character == kSixthCharacter ? kSixthCharacterFidget
                                                                : kOtherFidget;
    if (s.frame_reached(events.show, events.show_site)) {
        GuestCall{rdram, ctx}.call(velm_player_held_model_attach);
        s.play_voice(player_voice::kFidget);
    } else if (events.hides && s.frame_reached(events.hide, site::kPlayerFidgetHideSite)) {
        GuestCall{rdram, ctx}.call(velm_player_held_model_remove);
        s.start_effect(player_effect::kPlain);
    }
    s.speed_approach(kRestingSpeedLevel);
    s.level_model();
}

void velm_player_enter_idle_tired(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(kIdleTiredState);
    s.set_animation(kTiredAnimation);
    s.start_effect(player_effect::kTired);
    s.clear_airborne();
}

void velm_player_idle_tired_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if (idle_input(s)) {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}

void velm_player_enter_held(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(player_state::kFrozen);
    s.set_animation(s.params().flight_mode != 0 ? kFlightStandAnimation : kStandingAnimation);
    s.start_effect(player_effect::kPlain);
    s.clear_airborne();
    put_held_model_away(rdram, ctx, s);
}
