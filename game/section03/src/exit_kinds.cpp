// The area exits 109 and 483 and the contact routine both share. A sequence's counter stops at 100
// once its final action has been taken.
#include "game/section03/exit_kinds.h"

#include "game/section03/object_orientation.h"

#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/contact_handling.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

// Where the object update saved the current object's position before its routine.
constexpr std::uint32_t kSavedX = 0x8021BDE8;
constexpr std::uint32_t kSavedY = 0x8021BDF4;
constexpr std::uint32_t kSavedZ = 0x8021BCE0;
constexpr std::uint32_t kExitShrinkStep = 0x80211680;
constexpr std::uint32_t kDoorList = 0x801FC57C;
constexpr std::uint32_t kRaisedList = 0x801FC568;
constexpr float kRaisedHeight = 99.0f;
constexpr float kApproachDistance = 50.0f;
constexpr std::int16_t kApproachSteps = 4;
constexpr float kApproachTurn = 8.0f;
constexpr float kDoorOpenTime = 24.0f;
constexpr std::uint32_t kExitList = 0x801FC598;
constexpr std::uint32_t kSproutList = 0x801FC5AC;
constexpr std::int16_t kGuardedArea = 297;
constexpr std::int16_t kSequenceDone = 100;

struct velm_exit_work : velm_object_work {
    using velm_object_work::velm_object_work;
    // Parameter D of the spawn point: which destination area 298 takes.
    GuestField<std::int16_t> destination_selector{this, 0x34};
    GuestField<std::int16_t> sequence_counter{this, 0x36};
};

// Kind 109's approach: the player's step per tick toward the point in front of the door and the
// direction the player turns to, the door seen from that point.
struct velm_door_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> sequence_counter{this, 0x34};
    GuestField<std::int16_t> approach_steps{this, 0x36};
    GuestField<float> step_x{this, 0x58};
    GuestField<float> step_z{this, 0x5C};
    GuestField<float> direction{this, 0x60};
};

std::uint32_t destination(const GuestMemory& mem, std::int32_t n) {
    const velm_area_record area{mem, mem.u32(velm_world_globals::kCurrentArea)};
    return area.exit_table + static_cast<std::uint32_t>(velm_area_record::kDestinationSize * n);
}

}  // namespace

void velm_exit_contact(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.contact_code() != kContactTouched) {
        return;
    }
    k.work.hit_flash = 0;
    k.enter(kExitSequence);
    k.call().arg(0u).call(velm_world_set_running);
    k.call().arg(1u).arg(k.object.address()).call(velm_object_set_running);
}

void velm_kind109_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::int16_t flag = velm_spawn_context{GuestMemory{rdram}, kSpawnContext}.parameter5;
    if (flag != 0 && GuestCall{rdram, ctx}.arg(flag).call_at(game::section01::fn::velm_event_flag_test).v0() == 0) {
        return;
    }
    create_at_spawn_point(rdram, ctx, kDoorList);
}

void velm_kind109_enter(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    const GuestMemory mem = k.mem();
    const velm_door_work work{mem, k.object.work};
    const velm_object_record player = player_record(mem);
    const std::uint32_t door = k.object.address();
    if (k.first_run()) {
        work.sequence_counter = 0;
        k.start_animation(door, 0);
        const WorldPoint at = k.ahead(kApproachDistance);
        work.step_x = (at.x - player.x) * 0.25f;
        work.step_z = (at.z - player.z) / 4.0f;
        work.direction = k.call().f12(k.object.x - at.x).f14(k.object.z - at.z).call(velm_atan2_deg360).f0();
        work.approach_steps = kApproachSteps;
        const std::uint32_t raised =
            k.create_group(kRaisedList, k.object.x, k.object.y + kRaisedHeight, k.object.z, k.object.rotation_y);
        if (raised != 0) {
            k.start_animation(raised, 0);
        }
    }
    if (k.call().arg(door).arg(0u).call(velm_object_part_get_anim_time).f0() >= kDoorOpenTime) {
        k.call().arg(door).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
    }
    if (work.approach_steps != 0) {
        work.approach_steps = static_cast<std::int16_t>(work.approach_steps - 1);
        player.x = k.equation(site::kApproachXSite, player.x + work.step_x);
        player.z = k.equation(site::kApproachZSite, player.z + work.step_z);
        const std::int32_t turn = k.call()
                                      .f12(player.rotation_y)
                                      .f14(work.direction)
                                      .arg_float_bits(kApproachTurn)
                                      .call(velm_angle_turn_direction)
                                      .s_v0();
        player.rotation_y =
            k.equation(site::kApproachTurnSite, player.rotation_y + kApproachTurn * static_cast<float>(turn));
    }
    work.sequence_counter = static_cast<std::int16_t>(work.sequence_counter + 1);
    if (work.sequence_counter == 1) {
        work.sequence_counter = kSequenceDone;
        k.call().arg(0u).call(velm_world_exit_to_mode);
    }
}

void velm_kind109_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind109_update, velm_kind109_update)) {
        return;
    }
    if (k.object.state == kExitSequence) {
        k.call().call(velm_kind109_enter);
    }
}

void velm_s3_core_801EA8A0(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    const GuestMemory mem = k.mem();
    const std::int16_t area = game::section00::velm_game_state{mem}.current_area_number;
    const auto change = [&](std::int32_t n, std::uint32_t transition) {
        k.call().arg(destination(mem, n)).arg(transition).call(velm_world_request_area_change);
    };
    switch (area) {
        case 258:
        case 299:
        case 300:
            change(0, 2);
            break;
        case 267:
        case 275:
            change(0, 0);
            break;
        case 297:
            if (k.call().arg(125).call_at(game::section01::fn::velm_event_flag_test).v0() == 0) {
                constexpr std::uint32_t kHiddenArea = 367;
                k.call().arg(kHiddenArea).arg(2u).call(velm_world_request_area_number);
            } else {
                change(2, 2);
            }
            break;
        case 298:
            change(velm_exit_work{mem, k.object.work}.destination_selector == 0 ? 1 : 2, 2);
            break;
        default:
            k.call().arg(0u).call(velm_world_exit_to_mode);
            break;
    }
}

void velm_kind483_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (game::section00::velm_game_state{mem}.current_area_number == kGuardedArea &&
        (GuestCall{rdram, ctx}.arg(118).call_at(game::section01::fn::velm_event_flag_test).v0() == 0 ||
         GuestCall{rdram, ctx}.arg(119).call_at(game::section01::fn::velm_event_flag_test).v0() == 0)) {
        return;
    }
    const std::int16_t selector = velm_spawn_context{mem, kSpawnContext}.parameter5;
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, kExitList);
    if (created == 0) {
        return;
    }
    const velm_object_record exit{mem, created};
    velm_exit_work{mem, exit.work}.destination_selector = selector;
    exit.scale_x = 0.35f;
    exit.scale_y = 0.35f;
    exit.scale_z = 0.35f;
    exit.rotation_x = 25.0f;
    exit.y = exit.y + 50.0f;
    GuestCall{rdram, ctx}.arg(created).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
}

void velm_kind483_enter(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int16_t kWipeAt = 10;
    constexpr std::int16_t kChangeAt = 20;
    const WorldKind k{rdram, ctx};
    const GuestMemory mem = k.mem();
    const velm_exit_work work{mem, k.object.work};
    if (k.first_run()) {
        work.sequence_counter = 0;
        for (std::int32_t n = 0; n < 2; ++n) {
            const std::uint32_t sprout =
                k.create_group(kSproutList, mem.f32(kSavedX), mem.f32(kSavedY) + 50.0f, mem.f32(kSavedZ), 0.0f);
            if (sprout == 0) {
                continue;
            }
            const velm_object_record r{mem, sprout};
            r.scale_y = 0.0f;
            r.scale_x = 0.5f;
            r.scale_z = 0.5f;
            if (n == 1) {
                r.rotation_x = 180.0f;
            }
        }
    }
    if (k.object.scale_x > 0.0f) {
        const auto scale = static_cast<float>(k.object.scale_x - mem.f64(kExitShrinkStep));
        k.object.scale_x = k.equation(site::kExitShrinkXSite, scale);
        k.object.scale_z = k.equation(site::kExitShrinkZSite, scale);
    }
    work.sequence_counter = static_cast<std::int16_t>(work.sequence_counter + 1);
    if (work.sequence_counter == kWipeAt) {
        k.call().call(velm_wipe_reset);
        k.call().arg(10u).arg(1u).call(velm_wipe_start);
    } else if (work.sequence_counter == kChangeAt) {
        work.sequence_counter = kSequenceDone;
        k.call().call(velm_s3_core_801EA8A0);
    }
}

void velm_kind483_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind483_update, velm_kind483_update)) {
        return;
    }
    k.object.rotation_y = k.equation(site::kExitSpinSite, k.wrap(k.object.rotation_y, 30.0f));
    if (k.object.state == kExitSequence) {
        k.call().call(velm_kind483_enter);
    }
}
