// Section 11's group spawn routines: the kind's description list at the spawn point, and what the
// splitting family's kinds set on the creature created.
#include "game/section11/shared_routines.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"
#include "game/section11/addresses.h"
#include "game/section11/splitting_family.h"

using namespace game::section11;
using game::stage_overlays::spawn_group_at_spawn_point;

namespace shared_routines {

namespace fn0 = game::section00::fn;

constexpr float kFreshScale = 0.001f;
constexpr std::int16_t kKind308ChaseSpeed = 10;
constexpr std::int16_t kKind310ChaseSpeed = 15;
constexpr float kKind310PartScale = 0.4f;
// The sprite scripts of kind 310's parts 2 and 3 (overlay data).
constexpr std::uint32_t kKind310Script2 = 0x80230600;
constexpr std::uint32_t kKind310Script3 = 0x80230618;

// Parts 2 and 3 start their scripts, part 0 its first animation with the model's data copied.
void start_parts(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t script2,
                 std::uint32_t script3) {
    GuestCall{rdram, ctx}.arg(record).arg(2u).arg(script2).call_at(fn0::velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(record).arg(3u).arg(script3).call_at(fn0::velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(record).arg(0u).arg(0u).call_at(fn0::velm_object_part_set_animation);
    GuestCall{rdram, ctx}.arg(record).arg(0u).call_at(fn0::velm_object_part_copy_model_data);
}

}  // namespace shared_routines

void velm_s11_kind318_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind318List, true);
}

void velm_s11_kind319_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind319List, true);
}

void velm_s11_kind309_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind309List, false);
}

void velm_s11_kind308_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shared_routines;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind308List, false);
    if (made == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(made).arg(0u).arg(0u).call_at(game::section03::fn::velm_object_work_set_byte_2c);
    GuestCall{rdram, ctx}.arg(made).arg(0u).arg_float_bits(0.0f).call_at(game::section03::fn::velm_object_set_scale);
    start_parts(rdram, ctx, made, kFamilyNormalScript, kKind308PartScript);
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record record{mem, made};
    record.scale_z = kFreshScale;
    record.scale_y = kFreshScale;
    record.scale_x = kFreshScale;
    const game::section03::velm_object_work work{mem, record.work};
    work.counter[7] = kKind308ChaseSpeed;
    work.counter[8] = 0;
    work.hit_flash = 0;
}

void velm_s11_kind310_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shared_routines;
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind310List, false);
    if (made == 0) {
        return;
    }
    start_parts(rdram, ctx, made, kKind310Script2, kKind310Script3);
    const GuestMemory mem{rdram};
    const game::section03::velm_object_work work{mem, game::section00::velm_object_record{mem, made}.work};
    work.counter[7] = kKind310ChaseSpeed;
    work.value_float[5] = kKind310PartScale;
    work.counter[8] = game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter[1];
}
