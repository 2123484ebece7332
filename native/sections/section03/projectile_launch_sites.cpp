// The launch, impact and probe sites of the player's projectiles.
#include "native/preview/projectile_launch_sites.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/object_support.h"
#include "native/preview/player_projectiles.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"
#include "projectile_launch_keys.h"

#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace projectile_launch_sites {

constexpr std::uint32_t kLobbedImpact = game::section03::site::kLobbedShotHopSite;
constexpr std::uint32_t kProbeBeforeFollowUp = game::section03::site::kProbeAheadAttackSite;
constexpr std::uint32_t kProbeAfterFollowUp = game::section03::site::kProbeAheadEndSite;
constexpr float kNewProjectileRate = 3.0f;

std::uint32_t reg32(const guest_context* ctx, int r) { return static_cast<std::uint32_t>(ctx->r[r]); }

bool in_live_slice(std::uint8_t* rdram) {
    return native_gameplay_preview_running(rdram) && native_time::native_time_current_slice() != nullptr;
}

std::int32_t lobbed_impact(std::uint8_t* rdram, const guest_context* ctx) {
    if (preview_state().projectiles_pass && in_live_slice(rdram)) {
        native_projectile_birth_stamp(rdram, reg32(ctx, reg::s1), true, false);
    }
    return 0;
}

// A jab or grab just launched (v0 = 1, the shot in s0 and its work block in s1; the other way round
// for the grab) takes its first step at once on the game's road, and its model runs at the
// projectiles' rate from here on. A grab that caught an object in that step keeps it through the
// model simulation.
std::int32_t launch(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t site) {
    if (!native_gameplay_preview_running(rdram) || reg32(ctx, reg::v0) != 1) {
        return 0;
    }
    const bool grab = site == projectile_launch_key::kLaunch105;
    const std::uint32_t object = reg32(ctx, grab ? reg::s1 : reg::s0);
    const std::uint32_t work = reg32(ctx, grab ? reg::s0 : reg::s1);
    if (!projectile_slot(object)) {
        return 0;
    }
    native_projectile_birth_stamp(rdram, object, true, false);
    guest_context registers;
    native_session::native_copy_guest_context(&registers, ctx);
    {
        std::optional<native_time::SubsystemSuspension> hidden;
        if (native_time::native_time_current_slice() != nullptr) {
            hidden.emplace();
        }
        native_preview_run_projectile_routine(&registers, object, work, site, rdram);
    }
    const std::uint32_t model = GuestMemory{rdram}.u32(object + velm_object_record::kPartHandles);
    native_model::native_model_acquire_owners(
        native_model::native_model_simulation(), rdram,
        [model](std::uint32_t candidate) {
            return candidate == model ? std::optional<float>{kNewProjectileRate} : std::nullopt;
        },
        false);
    if (grab) {
        native_preview_keep_kind105_catch(rdram, object);
    }
    return 0;
}

bool probe_applies(std::uint8_t* rdram) {
    const GameplayPreviewState& state = preview_state();
    return state.player_pass && state.preview_slice && in_live_slice(rdram);
}

// The slot's projectile as a birth record, empty when the slot holds none the preview drives.
ProjectileBirthRecord slot_identity(std::uint8_t* rdram, std::uint32_t slot) {
    const std::uint32_t record = projectile_record(slot);
    if (GuestMemory{rdram}.s32(record + velm_object_record::kState) == 0 ||
        !native_preview_projectile_kind_supported(rdram, record)) {
        return {};
    }
    return native_make_projectile_birth_record(rdram, record, preview_state().projectile_births[slot].birth);
}

bool probing_state(std::int32_t state) { return state == 24 || state == 25 || state == 27; }

std::int32_t probe_before(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    if (!probe_applies(rdram) ||
        !probing_state(mem.s32(mem.u32(game::section03::kPlayerObject) + velm_object_record::kState))) {
        return 0;
    }
    PlayerProbeSnapshot& probe = preview_state().probe;
    probe = {};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        probe.projectiles[slot] = slot_identity(rdram, slot);
    }
    probe.generation = preview_state().generation;
    probe.pending = true;
    return 0;
}

// A projectile the follow-up routine launched or replaced ages from the slice's start.
std::int32_t probe_after(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (!probe_applies(rdram) || !state.probe.pending) {
        return 0;
    }
    state.probe.pending = false;
    if (state.probe.generation != state.generation) {
        return 0;
    }
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const ProjectileBirthRecord now = slot_identity(rdram, slot);
        if (now.work == 0 || now == state.probe.projectiles[slot]) {
            continue;
        }
        native_projectile_birth_stamp(rdram, projectile_record(slot), true, true);
        state.probe.birth_keys[slot] = state.projectile_births[slot].birth;
    }
    return 0;
}

}  // namespace projectile_launch_sites

using namespace projectile_launch_sites;

std::optional<std::int32_t> native_preview_projectile_launch_site(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site) {
    switch (site) {
        case kLobbedImpact:
            return lobbed_impact(rdram, ctx);
        case projectile_launch_key::kLaunch101:
        case projectile_launch_key::kLaunch103:
        case projectile_launch_key::kLaunch105:
            return launch(rdram, ctx, site);
        case kProbeBeforeFollowUp:
            return probe_before(rdram);
        case kProbeAfterFollowUp:
            return probe_after(rdram);
        default:
            return std::nullopt;
    }
}

}  // namespace velm::native_preview
