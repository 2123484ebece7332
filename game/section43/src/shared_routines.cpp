// Section 43's group spawn routines: the kind's description list at the spawn point, and what each
// kind sets on the object created.
#include "game/section43/shared_routines.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section43/addresses.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section43;
using game::stage_overlays::EnemyKind;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace section43_spawns {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kCrownHeight = 130.0f;

game::section03::velm_object_work work_of(std::uint8_t* rdram, std::uint32_t record) {
    const GuestMemory mem{rdram};
    return {mem, game::section00::velm_object_record{mem, record}.work};
}

// Child 0 of `list` created at `y_offset` above the record at `record`, turned as it is.
void create_child_above(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t list,
                        float y_offset) {
    const game::section00::velm_object_record r{GuestMemory{rdram}, record};
    GuestCall{rdram, ctx}
        .arg(record)
        .arg(0u)
        .arg(list)
        .arg_float_bits(r.x)
        .arg_float_bits(r.y + y_offset)
        .arg_float_bits(r.z)
        .arg_float_bits(r.rotation_y)
        .call_at(fn3::velm_object_create_child);
}

}  // namespace section43_spawns

void velm_s43_kind322_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind322List, false);
    if (made != 0) {
        GuestCall{rdram, ctx}
            .arg(made)
            .arg(2u)
            .arg(kWandererScript)
            .call_at(section43_spawns::fn0::velm_object_part_start_sprite_anim);
    }
}

// The grazer with its blink played once, its mouth as child 0, no meals yet and the walk length
// its spawn point gives, in frames.
void velm_s43_kind323_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section43_spawns;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind323List, false);
    if (made == 0) {
        return;
    }
    game::stage_overlays::play_part_script_once(rdram, ctx, made, 2, kBlinkScript);
    create_child_above(rdram, ctx, made, kMouthList, 0.0f);
    const auto w = work_of(rdram, made);
    w.counter[8] = 0;
    w.value_float[12] = static_cast<float>(
        game::section03::velm_spawn_context{GuestMemory{rdram}, game::section03::kSpawnContext}.parameter[1]);
}

// Once destroyed, gone for good, and its crown with it.
void velm_s43_kind395_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section43_spawns;
    if (StageObject{rdram, ctx}.flag_set(kVentGoneFlag)) {
        return;
    }
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind395List, false);
    if (made == 0) {
        return;
    }
    create_child_above(rdram, ctx, made, kCrownList, kCrownHeight);
    GuestCall{rdram, ctx}.arg(made).arg(2u).arg(kVentRestScript).call_at(fn0::velm_object_part_start_sprite_anim);
}
