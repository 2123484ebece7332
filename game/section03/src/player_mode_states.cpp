// Flight, float and the floor-driven states. The flight stand and climb alternate with A and hand
// the wing cycle's phase on; the spin, push and carried floors hold the player while the floor's
// contact code stays theirs; the float hovers until B or a guard ends it, with its loop sound.
#include "game/section03/player_mode_states.h"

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
using osemu::kContButtonB;

namespace {

constexpr std::int32_t kFlightClimbAnimation = 9;
constexpr std::int32_t kFlightClimbState = 58;

constexpr PlayerEntry kSpin{60, 9, true, player_effect::kPlain};
constexpr PlayerEntry kPush{61, 5, true, player_effect::kPlain};
constexpr PlayerEntry kCarried{62, 9, true, player_effect::kPlain};
constexpr PlayerEntry kFloat{player_state::kFloat, 35, false, player_effect::kPlain};

constexpr std::int32_t kSpinFloor = 245;
constexpr std::int32_t kPushFloor = 244;
constexpr std::int32_t kCarriedFloor = 246;

constexpr std::uint32_t kAllButAirborne = 0xFE;

constexpr std::int32_t kWingSoundChance = 30;
constexpr std::uint32_t kWingSound = 250;
constexpr std::uint32_t kWingSoundParameter = 0;
constexpr std::uint32_t kFlightSpeedByButton = 0;
constexpr float kFloorTurnStep = 30.0f;
constexpr float kFloorSpeed = 50.0f;
constexpr float kPushEndHop = 30.0f;
constexpr std::int32_t kDegreesPerDirection = 45;
constexpr std::uint32_t kFloatSoundSlot = 2;
constexpr std::uint32_t kFloatSound = 285;
constexpr std::uint32_t kFloatSoundVolume = 64;

// Flying continues the other flight animation's cycle at the same phase.
void enter_flight(std::uint8_t* rdram, guest_context* ctx, std::int32_t state, std::int32_t animation,
                  std::int32_t partner) {
    const PlayerStateSteps s{rdram, ctx};
    const float phase = s.params().animation == partner ? s.cycle_phase() : kNoPhase;
    s.set_state(state);
    s.set_animation(animation);
    s.start_effect(player_effect::kPlain);
    if (phase != kNoPhase) {
        s.continue_cycle(phase);
    }
    s.clear_airborne();
}

void flight_control(std::uint8_t* rdram, guest_context* ctx, bool climbing) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kFlight) || s.item_use_started()) {
        return;
    }
    const bool a_held = s.held(osemu::kContButtonA);
    if (a_held && !climbing) {
        GuestCall{rdram, ctx}.call(velm_player_enter_flight_climb);
    } else if (!a_held && climbing) {
        GuestCall{rdram, ctx}.call(velm_player_enter_flight_stand);
    }
}

// The floors' entries clear the airborne bit through a value site: the hook may answer the byte.
void enter_floor_state(std::uint8_t* rdram, guest_context* ctx, const PlayerEntry& entry, std::uint32_t site) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(entry);
    if (entry.state == kPush.state) {
        s.work().state_counter = 0;
    }
    const std::uint32_t grounded = s.params().air_flags & kAllButAirborne;
    s.params().air_flags = static_cast<std::uint8_t>(s.preview_value(site, grounded));
}

std::int32_t floor_code(const PlayerStateSteps& s) { return s.mem().s32(velm_player_globals::kContactCode); }

// The floor turns the player by a step each tick unless the preview answered the slice's angle.
void floor_turn(const PlayerStateSteps& s, guest_context* ctx, std::uint32_t site) {
    const velm_object_record player = s.object();
    if (!s.preview_skips(site)) {
        s.angle_add(player.rotation_y, kFloorTurnStep);
    }
    player.rotation_y = guest_fpr_s(ctx, 0);
}

}  // namespace

void velm_player_enter_flight_stand(std::uint8_t* rdram, guest_context* ctx) {
    enter_flight(rdram, ctx, player_state::kFlightStand, kFlightStandAnimation, kFlightClimbAnimation);
}

void velm_player_flight_stand_control(std::uint8_t* rdram, guest_context* ctx) { flight_control(rdram, ctx, false); }

// Flight steering sets pitch and roll itself: the model is not levelled.
void velm_player_flight_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (velm_native_slice_ends_source_tick() &&
        GuestCall{rdram, ctx}.arg(kWingSoundChance).call(velm_random_below).v0() == 0) {
        s.play_sound(0, kWingSound, kWingSoundParameter);
    }
    GuestCall{rdram, ctx}.arg(kFlightSpeedByButton).call(velm_player_flight_speed);
    GuestCall{rdram, ctx}.call(velm_player_flight_steer);
}

void velm_player_enter_flight_climb(std::uint8_t* rdram, guest_context* ctx) {
    enter_flight(rdram, ctx, kFlightClimbState, kFlightClimbAnimation, kFlightStandAnimation);
}

void velm_player_flight_climb_control(std::uint8_t* rdram, guest_context* ctx) { flight_control(rdram, ctx, true); }

void velm_player_enter_spin(std::uint8_t* rdram, guest_context* ctx) {
    enter_floor_state(rdram, ctx, kSpin, site::kPlayerSpinEntrySite);
}

void velm_player_spin_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround) || s.preview_skips(site::kPlayerSpinEndSite)) {
        return;
    }
    if (floor_code(s) != kSpinFloor) {
        GuestCall{rdram, ctx}.call(velm_player_enter_fall);
        s.work().velocity_y = 0.0f;
    }
}

// The stick steers the spinning player.
void velm_player_spin_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    GuestCall{rdram, ctx}.call(velm_player_turn_to_stick);
    floor_turn(s, ctx, site::kPlayerSpinTurnSite);
    s.speed_approach(s.params().stick_level);
    s.level_model();
}

void velm_player_enter_push(std::uint8_t* rdram, guest_context* ctx) {
    enter_floor_state(rdram, ctx, kPush, site::kPlayerPushEntrySite);
}

void velm_player_push_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround) || s.preview_skips(site::kPlayerPushEndSite)) {
        return;
    }
    const velm_player_work_block work = s.work();
    if (s.airborne() && (s.touching() || work.velocity_y < 0.0f)) {
        GuestCall{rdram, ctx}.call(velm_player_enter_fall);
        if (work.velocity_y > 0.0f) {
            work.velocity_y = 0.0f;
        }
    }
}

// The floor pushes at a fixed speed along the heading the event test set; leaving it gives one hop,
// even when the floor comes back in the same state.
void velm_player_push_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    const velm_player_work_block work = s.work();
    if (work.state_counter == 0 && floor_code(s) != kPushFloor) {
        work.state_counter = 1;
        work.velocity_y = kPushEndHop;
        s.set_airborne();
    }
    work.speed = kFloorSpeed;
    s.level_model();
}

void velm_player_enter_carried(std::uint8_t* rdram, guest_context* ctx) {
    enter_floor_state(rdram, ctx, kCarried, site::kPlayerCarriedEntrySite);
}

void velm_player_carried_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround) || s.preview_skips(site::kPlayerCarriedEndSite)) {
        return;
    }
    if (floor_code(s) != kCarriedFloor) {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}

// The floor's direction number sets the heading every tick; the stick does not steer.
void velm_player_carried_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    floor_turn(s, ctx, site::kPlayerCarriedTurnSite);
    const std::int32_t direction = s.mem().s32(velm_player_globals::kGroundParam);
    s.work().heading = static_cast<float>(kDegreesPerDirection * direction);
    s.work().speed = kFloorSpeed;
    s.level_model();
}

void velm_player_enter_float(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.enter(kFloat);
    s.clear_airborne();
    s.play_sound(kFloatSoundSlot, kFloatSound, 0);
    s.set_sound_param(kFloatSoundSlot, kFloatSoundVolume);
}

void velm_player_float_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        s.stop_sound(kFloatSoundSlot);
        return;
    }
    if (s.pressed(osemu::kContButtonB)) {
        s.params().float_mode = 0;
        GuestCall{rdram, ctx}.call(velm_player_enter_fall);
        s.stop_sound(kFloatSoundSlot);
    }
}

void velm_player_float_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.preview_skips(site::kPlayerFloatMotionSkipSite)) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_player_float_steer);
    s.level_model();
}
