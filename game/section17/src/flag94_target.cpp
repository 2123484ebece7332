// Section 17's flag-94 target, kind 393, and its two spawn routines.
#include "game/section17/flag94_target.h"

#include "game/section17/addresses.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::kStateDefeated;
using game::stage_overlays::StageObject;

namespace flag94_target {

constexpr float kLargeScale = 7.0f;

// The spawn point's group while flag 94 is clear; 0 once it is set or when none was made.
std::uint32_t spawn_while_standing(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    if (StageObject{rdram, ctx}.flag_set(kTargetFlag)) {
        return 0;
    }
    return game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
}

}  // namespace flag94_target

void velm_s17_802402E8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = flag94_target::spawn_while_standing(rdram, ctx, kTargetList);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    k.start_sprite_anim(created, kSpriteSlot, kTargetScript);
    game::section00::velm_object_record{k.mem(), created}.y = k.ground_height_at(created);
}

void velm_s17_80240444(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.set_flag(kTargetFlag);
    k.destroy();
}

void velm_s17_8024046C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8024046C, kRomAddress, velm_s17_8024046C)) {
        return;
    }
    game::stage_overlays::run_state_routine(k, {{kStateDefeated, velm_s17_80240444}});
}

void velm_s17_802404C0(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = flag94_target::spawn_while_standing(rdram, ctx, kLargeTargetList);
    if (created == 0) {
        return;
    }
    const game::section00::velm_object_record target{GuestMemory{rdram}, created};
    target.scale_x = flag94_target::kLargeScale;
    target.scale_y = flag94_target::kLargeScale;
    target.scale_z = flag94_target::kLargeScale;
}
