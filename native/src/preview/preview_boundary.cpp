// The session's road into the preview, which no failure of the preview passes.
#include "native/preview/preview_boundary.h"

#include "native/enemies/enemy_preview_services.h"
#include "native/hook_boundary.h"
#include "native/preview/call_site_hook.h"
#include "native/preview/command_clock.h"
#include "native/preview/flight_projection.h"
#include "native/preview/homing_motion.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/object_births.h"
#include "native/preview/preview_program.h"
#include "native/preview/projectile_gravity.h"
#include "native/preview/running_test.h"

#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/world_module.h"

#include <exception>
#include <string>

namespace velm::native_preview {

namespace preview_boundary {

constexpr std::uint32_t kWorldSection = 0x70A50;

std::uint64_t world_scene() { return preview_services().section_generation(kWorldSection); }

// Inside the preview's own run of the world updates a failure travels out to the session's road
// into the preview, which logs it and drops the preview for the scene. A failure in the game's own
// pass has no such road: it ends the program with its message, as every native hook's does.
std::int32_t hook_at_its_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    if (native_time::native_time_current_or_suspended_slice() != nullptr) {
        return native_preview_call_site_hook(rdram, ctx, site);
    }
    return native_session::guarded<native_preview_call_site_hook>(rdram, ctx, site);
}

}  // namespace preview_boundary

using namespace preview_boundary;

void native_gameplay_preview_session_update(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    try {
        native_gameplay_preview_update(rdram, ctx, host_time_ns);
    } catch (const std::exception& failure) {
        preview_services().log(std::string{"Gameplay preview stopped for this scene: "} + failure.what());
        native_gameplay_preview_flush_shadows(rdram);
        preview_state().dropped_scene = world_scene();
    }
}

bool native_gameplay_preview_session_accepts(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (state.dropped_scene) {
        if (*state.dropped_scene == world_scene()) {
            return false;
        }
        state.dropped_scene.reset();
    }
    return native_gameplay_preview_accepts_frame(rdram);
}

void install_gameplay_preview_hooks() {
    ::native_gameplay_preview_accepts_frame.install(native_gameplay_preview_session_accepts);
    ::native_gameplay_preview_begin.install(native_gameplay_preview_begin);
    ::native_gameplay_preview_update.install(native_gameplay_preview_session_update);
    ::native_gameplay_preview_command_time.install(native_gameplay_preview_command_time);
    ::native_gameplay_preview_flush_shadows.install(native_gameplay_preview_flush_shadows);
    ::velm_native_projectile_gravity.install(native_preview_projectile_gravity);
    ::velm_native_flight_projection.install(native_preview_flight_projection);
    ::velm_native_homing_motion.install(native_preview_homing_motion);
    ::velm_native_homing_sample_field.install(native_preview_homing_sample_field);
    ::velm_native_homing_target_search.install(native_preview_homing_target_search);
    ::velm_native_homing_commit.install(native_preview_homing_commit);
    ::velm_native_preview_in_player_update.install([] { return preview_state().player_pass; });
    ::velm_native_in_preview_action_replay.install([] { return preview_state().action_replay_pass; });
    ::velm_native_preview_end_object_scopes.install(native_preview_end_object_scopes);
    ::velm_native_preview_end_projectile_scopes.install(native_preview_end_projectile_scopes);
    ::velm_native_kind105_skip_body.install(native_preview_kind105_skip_body);
    ::velm_native_in_native_flight_update.install(native_preview_in_native_flight_update);
    ::velm_native_kind105_tick_pass.install(native_preview_kind105_tick_pass);
    ::velm_native_kind105_reach.install(native_preview_kind105_reach);
    ::velm_native_kind105_capture.install(native_preview_kind105_capture);
    ::velm_native_kind105_capture_holds.install(native_preview_kind105_capture_holds);
    ::velm_native_preview_hook.install(hook_at_its_boundary);
    native_enemy::native_enemy_set_preview_services(
        {native_preview_in_world_update, native_preview_enemy_command_clock, native_preview_register_enemy_spawn});
}

void uninstall_gameplay_preview_hooks() {
    ::native_gameplay_preview_accepts_frame.uninstall();
    ::native_gameplay_preview_begin.uninstall();
    ::native_gameplay_preview_update.uninstall();
    ::native_gameplay_preview_command_time.uninstall();
    ::native_gameplay_preview_flush_shadows.uninstall();
    ::velm_native_projectile_gravity.uninstall();
    ::velm_native_flight_projection.uninstall();
    ::velm_native_homing_motion.uninstall();
    ::velm_native_homing_sample_field.uninstall();
    ::velm_native_homing_target_search.uninstall();
    ::velm_native_homing_commit.uninstall();
    ::velm_native_preview_in_player_update.uninstall();
    ::velm_native_in_preview_action_replay.uninstall();
    ::velm_native_preview_end_object_scopes.uninstall();
    ::velm_native_preview_end_projectile_scopes.uninstall();
    ::velm_native_kind105_skip_body.uninstall();
    ::velm_native_in_native_flight_update.uninstall();
    ::velm_native_kind105_tick_pass.uninstall();
    ::velm_native_kind105_reach.uninstall();
    ::velm_native_kind105_capture.uninstall();
    ::velm_native_kind105_capture_holds.uninstall();
    ::velm_native_preview_hook.uninstall();
    native_enemy::native_enemy_set_preview_services({});
}

}  // namespace velm::native_preview
