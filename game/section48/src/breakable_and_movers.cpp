// Section 48's breakable object (kind 555), its movers (kinds 569 and 570) and their switches
// (kinds 572 and 573).
#include "game/section48/breakable_and_movers.h"

#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "game/section48/addresses.h"
#include "game/stage_overlays/stage_object.h"
#include "struck_pose.h"

#include <cstdint>

using namespace game::section48;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace {

// Work +0x34: the mover's travel frames left.
constexpr std::uint32_t kTravelFrames = 0;
constexpr std::int16_t kNorthTravelFrames = 35;
constexpr std::int16_t kSouthTravelFrames = 20;
constexpr float kNorthHeading = 0.0f;
constexpr float kSouthHeading = 180.0f;
constexpr float kMoverSpeed = 20.0f;
constexpr float kFlatPitch = 90.0f;
constexpr float kUpsideDownPitch = 270.0f;
constexpr std::uint32_t kNoFlag = 0;

// The flag of the breakable object's area, kNoFlag for an area without one.
std::uint32_t breakable_flag(GuestMemory mem) {
    const std::int16_t area = game::section00::velm_game_state{mem}.current_area_number;
    return area == kFirstBreakableArea    ? kFirstBreakableFlag
           : area == kSecondBreakableArea ? kSecondBreakableFlag
                                          : kNoFlag;
}

std::int16_t spawn_kind(GuestMemory mem) {
    return game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.kind;
}

// The list of the spawn point's kind among the pair's two, 0 for any other kind: a patched spawn
// list that names the routine for another kind creates nothing.
std::uint32_t pair_list(std::int16_t kind, std::int16_t first, std::uint32_t first_list, std::int16_t second,
                        std::uint32_t second_list) {
    return kind == first ? first_list : kind == second ? second_list : 0;
}

}  // namespace

void velm_s48_8023DDE4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t flag = breakable_flag(k.mem());
    if (flag != kNoFlag && k.flag_set(flag)) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kBreakableList, false);
    if (created != 0) {
        k.start_sprite_anim(created, 2, kBreakableScript);
    }
}

// Broken: its area's flag set, so it stays broken, and removed with its drop.
void velm_s48_8023DF20(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t flag = breakable_flag(k.mem());
    if (flag != kNoFlag) {
        k.set_flag(flag);
    }
    k.destroy();
}

void velm_s48_8023DF70(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s48_8023DF70, kRomAddress, velm_s48_8023DF70)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kStateDefeated) {
        k.call().call(velm_s48_8023DF20);
    }
}

void velm_s48_8023DFC4(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t list =
        pair_list(spawn_kind(GuestMemory{rdram}), kNorthMover, kNorthMoverList, kSouthMover, kSouthMoverList);
    if (list == 0) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record mover{mem, created};
    const bool north = game::section03::velm_object_work{mem, mover.work}.kind == kNorthMover;
    mover.rotation_x = north ? kFlatPitch : kUpsideDownPitch;
}

// Started: 20 units a frame along its heading until its travel frames have run down; once spent
// the countdown never starts again.
void velm_s48_8023E0C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        const bool north = k.work.kind == kNorthMover;
        k.work.counter[kTravelFrames] = north ? kNorthTravelFrames : kSouthTravelFrames;
        k.work.heading = north ? kNorthHeading : kSouthHeading;
        k.work.speed = kMoverSpeed;
    }
    k.work.counter[kTravelFrames] = static_cast<std::int16_t>(k.work.counter[kTravelFrames] - 1);
    if (k.work.counter[kTravelFrames] <= 0) {
        k.object.state = game::stage_overlays::kStateFirst;
        k.work.speed = 0.0f;
    }
    k.set_velocity_from_heading();
}

void velm_s48_8023E178(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s48_8023E178, kRomAddress, velm_s48_8023E178)) {
        return;
    }
    if (k.object.state == kStarted) {
        k.call().call(velm_s48_8023E0C0);
    }
}

void velm_s48_8023E328(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t list =
        pair_list(spawn_kind(GuestMemory{rdram}), kNorthSwitch, kNorthSwitchList, kSouthSwitch, kSouthSwitchList);
    if (list == 0) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    k.start_sprite_anim(created, 2, kMoverSwitchScript);
    k.turn_axes(created);
    game::section00::velm_object_record{k.mem(), created}.rotation_x = kFlatPitch;
}

// The first hit that leaves the switch hit points strikes it, once in its life, and starts the
// first mover of its pair in pool order.
void velm_s48_8023E420(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactHit || k.work.first_call != 0) {
        return;
    }
    k.work.first_call = 1;
    show_struck_pose(k, k.object.address(), kMoverSwitchStruckScript);
    k.play_sound(kSwitchStruckSound);
    const std::int16_t mover = k.work.kind == kNorthSwitch   ? kNorthMover
                               : k.work.kind == kSouthSwitch ? kSouthMover
                                                             : 0;
    if (mover == 0) {
        return;
    }
    const std::uint32_t found = k.call()
                                    .arg(0u)
                                    .arg(static_cast<std::uint32_t>(mover))
                                    .call_at(game::section03::fn::velm_object_find_by_kind)
                                    .v0();
    if (found != 0) {
        game::section00::velm_object_record{k.mem(), found}.state = kStarted;
    }
}

void velm_s48_8023E514(std::uint8_t* rdram, guest_context* ctx) {
    (void)StageObject{rdram, ctx}.object_layer_ran(fn::velm_s48_8023E514, kRomAddress, velm_s48_8023E514);
}
