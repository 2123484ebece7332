#include "native/enemies/enemy_motion.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_guards.h"
#include "native/enemies/enemy_latches.h"
#include "native/enemies/enemy_model_samples.h"
#include "native/enemies/enemy_object_hooks.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_velocity_record.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/spawner.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/overlays.h"

#include <memory>

namespace velm::native_enemy {

namespace {

std::unique_ptr<EnemyKindTable> installed_enemy_kind_table;

bool enemy_section_loaded(std::uint32_t section_rom) { return native_overlay_section_is_loaded(section_rom) != 0; }

}  // namespace

void install_enemy_motion(const std::vector<EnemyKindRoutines>& routines, EnemyLogSink log) {
    auto table = std::make_unique<EnemyKindTable>(routines, enemy_section_loaded, log);
    native_enemy_set_kind_table(table.get());
    installed_enemy_kind_table = std::move(table);
    velm_native_detach_child_guard.install(native_enemy_detach_child_guard);
    velm_native_enemy_update.install(native_enemy_update);
    velm_native_enemy_update_gate.install(native_enemy_update_gate);
    velm_native_enemy_equation_hook.install(native_enemy_equation_hook);
    velm_native_enemy_evaluation_active.install(native_enemy_evaluation_active);
    velm_native_enemy_original_replay_active.install(native_enemy_replay_active);
    velm_native_enemy_latch_vertical_speed.install(native_enemy_latch_vertical_speed);
    velm_native_enemy_latch_heading_turn.install(native_enemy_latch_heading_turn);
    velm_native_enemy_latch_model.install(native_enemy_latch_model);
    velm_native_enemy_record_velocity.install(native_enemy_record_velocity);
    velm_native_enemy_object_is_driven.install(native_enemy_skip_hit_flash);
    velm_native_enemy_rerun_orientation.install(native_enemy_run_and_refresh);
    velm_native_model_ended_state.install(native_enemy_animation_end_flag);
    velm_native_enemy_animation_frame_reached.install(native_enemy_animation_frame_reached);
    velm_native_enemy_animation_at_start.install(native_enemy_animation_frame_at_start);
}

void uninstall_enemy_motion() {
    velm_native_detach_child_guard.uninstall();
    velm_native_enemy_update.uninstall();
    velm_native_enemy_update_gate.uninstall();
    velm_native_enemy_equation_hook.uninstall();
    velm_native_enemy_evaluation_active.uninstall();
    velm_native_enemy_original_replay_active.uninstall();
    velm_native_enemy_latch_vertical_speed.uninstall();
    velm_native_enemy_latch_heading_turn.uninstall();
    velm_native_enemy_latch_model.uninstall();
    velm_native_enemy_record_velocity.uninstall();
    velm_native_enemy_object_is_driven.uninstall();
    velm_native_enemy_rerun_orientation.uninstall();
    velm_native_model_ended_state.uninstall();
    velm_native_enemy_animation_frame_reached.uninstall();
    velm_native_enemy_animation_at_start.uninstall();
    native_enemy_set_kind_table(nullptr);
    installed_enemy_kind_table.reset();
}

}  // namespace velm::native_enemy
