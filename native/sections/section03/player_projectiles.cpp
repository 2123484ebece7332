// The set-up of projectiles born in a slice.
#include "native/preview/player_projectiles.h"

#include "../../src/preview/pass_flag.h"
#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "projectile_launch_keys.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/projectile_jabs_and_grab.h"
#include "game/section03/projectile_slots.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <optional>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace player_projectiles {

namespace s3 = game::section03;

constexpr float kLaunchAnimationStep = 3.0f;

// Kinds whose models keep the game's own animation step after their set-up.
bool keeps_own_animation(std::int32_t kind) { return kind == 101 || kind == 103 || kind == 105; }

std::optional<float> new_projectile_rate(std::uint8_t* rdram, std::uint32_t model) {
    const GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (mem.s32(record + velm_object_record::kState) == 0) {
            continue;
        }
        const std::uint32_t work = mem.u32(record + velm_object_record::kWork);
        const bool changed =
            work != state.projectile_slice_works[slot] || model_serial(model) != state.projectile_slice_serials[slot];
        if (changed && native_preview_projectile_kind_supported(rdram, record) &&
            mem.u32(record + velm_object_record::kPartHandles) == model &&
            !keeps_own_animation(mem.s16(velm_object_work{mem, work}.kind.address()))) {
            return 3.0f;
        }
    }
    return std::nullopt;
}

}  // namespace player_projectiles

using namespace player_projectiles;

void initialize_player_projectiles(std::uint8_t* rdram, const guest_context* ctx) {
    const SavedFlag pass{preview_state().projectile_init_pass};
    guest_context registers;
    native_session::native_copy_guest_context(&registers, ctx);
    {
        const native_time::SubsystemSuspension hidden;
        GuestCall{rdram, &registers}.call_at(game::section03::fn::velm_projectiles_update);
    }
    native_model::native_model_acquire_owners(
        native_model::native_model_simulation(), rdram,
        [rdram](std::uint32_t model) { return new_projectile_rate(rdram, model); }, false);
}

void native_preview_run_projectile_routine(guest_context* regs, std::uint32_t record, std::uint32_t work,
                                           std::uint32_t site, std::uint8_t* rdram) {
    if (site == projectile_launch_key::kLaunch105) {
        native_run_kind105_routine(rdram, regs, record, work);
    } else {
        const std::uint32_t routine = site == projectile_launch_key::kLaunch101 ? s3::fn::velm_projectile_update_101
                                                                                : s3::fn::velm_projectile_update_103;
        GuestCall{rdram, regs}.arg(record).arg(work).call_at(routine);
    }
    GuestCall{rdram, regs}
        .arg(record)
        .arg(0u)
        .arg_float_bits(kLaunchAnimationStep)
        .call_at(game::section00::fn::velm_object_part_advance_anim);
    GuestCall{rdram, regs}.arg(record).arg(1u).call_at(game::section00::fn::velm_object_part_sprite_anim_step);
}

}  // namespace velm::native_preview
