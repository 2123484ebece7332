// Section 5's group spawn routines: the kind's description list at the spawn point, and what the
// kinds that hang from a chain or pitch in flight set on the object created.
#include "game/section05/shared_routines.h"

#include "game/section00/sprite_anims.h"
#include "game/section05/addresses.h"

using namespace game::section05;
using game::stage_overlays::spawn_group_at_spawn_point;

namespace shared_routines {

// The chain's segment count where the spawn point gives none.
constexpr std::int16_t kDefaultSegments = 10;
constexpr std::uint32_t kHeadScriptSlot = 2;

}  // namespace shared_routines

void velm_s5_kind264_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind264List, false);
}

void velm_s5_kind265_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind265List, false);
}

void velm_s5_kind272_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t head = spawn_group_at_spawn_point(rdram, ctx, kKind272List, false);
    if (head == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record record{mem, head};
    const game::section03::velm_object_work work{mem, record.work};
    const std::int16_t parameter =
        game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter[1];
    work.counter[8] = parameter == 0 ? shared_routines::kDefaultSegments : parameter;
    game::stage_overlays::turn_object_axes(rdram, ctx, head);
    GuestCall{rdram, ctx}
        .arg(head)
        .arg(shared_routines::kHeadScriptSlot)
        .arg(kKind272Script)
        .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
}

void velm_s5_kind316_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind316List, true);
}

void velm_s5_kind317_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind317List, true);
}

void velm_s5_kind374_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind374List, false);
}

void velm_s5_kind375_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind375List, false);
}

void velm_s5_kind376_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind376List, false);
}
