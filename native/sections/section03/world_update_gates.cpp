// The world update's and the player and camera updates' gates.
#include "native/preview/world_update_gates.h"

#include "game/section03/hook_sites.h"
#include "game/section03/player_update.h"
#include "game/section03/world_module.h"
#include "native/input_samples.h"
#include "native/presentation_services.h"
#include "native/preview/game_step_baselines.h"
#include "native/preview/object_gate.h"
#include "native/preview/preview_boundary.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/preview/slice_contacts.h"

namespace velm::native_preview {

namespace world_update_gates {

constexpr std::uint32_t kMainUpdateSite = game::section03::fn::velm_world_main_update;
constexpr std::uint32_t kPlayerUpdateEntry = game::section03::fn::velm_player_update;
constexpr std::uint32_t kCameraUpdateEntry = game::section03::site::kCameraModeRoutineSite;
constexpr std::uint32_t kCameraPassGuard = game::section03::site::kCameraButtonsSite;

// The preview catches up to the host's time here; what it drove this frame is decided afresh by
// the update entries that follow. A failure inside it is the boundary's to log and flush, never the
// game code's to carry.
// What the slices showed, and the contacts they found, go back to the game's before its tick finds
// its own contacts: after the slices have run to the tick's end, which may take slices of its own.
std::int32_t main_update(std::uint8_t* rdram, guest_context* ctx) {
    native_preview_release_player(rdram);
    native_preview_release_enemies(rdram);
    if (!native_gameplay_preview_running(rdram)) {
        native_preview_restore_game_contacts(rdram);
        return 0;
    }
    const std::int64_t now = native_session::native_steady_now();
    native_gameplay_preview_session_update(rdram, ctx, now);
    native_gameplay_preview_session_game_tick(rdram, ctx, now);
    native_game_step_settle_all(rdram);
    native_preview_settle_object_records(rdram);
    native_preview_hold_player_at_tick_start(rdram);
    native_preview_hold_enemies_at_tick_start(rdram);
    native_preview_restore_game_contacts(rdram);
    GameplayPreviewState& state = preview_state();
    state.player_family = state.camera_family = state.objects_family = state.projectiles_family = false;
    return 0;
}

std::int32_t player_entry(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (state.player_pass || !native_gameplay_preview_running(rdram)) {
        return 0;
    }
    // The slices own the pad while they run; the game's own B button still counts for the tick.
    native_input::native_input_keep_game_b_button(rdram);
    native_preview_release_player(rdram);
    native_preview_release_enemies(rdram);
    state.player_family = true;
    return 1;
}

std::int32_t camera_entry(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (state.camera_pass || !native_gameplay_preview_running(rdram)) {
        return 0;
    }
    state.camera_family = true;
    return 1;
}

}  // namespace world_update_gates

using namespace world_update_gates;

std::optional<std::int32_t> native_preview_world_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                             std::uint32_t site) {
    switch (site) {
        case kMainUpdateSite:
            return main_update(rdram, ctx);
        case kPlayerUpdateEntry:
            return player_entry(rdram);
        case kCameraUpdateEntry:
            return camera_entry(rdram);
        case kCameraPassGuard:
            // Inside a slice the camera's own guarded step is the preview's, whatever the world does.
            return preview_state().camera_pass ? 1 : 0;
        default:
            return std::nullopt;
    }
}

}  // namespace velm::native_preview
