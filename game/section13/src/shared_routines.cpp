// Section 13's group spawn routines: the kind's description list at the spawn point, and what the
// launcher and the vanishing objects decide from the event flags.
#include "game/section13/shared_routines.h"

#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "game/section13/addresses.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section13;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

void velm_s13_kind326_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind326List, false);
}

// A carrier whose launcher is already down brings back its item, high above the spawn point, as
// long as the item has not been taken; the launcher itself never comes back. Any other spawn value
// makes a launcher that carries nothing.
void velm_s13_kind327_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const std::int16_t value = spawn.parameter5;
    if (value == kCarrierSpawnValue && k.flag_set(kCarrierDownFlag)) {
        if (!k.flag_set(kItemTakenFlag)) {
            const std::uint32_t item =
                k.create_group(kCarriedItemList,
                               {static_cast<float>(spawn.x), kReturnedItemHeight, static_cast<float>(spawn.z)}, 0.0f);
            if (item != 0) {
                game::section00::velm_object_record{k.mem(), item}.state = value;
                k.call().arg(item).call_at(game::section03::fn::velm_pickup_apply_kind_scale);
            }
        }
        return;
    }
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind327List, false);
    if (made != 0) {
        const game::section00::velm_object_record launcher{k.mem(), made};
        game::section03::velm_object_work{k.mem(), launcher.work}.counter[8] =
            static_cast<std::int16_t>(value == kCarrierSpawnValue ? kCarrierDownFlag : 0);
    }
}

// Objects 493 and 494 come back only while their flags are clear: once gone, gone for good.
void velm_s13_kind493_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kKind493GoneFlag)) {
        spawn_group_at_spawn_point(rdram, ctx, kKind493List, false);
    }
}

void velm_s13_kind494_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kKind494GoneFlag)) {
        spawn_group_at_spawn_point(rdram, ctx, kKind494List, false);
    }
}
