// Section 46's scenery (kinds 521 and 545), hopper (kind 541), movers (kind 548) and the object
// shown with flag 109 (kind 549).
#include "game/section46/flag_objects.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/spawner.h"
#include "game/section03/world_module.h"
#include "game/section46/addresses.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section46;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace {

// Work: the hopper's phase (+0x34: 0 animating, 1 falling); the mover's target (+0x74, +0x78,
// 0.0 for none).
constexpr std::uint32_t kHopPhase = 0;
constexpr std::int16_t kHopAnimating = 0;
constexpr std::int16_t kHopFalling = 1;
constexpr std::uint32_t kMoverTargetX = 11;
constexpr std::uint32_t kMoverTargetZ = 12;
constexpr float kHopDrop = -4.0f;
constexpr float kHopGravity = 2.0f;
constexpr float kHopProbeBelow = -10.0f;

game::section03::velm_object_work work_of(const StageObject& k, std::uint32_t record) {
    return {k.mem(), game::section00::velm_object_record{k.mem(), record}.work};
}

bool has_target(const game::section03::velm_object_work& w) {
    return w.value_float[kMoverTargetX] != 0.0f && w.value_float[kMoverTargetZ] != 0.0f;
}

// Hidden: out of the shots' and the player's way; shown: back in it.
void set_shown(const StageObject& k, bool shown) {
    k.work.hit_flash = shown ? 1 : 0;
    k.call().arg(k.object.address()).arg(shown ? 0u : 1u).call_at(game::section03::fn::velm_object_work_set_byte_dd);
    k.set_part_hidden(!shown);
}

// The mover at `record` starts its slide.
void start_slide(GuestMemory mem, std::uint32_t record) {
    const game::section00::velm_object_record r{mem, record};
    game::section03::velm_object_work{mem, r.work}.first_call = 0;
    r.state = kMoverSliding;
}

}  // namespace

void velm_s46_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kSceneryList, false);
}

void velm_s46_8023D768(std::uint8_t* rdram, guest_context* ctx) {
    (void)StageObject{rdram, ctx}.object_layer_ran(fn::velm_s46_8023D768, kRomAddress, velm_s46_8023D768);
}

void velm_s46_8023D7BC(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kHopperList, false);
}

// The hopper's cycle, shown or not: its held animation from its creation height, then a drop until
// it lands; flag 109 shows it.
void velm_s46_8023D844(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s46_8023D844, kRomAddress, velm_s46_8023D844)) {
        return;
    }
    if (k.first_run()) {
        k.start_held_animation(0);
        k.work.counter[kHopPhase] = kHopAnimating;
        k.object.y = static_cast<float>(k.work.home_y.get());
    }
    if (k.work.counter[kHopPhase] == kHopAnimating) {
        if (k.animation_ended()) {
            k.call()
                .arg(k.object.address())
                .arg_float_bits(kHopDrop)
                .arg_float_bits(kHopGravity)
                .call_at(game::section03::fn::velm_object_set_vertical_motion);
            k.work.counter[kHopPhase] = kHopFalling;
        }
    } else if (k.work.counter[kHopPhase] == kHopFalling) {
        const std::uint32_t landed = k.call()
                                         .arg(k.object.address())
                                         .arg_float_bits(0.0f)
                                         .arg_float_bits(0.0f)
                                         .arg_float_bits(kHopProbeBelow)
                                         .arg_float_bits(0.0f)
                                         .call_at(game::section03::fn::velm_object_fall_and_land)
                                         .v0();
        if (landed != 0) {
            k.work.first_call = 0;
            k.work.velocity_y = 0.0f;
        }
    }
    k.set_part_hidden(!k.flag_set(kShowingFlag));
}

void velm_s46_8023D9B8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kMoverList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const game::section03::velm_object_work w = work_of(k, created);
    w.value_float[kMoverTargetX] = static_cast<float>(spawn.parameter[1].get());
    w.value_float[kMoverTargetZ] = static_cast<float>(spawn.parameter[2].get());
}

// The player's touch of a waiting mover with a target starts it and every other mover with a
// target, whatever its state.
void velm_s46_8023DA78(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactTouched || k.object.state != kMoverWaiting ||
        !has_target(k.work)) {
        return;
    }
    start_slide(k.mem(), k.object.address());
    // Each search goes on from the record after the last one found; the pool ends the loop.
    std::uint32_t from = 0;
    for (std::int32_t n = 0; n < game::section03::kPoolSlots; ++n) {
        const std::uint32_t found = k.call()
                                        .arg(from)
                                        .arg(static_cast<std::uint32_t>(kMoverKind))
                                        .call_at(game::section03::fn::velm_object_find_by_kind)
                                        .v0();
        if (found == 0) {
            break;
        }
        if (has_target(work_of(k, found))) {
            start_slide(k.mem(), found);
        }
        from = found + game::section03::kObjectRecordSize;
    }
}

// Waiting, shown: flag 109 hides it.
void velm_s46_8023DB7C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.work.first_call == 0 && k.flag_set(kShowingFlag)) {
        set_shown(k, false);
        k.enter(kMoverHidden);
    }
}

// Sliding: toward the target at 20 units a tick with the slide's sound; within one step of it, put
// on it exactly and waiting again.
void velm_s46_8023DBFC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const float target_x = k.work.value_float[kMoverTargetX];
    const float target_z = k.work.value_float[kMoverTargetZ];
    if (k.first_run()) {
        k.work.counter[0] = 0;
        k.work.heading = k.call()
                             .f12(target_x - k.object.x)
                             .f14(target_z - k.object.z)
                             .call_at(game::section00::fn::velm_atan2_deg360)
                             .f0();
        k.work.speed = kMoverSpeed;
        k.play_sound(kMoverSound);
    }
    const float dx = target_x - k.object.x;
    const float dz = target_z - k.object.z;
    if (dx * dx + dz * dz <= k.work.speed * k.work.speed) {
        k.object.x = target_x;
        k.object.z = target_z;
        k.work.speed = 0.0f;
        k.enter(kMoverWaiting);
    }
    k.set_velocity_from_heading();
}

// Hidden: flag 109 cleared shows it again.
void velm_s46_8023DD14(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.flag_set(kShowingFlag)) {
        set_shown(k, true);
        k.enter(kMoverWaiting);
    }
}

void velm_s46_8023DD98(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s46_8023DD98, kRomAddress, velm_s46_8023DD98)) {
        return;
    }
    if (k.object.state == kMoverWaiting) {
        k.call().call(velm_s46_8023DB7C);
    } else if (k.object.state == kMoverSliding) {
        k.call().call(velm_s46_8023DBFC);
    } else if (k.object.state == kMoverHidden) {
        k.call().call(velm_s46_8023DD14);
    }
}

void velm_s46_8023DE18(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kShownObjectList, false);
}

// Shown and open to shots while flag 109 is set; the started byte keeps whether it is hidden.
void velm_s46_8023DEA0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s46_8023DEA0, kRomAddress, velm_s46_8023DEA0)) {
        return;
    }
    const bool hidden = k.work.first_call != 0;
    const bool flag = k.flag_set(kShowingFlag);
    if (hidden && flag) {
        set_shown(k, true);
        k.work.first_call = 0;
    } else if (!hidden && !flag) {
        set_shown(k, false);
        k.work.first_call = 1;
    }
}
