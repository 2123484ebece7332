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
#include "native/preview/preview_section_home.h"
#include "native/preview/projectile_gravity.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"

#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/world_module.h"

#include <exception>
#include <string>

namespace velm::native_preview {

namespace preview_boundary {

std::uint64_t world_scene() {
    const PreviewSectionHome* world = native_preview_world_home();
    return world != nullptr ? preview_services().section_generation(world->section_rom) : 0;
}

// Inside the preview's own run of the world updates a failure travels out to the session's road
// into the preview, which logs it and drops the preview for the scene. A failure in the game's own
// pass has no such road: it ends the program with its message, as every native hook's does.
std::int32_t hook_at_its_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    if (native_time::native_time_current_or_suspended_slice() != nullptr) {
        return native_preview_call_site_hook(rdram, ctx, site);
    }
    return native_session::guarded<native_preview_call_site_hook>(rdram, ctx, site);
}

// The game's position step by the whole per-tick velocity, from where the slice put the shot.
void call_without_scope(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
    const native_time::SubsystemSuspension hidden;
    routine(rdram, ctx);
}

// A step of the preview on the session's road: a failure is logged and drops the preview for the
// scene, with what it wrote settled.
template <void (*Step)(std::uint8_t*, guest_context*, std::int64_t)>
void on_the_sessions_road(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    try {
        Step(rdram, ctx, host_time_ns);
    } catch (const std::exception& failure) {
        preview_services().log(std::string{"Gameplay preview stopped for this scene: "} + failure.what());
        native_gameplay_preview_flush_shadows(rdram);
        preview_state().dropped_scene = world_scene();
    } catch (...) {
        // The runtime ending the game's thread (a quit, a reset) is no failure of the preview's:
        // it settles what it wrote and lets the ending through.
        native_gameplay_preview_flush_shadows(rdram);
        throw;
    }
}

}  // namespace preview_boundary

using namespace preview_boundary;

void native_gameplay_preview_session_update(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    on_the_sessions_road<native_gameplay_preview_follow>(rdram, ctx, host_time_ns);
}

void native_gameplay_preview_session_game_tick(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns) {
    on_the_sessions_road<native_gameplay_preview_game_tick>(rdram, ctx, host_time_ns);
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

// Every slot the preview fills and what fills it, installed and emptied from this one list.
#define VELM_GAMEPLAY_PREVIEW_HOOKS(X)                                                         \
    X(native_gameplay_preview_accepts_frame, native_gameplay_preview_session_accepts)          \
    X(native_gameplay_preview_begin, native_gameplay_preview_begin)                            \
    X(native_gameplay_preview_update, native_gameplay_preview_session_update)                  \
    X(native_gameplay_preview_command_time, native_gameplay_preview_command_time)              \
    X(native_gameplay_preview_flush_shadows, native_gameplay_preview_flush_shadows)            \
    X(velm_native_projectile_gravity, native_preview_projectile_gravity)                       \
    X(velm_native_flight_projection, native_preview_flight_projection)                         \
    X(velm_native_homing_motion, native_preview_homing_motion)                                 \
    X(velm_native_homing_sample_field, native_preview_homing_sample_field)                     \
    X(velm_native_homing_target_search, native_preview_homing_target_search)                   \
    X(velm_native_homing_commit, native_preview_homing_commit)                                 \
    X(velm_native_preview_in_player_update, [] { return preview_state().player_pass; })        \
    X(velm_native_in_preview_action_replay, [] { return preview_state().action_replay_pass; }) \
    X(velm_native_preview_end_object_scopes, native_preview_end_object_scopes)                 \
    X(velm_native_preview_end_projectile_scopes, native_preview_end_projectile_scopes)         \
    X(velm_native_kind105_skip_body, native_preview_kind105_skip_body)                         \
    X(velm_native_in_native_flight_update, native_preview_in_native_flight_update)             \
    X(velm_native_kind105_tick_pass, native_preview_kind105_tick_pass)                         \
    X(velm_native_kind105_reach, native_preview_kind105_reach)                                 \
    X(velm_native_kind105_capture, native_preview_kind105_capture)                             \
    X(velm_native_kind105_capture_holds, native_preview_kind105_capture_holds)                 \
    X(velm_native_call_without_scope, call_without_scope)                                      \
    X(velm_native_preview_hook, hook_at_its_boundary)

void install_gameplay_preview_hooks() {
#define VELM_INSTALL_PREVIEW_HOOK(slot, hook) ::slot.install(hook);
    VELM_GAMEPLAY_PREVIEW_HOOKS(VELM_INSTALL_PREVIEW_HOOK)
#undef VELM_INSTALL_PREVIEW_HOOK
    native_enemy::native_enemy_set_preview_services(
        {native_preview_in_world_update, native_preview_enemy_command_clock, native_preview_register_enemy_spawn});
}

void uninstall_gameplay_preview_hooks() {
#define VELM_UNINSTALL_PREVIEW_HOOK(slot, hook) ::slot.uninstall();
    VELM_GAMEPLAY_PREVIEW_HOOKS(VELM_UNINSTALL_PREVIEW_HOOK)
#undef VELM_UNINSTALL_PREVIEW_HOOK
    native_enemy::native_enemy_set_preview_services({});
}

#undef VELM_GAMEPLAY_PREVIEW_HOOKS

}  // namespace velm::native_preview
