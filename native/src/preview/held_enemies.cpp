// The notes of enemies held still at their turn in a tick's first slice.
#include "native/preview/held_enemies.h"

#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace held_enemies {

HeldEnemyMark mark_of(std::uint8_t* rdram, std::uint32_t object, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    return {object,
            mem.u32(object + velm_object_record::kWork),
            model,
            model_serial(model),
            preview_state().generation,
            slice.tick_index,
            slice.tick_length,
            true};
}

}  // namespace held_enemies

using namespace held_enemies;

void native_preview_note_held_enemy(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                    const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    if (slice.offset != 0 || state.handled_in_slice[slot] != 0 || !native_preview_has_enemy_row(rdram, object)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    if (mem.s32(object + velm_object_record::kState) != velm_object_record::kFree && valid_work_address(work) &&
        game::section03::velm_object_work{mem, work}.held_still()) {
        state.held_enemies[slot] = mark_of(rdram, object, slice);
    }
}

bool native_preview_enemy_held_for_tick(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                        const SimulationSlice& slice) {
    const HeldEnemyMark& mark = preview_state().held_enemies[slot];
    return mark.valid && slice.offset != 0 && mark == mark_of(rdram, object, slice);
}

}  // namespace velm::native_preview
