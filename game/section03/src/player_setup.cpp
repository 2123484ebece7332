// The player's set-up. Every reset ends in the arrival state; the work blocks are allocated once
// per world start, and a heap that cannot give them ends the program with a message naming the
// block rather than letting the player's routines write through address 0.
#include "game/section03/player_setup.h"
#include "game/section03/pending.h"

#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <cstdint>
#include <iterator>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;

namespace {

namespace fn3 = game::section03::fn;

// Resource slot lists of the player record by kind, and of the float object.
constexpr std::uint32_t kPlayerListSlots[] = {0, 4, 50, 50, 1};
constexpr std::uint32_t kFloatListSlots[] = {0, 1, 1};
constexpr std::uint32_t kFirstListKind = 1;
constexpr std::uint32_t kLastListKind = 4;
constexpr std::int16_t kListEnd = -1;
constexpr std::uint32_t kAnimationKind = game::section00::kListAnimations;
constexpr std::uint32_t kItemModelSlot = 3;
constexpr std::uint32_t kItemResourceKind = 3;
constexpr std::uint32_t kFirstItemResourceSlot = 40;
constexpr std::uint32_t kItemResourceSlots = 4;

namespace release_flags = game::section00::objects;

constexpr std::uint8_t kCameraFirstPerson = 2;
constexpr std::uint8_t kCameraKeepsMode = 1;

struct NodeSet {
    std::int32_t character;
    std::uint8_t nodes[4];
};
// The nodes where the hand models attach and which an item may hide, by character; the rest share
// the last row.
constexpr NodeSet kNodeSets[] = {{2, {8, 12, 7, 11}}, {5, {7, 11, 6, 10}}, {-1, {6, 10, 5, 9}}};

constexpr float kDefaultFlightFloor = -10000.0f;
constexpr float kDefaultFloatCeiling = 5000.0f;

void allocate_lists(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, const std::uint32_t* slots,
                    std::uint32_t kinds) {
    for (std::uint32_t kind = kFirstListKind; kind < kinds; ++kind) {
        GuestCall{rdram, ctx}.arg(record).arg(kind).arg(slots[kind]).call(velm_s0_8002E5D0);
    }
}

void load_resource(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t kind,
                   std::uint32_t slot, std::int32_t number) {
    GuestCall{rdram, ctx}.arg(record).arg(kind).arg(slot).arg(0).arg(number).call(velm_s0_8002E214);
}

// The work block of a pool record: allocated, stored in the global and the record, initialised.
void attach_work_block(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, std::uint32_t global,
                       const char* what) {
    const std::uint32_t work = game::section00::game_heap_alloc_or_exit(rdram, ctx, kObjectWorkSize, what);
    GuestMemory{rdram}.set_u32(global, work);
    record.work = work;
    GuestCall{rdram, ctx}.arg(work).call(velm_object_work_init);
}

void release_masked(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t mask) {
    GuestCall{rdram, ctx}.arg(record).arg(mask).call(velm_object_release_resources);
}

void set_rotation_axis_order(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).arg(2).arg(0).arg(1).call(velm_object_set_rotation_axis_order);
}

float flight_floor(std::int32_t area) {
    if (area >= 162 && area <= 164) {
        return -1600.0f;
    }
    if (area == 254 || area == 255) {
        return -1500.0f;
    }
    return kDefaultFlightFloor;
}

float float_ceiling(std::int32_t area) {
    if (area == 250) {
        return 1700.0f;
    }
    if (area == 285) {
        return 2000.0f;
    }
    return kDefaultFloatCeiling;
}

void set_hit_state(GuestMemory mem, std::int16_t value) { player_work(mem).hit_state = value; }

void clear_flight_mode(GuestMemory mem) { player_params(mem).flight_mode = 0; }

}  // namespace

void velm_player_bind_records(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::int32_t c = character_in_play(mem);
    mem.set_u32(player_globals::kObject, kPlayerRecord);
    mem.set_u32(player_globals::kFloatObject, kPlayerFloatRecord);
    mem.set_u32(player_globals::kParamsPointer, kPlayerParamsRecord);
    mem.set_u32(player_globals::kPartyPair, game::section00::velm_game_state{mem}.joined(c).address());
    const std::uint32_t character = game::section01::velm_character_record{mem, c}.address();
    // The cheats may rewrite the character's record before the player reads it.
    velm_native_apply_cheats(rdram);
    mem.set_u32(player_globals::kCharacter, character);
}

void velm_player_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_player_bind_records);
    const velm_object_record player = player_object(mem);
    player.state = player_state::kInactive;
    attach_work_block(rdram, ctx, player, player_globals::kWork, "the player's work block");
    const velm_object_record float_object = player_float_object(mem);
    float_object.state = velm_object_record::kActive;
    attach_work_block(rdram, ctx, float_object, player_globals::kFloatWork, "the float object's work block");
    GuestCall{rdram, ctx}.call(velm_player_load_resources);
    clear_flight_mode(mem);
    GuestCall{rdram, ctx}.call(velm_player_params_init);
    set_hit_state(mem, velm_player_work_block::kHitReady);
    player_params(mem).hazard_off = 0;
    mem.set_u8(player_globals::kCameraTriggerByte, 0);
    GuestCall{rdram, ctx}.arg(0).call(velm_player_params_set_reduced);
}

void velm_player_reload(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_bind_records);
    GuestCall{rdram, ctx}.call(velm_player_release_resources);
    GuestCall{rdram, ctx}.call(velm_player_load_resources);
    GuestCall{rdram, ctx}.call(velm_player_params_init);
    set_hit_state(GuestMemory{rdram}, velm_player_work_block::kHitReady);
}

void velm_player_reload_for_return(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_resource_barrier(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_player_bind_records);
    GuestCall{rdram, ctx}.call(velm_player_release_resources);
    GuestCall{rdram, ctx}.call(velm_player_load_resources);
    GuestCall{rdram, ctx}.call(velm_player_params_init);
    GuestCall{rdram, ctx}.arg(1).call(velm_player_enter_arrival);
    set_hit_state(mem, velm_player_work_block::kProtectionStart);
    if (game::section00::velm_game_state{mem}.camera_set_up == kCameraFirstPerson) {
        GuestCall{rdram, ctx}
            .arg(mem.u32(player_globals::kObject))
            .arg(kPlayerPartMain)
            .arg(1)
            .call(velm_object_part_set_hidden);
        GuestCall{rdram, ctx}.arg(1).call(velm_player_params_set_byte1);
    }
}

void velm_player_reset_for_stage(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    clear_flight_mode(mem);
    GuestCall{rdram, ctx}.call(velm_player_params_init);
    set_hit_state(mem, velm_player_work_block::kHitReady);
    if (game::section00::velm_game_state{mem}.camera_set_up != kCameraKeepsMode) {
        const velm_room_record room{mem, mem.u32(velm_world_globals::kCurrentRoom)};
        game::section00::velm_game_state{mem}.camera_set_up = room.camera_set_up;
    }
    GuestCall{rdram, ctx}.call(velm_s3_801DB8F8);
}

void velm_player_place(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    const float heading = args.float_bits(3);
    clear_flight_mode(mem);
    GuestCall{rdram, ctx}.call(velm_player_params_init);
    const velm_object_record player = player_object(mem);
    player.x = x;
    player.y = y;
    player.z = z;
    player.rotation_y = heading;
    GuestCall{rdram, ctx}.f12(0.0f).f14(0.0f).call(velm_player_ground_probe);
}

void velm_player_release_resources(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t record : {mem.u32(player_globals::kObject), mem.u32(player_globals::kFloatObject)}) {
        release_masked(rdram, ctx, record, release_flags::kReleaseParts);
        release_masked(rdram, ctx, record, release_flags::kReleaseLists);
    }
}

void velm_player_release_all(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    if (player.state != player_state::kInactive) {
        release_masked(rdram, ctx, player.address(), release_flags::kReleaseEverything);
    }
}

void velm_player_load_resources(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t c = static_cast<std::uint32_t>(character_in_play(mem));
    const std::uint32_t player = mem.u32(player_globals::kObject);
    const std::uint32_t float_object = mem.u32(player_globals::kFloatObject);
    allocate_lists(rdram, ctx, player, kPlayerListSlots, std::size(kPlayerListSlots));
    allocate_lists(rdram, ctx, float_object, kFloatListSlots, std::size(kFloatListSlots));

    const std::int16_t offset = mem.s16(kPlayerResourceOffsets + 2 * c);
    std::uint32_t entry = kPlayerResourceLists;
    for (std::uint32_t kind = kFirstListKind; kind <= kLastListKind; ++kind) {
        for (std::uint32_t slot = 0;; ++slot, entry += 2) {
            const std::int16_t number = mem.s16(entry);
            if (number == kListEnd) {
                entry += 2;
                break;
            }
            load_resource(rdram, ctx, player, kind, slot, number + offset);
        }
    }

    const velm_player_item_resources items{mem, kPlayerItemResources + kPlayerItemResourcesSize * c};
    load_resource(rdram, ctx, player, game::section00::kListModels, kItemModelSlot, items.model);
    for (std::uint32_t k = 0; k < kItemResourceSlots; ++k) {
        load_resource(rdram, ctx, player, kItemResourceKind, kFirstItemResourceSlot + k, items.slots[k]);
    }
    GuestCall{rdram, ctx}.arg(player).arg(0).arg(0).call(velm_object_part_create_model);

    const velm_player_float_resources float_resources{mem, kPlayerFloatResources + kPlayerFloatResourcesSize * c};
    load_resource(rdram, ctx, float_object, game::section00::kListModels, 0, float_resources.model);
    load_resource(rdram, ctx, float_object, kAnimationKind, 0, float_resources.animation);
    GuestCall{rdram, ctx}.arg(float_object).arg(0).arg(0).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(float_object).arg(0).arg(0).call(velm_object_part_set_animation);
}

void velm_player_params_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    params.update_stop = 0;
    params.input_lock = 0;
    params.stick_level = 0;
    params.air_flags = 0;
    params.high_jump = 0;
    params.animation = -1;
    params.slippery = 0;
    params.takeoff_speed = 0.0f;
    params.footstep_countdown = 0;
    params.surface_drift = 0.0f;
    params.top_speed_ticks = 0;
    params.support_slot = velm_player_params::kNoObject;
    params.support_kind = velm_player_params::kNoObject;
    params.support_offset_x = 0.0f;
    params.support_offset_y = 0.0f;
    params.support_offset_z = 0.0f;
    params.support_heading = 0.0f;
    params.wall_mask = 0;
    params.float_mode = 0;
    params.hazard_countdown = 0;
    params.idle_counter = 0;

    const std::int32_t c = character_in_play(mem);
    const NodeSet* set = std::begin(kNodeSets);
    while (set->character != c && set->character != -1) {
        ++set;
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        params.node(n) = set->nodes[n];
    }

    const velm_object_record player = player_object(mem);
    const velm_player_work_block work = player_work(mem);
    work.shadow = 1;
    work.collision_box = 0;
    work.shadow_size = 2.0f;
    mem.set_s32(player_globals::kCharge, 0);
    work.heading = player.rotation_y;

    GuestCall{rdram, ctx}.call(velm_player_projectile_lock_clear);
    GuestCall{rdram, ctx}.arg(0).call(velm_player_enter_arrival);
    GuestCall{rdram, ctx}.arg(player.address()).arg(kPlayerPartMain).arg(0).call(velm_object_part_set_hidden);
    set_rotation_axis_order(rdram, ctx, player.address());
    set_rotation_axis_order(rdram, ctx, mem.u32(player_globals::kFloatObject));
    GuestCall{rdram, ctx}
        .arg(player.address())
        .arg(game::section00::velm_game_state{mem}.current_item)
        .call(velm_player_model_apply_parts);

    const std::int32_t area = game::section00::velm_game_state{mem}.current_area_number;
    mem.set_f32(player_globals::kFlightFloor, flight_floor(area));
    mem.set_f32(player_globals::kFloatCeiling, float_ceiling(area));
}
