// The steps the player's action states share. They call the player's other jobs and section 0's
// part and sound API directly.
#include "game/section03/player_state_steps.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/functions.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <bit>

namespace game::section03 {

namespace {
constexpr std::uint32_t kSection = 3;
constexpr std::uint32_t kSlot0 = 0;
constexpr std::uint32_t kFullParameter = 1;
constexpr std::uint32_t kFullSlotParameter = 255;
constexpr std::uint32_t kFootstepSlot = 0;
constexpr float kNoTakeoff = -1.0f;
constexpr float kHalfTurn = 180.0f;
}  // namespace

PlayerStateSteps::PlayerStateSteps(std::uint8_t* rdram, guest_context* ctx) : rdram_(rdram), ctx_(ctx), mem_(rdram) {}

std::int8_t PlayerStateSteps::health() const {
    return game::section00::velm_party_pair{mem_, mem_.u32(velm_player_globals::kPartyPair)}.health;
}

std::int32_t PlayerStateSteps::current_character() const { return section00::velm_game_state{mem_}.current_character; }

std::int32_t PlayerStateSteps::current_item() const { return section00::velm_game_state{mem_}.current_item; }

void PlayerStateSteps::enter(const PlayerEntry& entry) const {
    set_state(entry.state);
    set_animation(entry.animation);
    if (entry.held) {
        hold_animation();
    }
    start_effect(entry.effect);
}

void PlayerStateSteps::set_animation(std::int32_t animation) const {
    GuestCall{rdram_, ctx_}.arg(animation).call(velm_player_set_animation);
}

void PlayerStateSteps::hold_animation() const {
    GuestCall{rdram_, ctx_}.arg(object().address()).arg(kSlot0).arg(kPartFlagSet).call(velm_object_part_set_anim_hold);
}

void PlayerStateSteps::start_effect(std::uint32_t script) const {
    GuestCall{rdram_, ctx_}.arg(script).call(velm_player_start_effect);
}

void PlayerStateSteps::play_voice(std::uint32_t voice) const {
    GuestCall{rdram_, ctx_}.arg(voice).call(velm_player_play_voice);
}

void PlayerStateSteps::play_full_sound(std::uint32_t effect) const {
    play_sound(kFootstepSlot, effect, kFullParameter);
    set_sound_param(kFootstepSlot, kFullSlotParameter);
}

void PlayerStateSteps::play_sound(std::uint32_t slot, std::uint32_t effect, std::uint32_t parameter) const {
    GuestCall{rdram_, ctx_}.arg(object().address()).arg(slot).arg(effect).arg(parameter).call(velm_object_play_sound);
}

void PlayerStateSteps::set_sound_param(std::uint32_t slot, std::uint32_t value) const {
    GuestCall{rdram_, ctx_}.arg(object().address()).arg(slot).arg(value).call(velm_object_sound_set_param);
}

void PlayerStateSteps::stop_sound(std::uint32_t slot) const {
    GuestCall{rdram_, ctx_}.arg(object().address()).arg(slot).call(velm_object_stop_sound);
}

void PlayerStateSteps::rumble(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    GuestCall{rdram_, ctx_}.arg(a).arg(b).arg(c).call(velm_rumble_pattern);
}

float PlayerStateSteps::animation_time() const {
    return GuestCall{rdram_, ctx_}.arg(object().address()).arg(kSlot0).call(velm_object_part_get_anim_time).f0();
}

float PlayerStateSteps::animation_length() const {
    return GuestCall{rdram_, ctx_}.arg(object().address()).arg(kSlot0).call(velm_object_part_get_anim_length).f0();
}

void PlayerStateSteps::set_animation_time(float time) const {
    GuestCall{rdram_, ctx_}
        .arg(object().address())
        .arg(kSlot0)
        .arg_float_bits(time)
        .call(velm_object_part_set_anim_time);
}

bool PlayerStateSteps::animation_paused() const {
    return GuestCall{rdram_, ctx_}.arg(object().address()).arg(kSlot0).call(velm_object_part_anim_paused).v0() != 0;
}

void PlayerStateSteps::set_animation_paused(std::uint32_t mode) const {
    GuestCall{rdram_, ctx_}.arg(object().address()).arg(kSlot0).arg(mode).call(velm_object_part_set_anim_paused);
}

float PlayerStateSteps::cycle_phase() const { return animation_time() / animation_length(); }

void PlayerStateSteps::continue_cycle(float phase) const {
    const std::uint32_t frame = guest_trunc_unsigned(phase * animation_length()) & ~1u;
    set_animation_time(static_cast<float>(frame));
}

// The native frame interpolation samples the model right after the game read its ended flag.
bool PlayerStateSteps::animation_ended() const {
    const std::uint32_t model = object().part_handle(kPlayerPartMain);
    const std::uint32_t ended =
        GuestCall{rdram_, ctx_}.arg(object().address()).arg(kSlot0).call(velm_object_part_anim_ended).v0();
    NativeHookSite site{ctx_};
    site.a0 = model;
    site.v0 = ended;
    velm_native_sample_model_animation(rdram_, ctx_);
    return site.v0 != 0;
}

// Inside a slice, or for a model the native simulation samples, the time steps by fractions of a
// tick and never equals the frame exactly: the native test asks whether the slice passed it.
bool PlayerStateSteps::frame_reached(float frame, std::uint32_t site, FrameTest form) const {
    const float time = animation_time();
    const std::uint32_t model = object().part_handle(kPlayerPartMain);
    if (!velm_native_in_continuous_slice() && !velm_native_model_has_native_frame(rdram_, model)) {
        return time == frame;
    }
    const std::uint64_t site_id = static_cast<std::uint64_t>(kSection) << 32 | site;
    switch (form) {
        case FrameTest::kStandard:
            return velm_native_animation_frame_reached(rdram_, model, time, frame, site_id);
        case FrameTest::kAlternate:
            return velm_native_animation_frame_reached_alt(rdram_, model, time, frame, site_id);
        case FrameTest::kPreviewExcluded:
            return !velm_native_preview_in_player_update() &&
                   velm_native_animation_frame_reached(rdram_, model, time, frame, site_id);
        case FrameTest::kReplayAware:
            if (velm_native_preview_in_player_update()) {
                return false;
            }
            if (velm_native_in_preview_action_replay()) {
                return time == frame;
            }
            return velm_native_animation_frame_reached(rdram_, model, time, frame, site_id);
    }
    return false;
}

bool PlayerStateSteps::airborne() const { return (params().air_flags & velm_player_params::kAirborneBit) != 0; }

void PlayerStateSteps::set_airborne() const {
    params().air_flags = static_cast<std::uint8_t>(params().air_flags | velm_player_params::kAirborneBit);
}

void PlayerStateSteps::clear_airborne() const {
    params().air_flags = static_cast<std::uint8_t>(params().air_flags & ~velm_player_params::kAirborneBit);
}

bool PlayerStateSteps::on_ground() const {
    return (mem_.u32(velm_player_globals::kProbeFlags) & velm_player_globals::kProbeGround) != 0;
}

bool PlayerStateSteps::touching() const {
    constexpr std::uint32_t kAnyContact = velm_player_globals::kProbeGround | velm_player_globals::kProbeHead;
    return (mem_.u32(velm_player_globals::kProbeFlags) & kAnyContact) != 0;
}

std::uint32_t PlayerStateSteps::probe_flags_at(std::uint32_t site) const {
    return preview_value(site, mem_.u32(velm_player_globals::kProbeFlags));
}

bool PlayerStateSteps::pressed(std::uint16_t buttons) const {
    return (mem_.u16(velm_player_globals::kButtonsPressed) & buttons) != 0;
}

bool PlayerStateSteps::held(std::uint16_t buttons) const {
    return (mem_.u16(velm_player_globals::kButtonsHeld) & buttons) != 0;
}

bool PlayerStateSteps::contact_guard_switched(std::uint32_t argument) const {
    return GuestCall{rdram_, ctx_}.arg(argument).call(velm_player_contact_guard).v0() != 0;
}

bool PlayerStateSteps::guards_switched(PlayerGuards guards) const {
    if (guards == PlayerGuards::kHit) {
        return contact_guard_switched(1);
    }
    if (contact_guard_switched(0)) {
        return true;
    }
    const guest_func mode_test =
        guards == PlayerGuards::kFlight ? velm_player_flight_leave_guard : velm_player_flight_enter_guard;
    if (GuestCall{rdram_, ctx_}.call(mode_test).v0() != 0) {
        return true;
    }
    return GuestCall{rdram_, ctx_}.call(velm_s3_core_801C2E94).v0() != 0;
}

bool PlayerStateSteps::item_use_started() const { return GuestCall{rdram_, ctx_}.call(velm_player_item_use).v0() != 0; }

std::int32_t PlayerStateSteps::preview(std::uint32_t site) const {
    return velm_native_preview_hook(rdram_, ctx_, site);
}

std::uint32_t PlayerStateSteps::preview_value(std::uint32_t site, std::uint32_t value) const {
    NativeHookSite registers{ctx_};
    registers.v0 = value;
    velm_native_preview_hook(rdram_, ctx_, site);
    return registers.v0;
}

float PlayerStateSteps::angle_add(float angle, float delta) const {
    return GuestCall{rdram_, ctx_}.f12(angle).f14(delta).call(velm_angle_add_wrap360).f0();
}

void PlayerStateSteps::speed_approach(std::uint32_t level) const {
    GuestCall{rdram_, ctx_}.arg(level).call(velm_player_speed_approach);
}

void PlayerStateSteps::air_steer() const { GuestCall{rdram_, ctx_}.call(velm_player_air_steer); }

void PlayerStateSteps::level_model() const {
    object().rotation_x = 0.0f;
    object().rotation_z = 0.0f;
}

void PlayerStateSteps::fall_with_speed_fix() const {
    GuestCall{rdram_, ctx_}.call(velm_player_enter_fall);
    fix_speed();
}

void PlayerStateSteps::fix_speed() const {
    const velm_player_work_block w = work();
    if (w.speed < 0.0f) {
        w.speed = -w.speed;
        w.heading = angle_add(w.heading, kHalfTurn);
    }
    params().takeoff_speed = w.speed;
}

void PlayerStateSteps::fall_keeping_speed() const {
    GuestCall{rdram_, ctx_}.call(velm_player_enter_fall);
    params().takeoff_speed = work().speed;
}

void PlayerStateSteps::set_jump_takeoff_speed() const {
    params().takeoff_speed = params().slippery != 0 ? kNoTakeoff : static_cast<float>(work().speed);
}

}  // namespace game::section03
