// The object update's iteration end.
#include "native/preview/object_iteration_end.h"

#include "native/enemies/enemy_validity.h"
#include "native/preview/game_step_baselines.h"
#include "native/preview/held_enemies.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/running_test.h"
#include "native/preview/snapshot_records.h"
#include "native/simulation_scope.h"

#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

namespace velm::native_preview {

void native_preview_object_iteration_end(std::uint8_t* rdram, const guest_context* ctx) {
    const std::uint32_t object = GuestMemory{rdram}.u32(game::section03::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    const bool pass = preview_state().objects_pass;
    // The enemy layer's end-of-update refresh (native_enemy_end_of_update_refresh): only inside a
    // slice of the native pass.
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (pass && slice != nullptr && slot) {
        native_enemy::native_enemy_refresh_record(rdram, object, *slice);
    }
    if (slot) {
        SnapshotTables& tables = snapshot_tables();
        const std::uint64_t count = tables.objects_update_count;
        const bool touched = preview_state().handled_in_slice[*slot] != 0;
        native_pickup_state1_after_update(rdram, object, *slot, count, pass, touched);
        native_flash_after_update(rdram, object, *slot, count, pass, touched);
        native_pickup_state3_after_update(rdram, object, *slot, count, pass);
        native_pickup_state2_after_update(rdram, object, *slot, count, pass);
        native_pickup_state7_after_update(rdram, object, *slot, count, pass);
        native_pickup_state8_after_update(rdram, object, *slot, count, pass);
        NativeObjectShadow& reveal = tables.reveal[*slot];
        native_head_only_after_update(rdram, reveal.head, reveal.active, *slot, count, pass);
        PeriodicEffectRecord& periodic = tables.periodic[*slot];
        native_head_only_after_update(rdram, periodic.head, periodic.active, *slot, count, pass);
        if (pass && slice != nullptr) {
            native_preview_note_held_enemy(rdram, object, *slot, *slice);
            for (const PreviewSectionHome* home : native_preview_section_homes()) {
                if (home->iteration_end != nullptr) {
                    home->iteration_end(rdram, ctx, object, *slot);
                }
            }
            native_game_step_left(rdram, GameStepOwner::kObject, object, *slot);
        }
    }
    // Asked for its side effect: the running test keeps its note of the player current.
    static_cast<void>(native_gameplay_preview_running(rdram));
}

}  // namespace velm::native_preview
