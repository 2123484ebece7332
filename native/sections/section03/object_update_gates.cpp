// The object update's pass gates.
#include "native/preview/object_update_gates.h"

#include "native/model_simulation.h"
#include "native/preview/area_objects.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/preview/snapshot_records.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_memory.h"

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace object_update_gates {

namespace s3 = game::section03;

constexpr std::uint32_t kRoutineEntry = s3::fn::velm_objects_update;
constexpr std::uint32_t kSpawnContextReset = s3::site::kSpawnContextResetSite;
constexpr std::uint32_t kFadeInStep = s3::site::kObjectGrowStepSite;
constexpr std::uint32_t kFadeInEnd = s3::site::kObjectGrowEndSite;
constexpr std::uint32_t kFadeOutStep = s3::site::kObjectShrinkStepSite;
constexpr std::uint32_t kPerFrameExit = s3::site::kObjectRoutineExitSite;
constexpr std::int16_t kFadedFlashKind = 130;

// The game's own pass begins: records captured in the previous tick's slices may settle in it.
std::int32_t routine_entry(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (!state.objects_pass) {
        ++snapshot_tables().objects_update_count;
        native_area_objects_sweep(rdram);
        if (native_gameplay_preview_running(rdram)) {
            state.objects_family = true;
        }
    }
    return 0;
}

bool in_live_slice(std::uint8_t* rdram) {
    return native_gameplay_preview_running(rdram) && native_time::native_time_current_slice() != nullptr;
}

// The fade sites answer only for a pickup or flash the preview drives inside a live slice.
std::optional<std::uint32_t> faded_object(std::uint8_t* rdram) {
    if (!preview_state().objects_pass || !in_live_slice(rdram)) {
        return std::nullopt;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::uint32_t work = mem.u32(s3::kCurrentWork);
    if (!native_guest_range_in_rdram(work, s3::kObjectWorkSize)) {
        return std::nullopt;
    }
    const std::int16_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    const bool faded_kind = (kind >= s3::kFirstPickupKind && kind <= s3::kLastPickupKind) || kind == kFadedFlashKind;
    if (!faded_kind || !native_preview_object_supported(rdram, object)) {
        return std::nullopt;
    }
    return object;
}

// The fading flag clears once per tick, so inside a slice only the slice that ends the tick may
// clear it.
std::int32_t fade_in_end(std::uint8_t* rdram) {
    if (!faded_object(rdram)) {
        return 0;
    }
    return native_time::native_time_current_slice()->ends_source_tick() ? 0 : 1;
}

// The fade level (a double in f0) at the slice's end along the tick's step, for the model's
// simulation to latch the level the tick will reach.
std::int32_t fade_step(std::uint8_t* rdram, guest_context* ctx, double sign) {
    const std::optional<std::uint32_t> object = faded_object(rdram);
    if (!object) {
        return 0;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(s3::kCurrentWork);
    const double step = sign * mem.f64(s3::kGrowStep);
    ctx->f[0].d = native_model::native_model_scalar_update(
        native_model::native_model_simulation(), rdram, mem.u32(*object + velm_object_record::kPartHandles),
        velm_object_work{mem, work}.grow_scale.address(), static_cast<float>(ctx->f[0].d), step);
    return 1;
}

}  // namespace object_update_gates

using namespace object_update_gates;

std::optional<std::int32_t> native_preview_object_update_gate(std::uint8_t* rdram, guest_context* ctx,
                                                              std::uint32_t site) {
    switch (site) {
        case kRoutineEntry:
            return routine_entry(rdram);
        case kSpawnContextReset:
            // Only the game's own pass resets the spawn context.
            return preview_state().objects_pass ? 1 : 0;
        case kFadeInStep:
            return fade_step(rdram, ctx, 1.0);
        case kFadeInEnd:
            return fade_in_end(rdram);
        case kFadeOutStep:
            return fade_step(rdram, ctx, -1.0);
        case kPerFrameExit:
            // A native pass that lost its slice or its world leaves the object's block at once.
            return preview_state().objects_pass && !in_live_slice(rdram) ? 1 : 0;
        default:
            return std::nullopt;
    }
}

}  // namespace velm::native_preview
