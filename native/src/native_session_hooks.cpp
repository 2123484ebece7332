#include "native/native_session_hooks.h"

#include "native/camera_input.h"
#include "native/cheats.h"
#include "native/cutscene_timeline.h"
#include "native/early_start.h"
#include "native/frame_bank_registry.h"
#include "native/model_simulation.h"
#include "native/modern_camera.h"
#include "native/music_request.h"
#include "native/native_program.h"
#include "native/native_scheduler.h"
#include "native/ordinary_camera.h"
#include "native/ui_frame.h"
#include "native/ui_scene.h"
#include "native/ui_source.h"

#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/shell.h"

namespace velm::native_session {

void install_wake_handling_hooks();
void install_game_loop_hooks();
void install_task_dispatch_hooks();
void install_resource_barrier_hooks();
void install_process_slot_gate();
void install_source_update_hooks();
void install_framebuffer_copy_hooks();

namespace {

const void* current_unpublished_frame() { return native_current_unpublished_frame(); }

}  // namespace

void install_native_session_hooks() {
    install_wake_handling_hooks();
    install_game_loop_hooks();
    install_task_dispatch_hooks();
    install_resource_barrier_hooks();
    install_process_slot_gate();
    install_source_update_hooks();
    install_cheat_hooks();
    install_early_start_hooks();
    install_music_request_hooks();
    install_ui_source_hooks();
    install_ui_frame_hooks();
    install_ui_stage_map_hooks();
    install_ui_scene_hooks();
    native_cutscene::install_cutscene_timeline_hooks();
    install_frame_bank_registry_hooks();
    install_framebuffer_copy_hooks();
    native_model::install_model_simulation_hooks();
    native_camera::install_ordinary_camera_hooks();
    native_camera::install_camera_input_hooks();
    native_camera::install_modern_camera_hooks();
    ::native_current_unpublished_frame.install(current_unpublished_frame);
    ::native_frame_rate_set.install(apply_frame_rate_setting);
}

}  // namespace velm::native_session
