// The projectile update's sites: its entry, the state change of each projectile and the exit after
// a projectile's kind routine.
#include "native/preview/projectile_update_gates.h"

#include "native/preview/game_step_baselines.h"
#include "native/preview/kind105_shot.h"
#include "native/preview/object_births.h"
#include "native/preview/object_support.h"
#include "native/preview/player_projectiles.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/projectile_slots.h"
#include "runtime/guest_memory.h"

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace projectile_update_gates {

constexpr std::uint32_t kUpdateEntry = game::section03::fn::velm_projectiles_update;
constexpr std::uint32_t kStateChange = game::section03::site::kProjectileStateSite;
constexpr std::uint32_t kAfterKindRoutine = game::section03::site::kProjectileRoutineExitSite;
constexpr std::int16_t kLobbedKind = 89;

// The projectile in s1 as the projectile update hands it over, with its slot's identity.
struct Projectile {
    std::uint32_t object;
    std::optional<std::uint32_t> slot;
    std::uint32_t work;
    std::uint64_t serial;
};

Projectile projectile_in_s1(std::uint8_t* rdram, const guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto object = static_cast<std::uint32_t>(ctx->r[reg::s1]);
    const std::optional<std::uint32_t> slot = projectile_slot(object);
    if (!slot) {
        return {object, slot, 0, 0};
    }
    return {object, slot, mem.u32(object + velm_object_record::kWork),
            model_serial(mem.u32(object + velm_object_record::kPartHandles))};
}

bool known_at_tick_start(const Projectile& p) {
    const GameplayPreviewState& state = preview_state();
    return p.work == state.projectile_slice_works[*p.slot] && p.serial == state.projectile_slice_serials[*p.slot];
}

// The kinds whose models keep the game's own animation step: their state-change code stays the
// game's in the set-up run too.
bool keeps_own_step(std::int16_t kind) { return kind == 101 || kind == 103 || kind == 105; }

// The set-up run of a slice: a projectile born in the slice is registered once, from the slice's end.
std::int32_t state_change_in_setup(std::uint8_t* rdram, const Projectile& p) {
    if (!p.slot) {
        return 1;
    }
    GameplayPreviewState& state = preview_state();
    const bool registered =
        p.work == state.projectile_adoption_works[*p.slot] && p.serial == state.projectile_adoption[*p.slot];
    if (known_at_tick_start(p) || registered || !native_preview_projectile_kind_supported(rdram, p.object)) {
        return 1;
    }
    native_projectile_birth_stamp(rdram, p.object, false, false);
    state.projectile_adoption_works[*p.slot] = p.work;
    state.projectile_adoption[*p.slot] = p.serial;
    return keeps_own_step(velm_object_work{GuestMemory{rdram}, p.work}.kind) ? 1 : 0;
}

// A slice's pass runs the state change only for projectiles known at the tick's start, in their
// own scope; the others wait for the game's own pass.
std::int32_t state_change_in_pass(std::uint8_t* rdram, const Projectile& p) {
    if (!native_gameplay_preview_running(rdram) || native_time::native_time_current_slice() == nullptr || !p.slot ||
        !native_preview_projectile_kind_supported(rdram, p.object)) {
        return 1;
    }
    native_projectile_birth_stamp(rdram, p.object, false, false);
    if (!known_at_tick_start(p)) {
        return 1;
    }
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (!native_preview_plain_projectile(rdram, p.object) || !slice) {
        native_preview_open_projectile_scope(rdram, p.object);
        return 0;
    }
    const GameStepSlice step = native_game_step_enter(rdram, GameStepOwner::kProjectile, p.object, *p.slot, *slice);
    return step == GameStepSlice::kWaits ? 1 : 0;
}

std::int32_t state_change(std::uint8_t* rdram, const guest_context* ctx) {
    const GameplayPreviewState& state = preview_state();
    const Projectile p = projectile_in_s1(rdram, ctx);
    if (state.projectile_init_pass) {
        return state_change_in_setup(rdram, p);
    }
    if (state.projectiles_pass) {
        return state_change_in_pass(rdram, p);
    }
    // The game's own pass takes the step of a plain projectile from the game's values and leaves the
    // other projectiles the slices drive alone.
    if (p.slot && native_preview_plain_projectile(rdram, p.object)) {
        native_game_step_settle(rdram, GameStepOwner::kProjectile, p.object, *p.slot);
        return 0;
    }
    return native_gameplay_preview_running(rdram) && native_preview_projectile_kind_supported(rdram, p.object) ? 1 : 0;
}

// The game's own pass hands the projectiles to the preview, and the grabs reaching back with a catch
// take their tick's step on the preview's road, with simulated time hidden.
std::int32_t update_entry(std::uint8_t* rdram, const guest_context* ctx) {
    GameplayPreviewState& state = preview_state();
    if (state.projectile_init_pass || state.projectiles_pass) {
        return 0;
    }
    native_game_step_projectile_pass();
    if (!native_gameplay_preview_running(rdram)) {
        return 0;
    }
    state.projectiles_family = true;
    std::optional<native_time::SubsystemSuspension> hidden;
    if (native_time::native_time_current_slice() != nullptr) {
        hidden.emplace();
    }
    native_preview_run_kind105_flights(rdram, ctx);
    return 0;
}

// s1 holds the projectile, s0 its work block. A native pass that lost its world or its slice leaves
// the loop.
std::int32_t after_kind_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (!preview_state().projectiles_pass) {
        return 0;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!native_gameplay_preview_running(rdram) || slice == nullptr) {
        return 1;
    }
    const GuestMemory mem{rdram};
    const auto object = static_cast<std::uint32_t>(ctx->r[reg::s1]);
    const auto work = static_cast<std::uint32_t>(ctx->r[reg::s0]);
    if (const std::optional<std::uint32_t> slot = projectile_slot(object);
        slot && native_preview_plain_projectile(rdram, object)) {
        native_game_step_left(rdram, GameStepOwner::kProjectile, object, *slot);
    }
    if (slice->ends_source_tick() && (mem.s16(velm_object_work{mem, work}.kind.address()) == kLobbedKind ||
                                      mem.s32(object + velm_object_record::kState) == 0)) {
        initialize_player_projectiles(rdram, ctx);
    }
    return 0;
}

}  // namespace projectile_update_gates

using namespace projectile_update_gates;

std::optional<std::int32_t> native_preview_projectile_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                                  std::uint32_t site) {
    switch (site) {
        case kUpdateEntry:
            return update_entry(rdram, ctx);
        case kStateChange:
            return state_change(rdram, ctx);
        case kAfterKindRoutine:
            return after_kind_routine(rdram, ctx);
        default:
            return std::nullopt;
    }
}

}  // namespace velm::native_preview
