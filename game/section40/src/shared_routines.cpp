// Section 40's group spawn routines: the kind's description list at the spawn point, and what each
// kind sets on the object created.
#include "game/section40/shared_routines.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section40/addresses.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

using namespace game::section40;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace section40_spawns {

namespace fn0 = game::section00::fn;

}  // namespace section40_spawns

void velm_s40_kind290_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind290List, false);
}

// The hit points at which the charger turns to launching balls: a fraction of its hit points,
// truncated toward zero.
void velm_s40_kind291_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind291List, false);
    if (made == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const game::section03::velm_object_work w{mem, game::section00::velm_object_record{mem, made}.work};
    const double threshold = static_cast<double>(w.hit_points) * mem.f64(kThresholdFraction);
    w.counter[8] = static_cast<std::int16_t>(guest_trunc_w(threshold));
    game::stage_overlays::turn_object_axes(rdram, ctx, made);
}

// The circler starts with its circling sprites and animation 0.
void velm_s40_kind321_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section40_spawns;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind321List, false);
    if (made == 0) {
        return;
    }
    for (const auto& [slot, script] : {std::pair{2u, kCircleScript2}, {3u, kCircleScript3}, {4u, kCircleScript4}}) {
        GuestCall{rdram, ctx}.arg(made).arg(slot).arg(script).call_at(fn0::velm_object_part_start_sprite_anim);
    }
    GuestCall{rdram, ctx}.arg(made).arg(0u).arg(0u).call_at(fn0::velm_object_part_set_animation);
}

// Once risen, gone for good.
void velm_s40_kind579_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kRiserGoneFlag)) {
        spawn_group_at_spawn_point(rdram, ctx, kKind579List, false);
    }
}
