// The single end of a preview: every shadow record is invalidated, the generation moves on so
// anything that escaped is stale, and the timeline is let go (an update still advancing it keeps
// its own reference). Without guest RAM nothing is written to the guest.
#include "native/enemies/enemy_stores.h"
#include "native/input_samples.h"
#include "native/preview/area_objects.h"
#include "native/preview/flash_delay_sites.h"
#include "native/preview/flash_motion.h"
#include "native/preview/flight_projection.h"
#include "native/preview/game_step_baselines.h"
#include "native/preview/orbit_sites.h"
#include "native/preview/pickup_motion.h"
#include "native/preview/player_motion_sites.h"
#include "native/preview/player_tick_latches.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_program.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/slice_contacts.h"
#include "native/preview/snapshot_records.h"
#include "native/preview/town_character_sites.h"

namespace velm::native_preview {

void native_gameplay_preview_flush_shadows(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    native_enemy::native_enemy_reset();
    if (rdram != nullptr) {
        native_input::native_input_flush_to_game(rdram);
    }
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        native_preview_settle_kind24_hold(rdram, slot);
    }
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        native_preview_settle_heading_guard(rdram, slot);
    }
    state.hook_mark = 0;
    state.handled_in_slice.fill(0);
    native_area_objects_flush(rdram);
    native_preview_release_player(rdram);
    native_preview_release_enemies(rdram);
    native_preview_restore_game_contacts(rdram);
    for (PickupIdentityRecord& record : state.pickup_identities) {
        record.valid = false;
    }
    for (PickupTickStartMark& mark : state.pickup_tick_marks) {
        mark.valid = false;
    }
    state.held_enemies.fill({});
    native_snapshot_tables_clear();
    native_game_step_flush(rdram);
    pickup_motion_records().fill({});
    flash_motion_tables() = {};
    flash_delay_records().fill({});
    orbit_tables() = {};
    native_town_character_tables_clear();
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        if (home->clear_tables != nullptr) {
            home->clear_tables();
        }
    }
    player_tick_latches() = {};
    player_motion_records() = {};
    flight_motion_command() = {};
    ++state.generation;
    state.timeline.reset();
    state.base_time = 0;
    state.last_time = 0;
    state.tick_bound = 0;
    state.tick_host_time = 0;
    state.player_family = state.camera_family = state.objects_family = state.projectiles_family = false;
    state.player_pass = state.camera_pass = state.objects_pass = state.projectiles_pass = false;
    native_input::native_input_end_capture();
    state.object_births.fill({});
    for (CharacterStateMark& mark : state.character_marks) {
        mark.valid = false;
    }
    state.command_omits_offset = false;
    state.command_includes_duration = false;
    state.hold.valid = false;
    for (EnemySpawnRecord& spawn : state.enemy_spawns) {
        spawn.valid = false;
    }
    state.projectile_births.fill({});
    state.tick_start_actors.valid = false;
    state.pre_action_actors.valid = false;
    state.area_change_latch.valid = false;
    state.projectile_slice_works.fill(0);
    state.projectile_slice_serials.fill(0);
    state.projectile_adoption.fill(0);
    state.projectile_adoption_works.fill(0);
    state.probe = {};
}

}  // namespace velm::native_preview
