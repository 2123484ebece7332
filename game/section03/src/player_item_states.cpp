// The item-use states. Each ground use has an air partner: leaving or reaching the ground switches
// to the partner state, whose entry continues the partner animation at the same time, so the swing
// goes on. The item's effect (`velm_player_probe_ahead`) happens at one frame of the animation.
#include "game/section03/player_item_states.h"

#include "game/section00/object_parts.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_state_steps.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
using osemu::kContButtonA;
using velm_player_globals::kProbeGround;

namespace {

constexpr std::int32_t kNoPartner = -1;
constexpr float kChainFrame = 18.0f;
constexpr std::uint32_t kFlightSpeedRise = 0;
constexpr std::int32_t kSwingSoundItem = 5;
constexpr std::uint32_t kSwingSound = 215;
constexpr std::int32_t kHeldShotItem = 13;

// An entry that may continue a partner animation at its time (and, for 28 and 29, its pause).
struct ItemUseEntry {
    PlayerEntry entry;
    std::int32_t partner;
    std::int32_t other_partner;
    bool keeps_pause;
    bool airborne;
};

constexpr ItemUseEntry kUse17{{17, 17, false, player_effect::kItemUse}, 17, 18, false, false};
constexpr ItemUseEntry kUse18{{18, 18, false, player_effect::kItemUse}, 17, 18, false, true};
constexpr ItemUseEntry kUse20{{20, 19, false, player_effect::kItemUse}, kNoPartner, kNoPartner, false, false};
constexpr ItemUseEntry kUse21{{21, 23, false, player_effect::kItemUse}, 23, 24, false, false};
constexpr ItemUseEntry kUse22{{22, 24, false, player_effect::kItemUse}, 23, 24, false, true};
constexpr ItemUseEntry kUse24{{24, 20, false, player_effect::kItemUse}, 21, 21, false, false};
constexpr ItemUseEntry kUse25{{25, 21, false, player_effect::kItemUse}, 20, 20, false, true};
constexpr ItemUseEntry kUse27{{27, 22, false, player_effect::kItemUse}, kNoPartner, kNoPartner, false, true};
constexpr ItemUseEntry kUse28{{28, 25, false, player_effect::kItemUse}, 26, 26, true, false};
constexpr ItemUseEntry kUse29{{29, 26, false, player_effect::kItemUse}, 25, 25, true, true};
constexpr ItemUseEntry kUse31{{31, 10, false, player_effect::kPlain}, kNoPartner, kNoPartner, false, false};

// Where the swing may chain into a new use: from frame 18 on (states 24, 25 and 27).
enum class Chain { kNo, kFromFrame18 };

void enter_item_use(std::uint8_t* rdram, guest_context* ctx, const ItemUseEntry& use) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(use.entry.state);
    const std::int32_t previous = s.params().animation;
    float time = 0.0f;
    bool paused = false;
    if (use.partner != kNoPartner) {
        time = s.animation_time();
        if (use.keeps_pause) {
            paused = s.animation_paused();
        }
    }
    s.set_animation(use.entry.animation);
    s.start_effect(use.entry.effect);
    if (use.partner != kNoPartner && (previous == use.partner || previous == use.other_partner)) {
        s.set_animation_time(time);
        if (use.keeps_pause) {
            s.set_animation_paused(paused ? kPartFlagSet : kPartFlagClear);
        }
    }
    if (use.airborne) {
        s.set_airborne();
    } else {
        s.clear_airborne();
    }
}

// The animation time as the routine finds it, read only where the swing may chain.
float chain_time(const PlayerStateSteps& s, Chain chain) {
    return chain == Chain::kFromFrame18 ? s.animation_time() : 0.0f;
}

bool chained(const PlayerStateSteps& s, Chain chain, float time_at_start) {
    return chain == Chain::kFromFrame18 && time_at_start >= kChainFrame && s.item_use_started();
}

void ground_use_control(std::uint8_t* rdram, guest_context* ctx, guest_func air_partner, Chain chain) {
    const PlayerStateSteps s{rdram, ctx};
    const float time_at_start = chain_time(s, chain);
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    const velm_player_work_block work = s.work();
    if (!s.on_ground()) {
        GuestCall{rdram, ctx}.call(air_partner);
        s.params().takeoff_speed = work.speed;
        return;
    }
    // A jump that keeps the swing: no jump state and no take-off animation.
    if (s.pressed(osemu::kContButtonA)) {
        GuestCall{rdram, ctx}.call(air_partner);
        s.params().takeoff_speed = work.speed;
        work.velocity_y = s.character().jump_speed;
        s.set_airborne();
        return;
    }
    if (chained(s, chain, time_at_start)) {
        return;
    }
    if (s.animation_ended()) {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}

void air_use_control(std::uint8_t* rdram, guest_context* ctx, guest_func ground_partner, Chain chain,
                     bool keeps_pause) {
    const PlayerStateSteps s{rdram, ctx};
    const float time_at_start = chain_time(s, chain);
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    const velm_player_work_block work = s.work();
    if (s.airborne() && work.velocity_y >= 0.0f && s.touching()) {
        work.velocity_y = 0.0f;
    }
    if (s.on_ground()) {
        if (s.animation_ended()) {
            GuestCall{rdram, ctx}.call(velm_player_enter_land);
            return;
        }
        const bool paused = keeps_pause && s.animation_paused();
        GuestCall{rdram, ctx}.call(ground_partner);
        if (paused) {
            s.set_animation_paused(kPartFlagSet);
        }
        return;
    }
    if (chained(s, chain, time_at_start)) {
        return;
    }
    if (s.animation_ended()) {
        s.fall_keeping_speed();
    }
}

void flight_use_control(std::uint8_t* rdram, guest_context* ctx, Chain chain) {
    const PlayerStateSteps s{rdram, ctx};
    const float time_at_start = chain_time(s, chain);
    if (s.guards_switched(PlayerGuards::kFlight)) {
        return;
    }
    if (chained(s, chain, time_at_start)) {
        return;
    }
    if (s.animation_ended()) {
        GuestCall{rdram, ctx}.call(velm_player_enter_flight_stand);
    }
}

void probe_ahead(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_player_probe_ahead); }

void ground_use_motion(std::uint8_t* rdram, guest_context* ctx, float frame, std::uint32_t site, FrameTest form) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.frame_reached(frame, site, form)) {
        probe_ahead(rdram, ctx);
    }
    s.speed_approach(kRestingSpeedLevel);
    s.level_model();
}

void flight_use_motion(std::uint8_t* rdram, guest_context* ctx, float frame, std::uint32_t site, FrameTest form,
                       std::uint32_t flight_speed_mode) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.frame_reached(frame, site, form)) {
        probe_ahead(rdram, ctx);
    }
    GuestCall{rdram, ctx}.arg(flight_speed_mode).call(velm_player_flight_speed);
    GuestCall{rdram, ctx}.call(velm_player_flight_steer);
}

// Item kind 13 holds its swing on frame 18, its hand node detached, until no player projectile is
// out any more.
void held_shot_step(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s) {
    if (!s.frame_reached(kChainFrame, site::kPlayerHeldShotFrameSite, FrameTest::kReplayAware)) {
        return;
    }
    const std::uint32_t hand = s.params().node(0);
    const std::uint32_t player = s.object().address();
    if (!s.animation_paused()) {
        probe_ahead(rdram, ctx);
        s.set_animation_paused(kPartFlagSet);
        GuestCall{rdram, ctx}.arg(player).arg(kPlayerPartMain).arg(hand).call(velm_object_part_detach_node);
        return;
    }
    if (GuestCall{rdram, ctx}.call(velm_player_projectile_lock_get).v0() == 0) {
        s.set_animation_paused(kPartFlagClear);
        GuestCall{rdram, ctx}
            .arg(player)
            .arg(kPlayerPartMain)
            .arg(1u)
            .arg(hand)
            .arg(0u)
            .call(velm_object_part_attach_node);
    }
}

}  // namespace

void velm_player_enter_item_use_17(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse17); }

void velm_player_item_use_17_control(std::uint8_t* rdram, guest_context* ctx) {
    ground_use_control(rdram, ctx, velm_player_enter_item_use_18, Chain::kNo);
}

void velm_player_item_use_17_motion(std::uint8_t* rdram, guest_context* ctx) {
    ground_use_motion(rdram, ctx, kChainFrame, site::kPlayerItemUse17FrameSite, FrameTest::kPreviewExcluded);
}

void velm_player_enter_item_use_18(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse18); }

void velm_player_item_use_18_control(std::uint8_t* rdram, guest_context* ctx) {
    air_use_control(rdram, ctx, velm_player_enter_item_use_17, Chain::kNo, false);
}

void velm_player_item_use_18_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_item_use_17_motion);
}

void velm_player_enter_item_use_20(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse20); }

void velm_player_item_use_20_control(std::uint8_t* rdram, guest_context* ctx) {
    flight_use_control(rdram, ctx, Chain::kNo);
}

void velm_player_item_use_20_motion(std::uint8_t* rdram, guest_context* ctx) {
    flight_use_motion(rdram, ctx, kChainFrame, site::kPlayerItemUse20FrameSite, FrameTest::kPreviewExcluded,
                      kFlightSpeedBrake);
}

void velm_player_enter_item_use_21(std::uint8_t* rdram, guest_context* ctx) {
    enter_item_use(rdram, ctx, kUse21);
    const PlayerStateSteps s{rdram, ctx};
    if (s.current_item() == kSwingSoundItem) {
        s.play_sound(0, kSwingSound, 1);
    }
}

void velm_player_item_use_21_control(std::uint8_t* rdram, guest_context* ctx) {
    ground_use_control(rdram, ctx, velm_player_enter_item_use_22, Chain::kNo);
}

void velm_player_item_use_21_motion(std::uint8_t* rdram, guest_context* ctx) {
    ground_use_motion(rdram, ctx, 15.0f, site::kPlayerItemUse21FrameSite, FrameTest::kPreviewExcluded);
}

void velm_player_enter_item_use_22(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse22); }

void velm_player_item_use_22_control(std::uint8_t* rdram, guest_context* ctx) {
    air_use_control(rdram, ctx, velm_player_enter_item_use_21, Chain::kNo, false);
}

void velm_player_item_use_22_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_item_use_21_motion);
}

void velm_player_enter_item_use_24(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse24); }

void velm_player_item_use_24_control(std::uint8_t* rdram, guest_context* ctx) {
    ground_use_control(rdram, ctx, velm_player_enter_item_use_25, Chain::kFromFrame18);
}

// A use started standing still turns the player to the stick at once.
void velm_player_item_use_24_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.frame_reached(0.0f, site::kPlayerItemUse24FrameSite, FrameTest::kAlternate)) {
        probe_ahead(rdram, ctx);
    }
    const velm_player_work_block work = s.work();
    if (work.speed == 0.0f && s.params().stick_level != 0) {
        const float stick = s.mem().f32(velm_player_globals::kStickAngle);
        work.heading = stick;
        s.object().rotation_y = stick;
    }
    s.speed_approach(kRestingSpeedLevel);
    s.level_model();
}

void velm_player_enter_item_use_25(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse25); }

void velm_player_item_use_25_control(std::uint8_t* rdram, guest_context* ctx) {
    air_use_control(rdram, ctx, velm_player_enter_item_use_24, Chain::kFromFrame18, false);
}

void velm_player_item_use_25_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_item_use_24_motion);
}

void velm_player_enter_item_use_27(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse27); }

void velm_player_item_use_27_control(std::uint8_t* rdram, guest_context* ctx) {
    flight_use_control(rdram, ctx, Chain::kFromFrame18);
}

void velm_player_item_use_27_motion(std::uint8_t* rdram, guest_context* ctx) {
    flight_use_motion(rdram, ctx, 0.0f, site::kPlayerItemUse27FrameSite, FrameTest::kAlternate, kFlightSpeedRise);
}

void velm_player_enter_item_use_28(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse28); }

void velm_player_item_use_28_control(std::uint8_t* rdram, guest_context* ctx) {
    ground_use_control(rdram, ctx, velm_player_enter_item_use_29, Chain::kNo);
}

void velm_player_item_use_28_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.current_item() == kHeldShotItem) {
        held_shot_step(rdram, ctx, s);
    } else if (s.frame_reached(kChainFrame, site::kPlayerItemUse28FrameSite, FrameTest::kReplayAware)) {
        probe_ahead(rdram, ctx);
    }
    // The preview's replay of the returning item moves the player itself.
    if (velm_native_in_continuous_slice() && velm_native_in_preview_action_replay()) {
        return;
    }
    s.speed_approach(kRestingSpeedLevel);
    s.level_model();
}

void velm_player_enter_item_use_29(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse29); }

void velm_player_item_use_29_control(std::uint8_t* rdram, guest_context* ctx) {
    air_use_control(rdram, ctx, velm_player_enter_item_use_28, Chain::kNo, true);
}

void velm_player_item_use_29_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_item_use_28_motion);
}

void velm_player_enter_item_use_31(std::uint8_t* rdram, guest_context* ctx) { enter_item_use(rdram, ctx, kUse31); }

void velm_player_item_use_31_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.guards_switched(PlayerGuards::kGround)) {
        return;
    }
    if ((s.probe_flags_at(site::kPlayerItemUse31LandingSite) & kProbeGround) == 0) {
        s.fall_keeping_speed();
        return;
    }
    if (s.animation_ended()) {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}
