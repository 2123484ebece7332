// The reaching grab's hooks and the preview's runs of its routine.
#include "native/preview/kind105_shot.h"

#include "../../src/preview/pass_flag.h"
#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/projectile_jabs_and_grab.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cmath>
#include <optional>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace kind105_shot {

// The reach switch's jump table: one case address per animation frame 0..48.
constexpr std::uint32_t kReachJumpTable = 0x80210898;
constexpr std::uint32_t kReachCases = 49;

struct ReachCase {
    std::uint32_t address;
    float distance;
};
constexpr ReachCase kReachCaseDistances[] = {
    {0x801D0650, 400.0f}, {0x801D0660, 380.0f}, {0x801D0670, 360.0f}, {0x801D0680, 290.0f}, {0x801D0690, 220.0f},
    {0x801D06A0, 150.0f}, {0x801D06B0, 80.0f},  {0x801D06C0, 31.0f},  {0x801D06D0, 18.0f},
};

// The table's cases lie three frames apart.
constexpr std::int32_t kReachStep = 3;
// From here on the animation is past the table's last step.
constexpr float kReachEnd = 51.0f;
constexpr std::int16_t kReachingBack = 2;
constexpr std::int16_t kGrabKind = 105;
// The caught object's word in the shot's work block.
constexpr std::uint32_t kCaughtObject = 0x48;

// The game hands the catch hooks only the shot's work block: the shot is the live projectile slot
// that holds it.
std::optional<std::uint32_t> shot_record(const GuestMemory& mem, std::uint32_t work) {
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (mem.s32(record + velm_object_record::kState) != 0 && mem.u32(record + velm_object_record::kWork) == work) {
            return record;
        }
    }
    return std::nullopt;
}

}  // namespace kind105_shot

using namespace kind105_shot;

float native_preview_routine_distance(std::uint8_t* rdram, std::uint32_t index) {
    if (index >= kReachCases) {
        return 0.0f;
    }
    const std::uint32_t target = GuestMemory{rdram}.u32(kReachJumpTable + 4 * index);
    for (const ReachCase& reach : kReachCaseDistances) {
        if (reach.address == target) {
            return reach.distance;
        }
    }
    return 0.0f;
}

bool native_preview_kind105_skip_body() {
    return native_time::native_time_current_slice() != nullptr && !preview_state().kind105_routine_pass;
}

bool native_preview_in_native_flight_update() { return preview_state().kind105_routine_pass; }

bool native_preview_kind105_tick_pass() { return preview_state().kind105_pass; }

float native_preview_kind105_reach(std::uint8_t* rdram, float time) {
    if (!std::isfinite(time) || time < 0.0f || time >= kReachEnd) {
        return 0.0f;
    }
    const std::int32_t case_index = kReachStep * guest_trunc_w(time / static_cast<float>(kReachStep));
    const auto index = static_cast<std::uint32_t>(case_index);
    const float from = native_preview_routine_distance(rdram, index);
    const float to = native_preview_routine_distance(rdram, index + kReachStep);
    return from + (to - from) * (time - static_cast<float>(case_index)) / static_cast<float>(kReachStep);
}

void native_preview_kind105_capture(std::uint8_t* rdram, std::uint32_t work) {
    if (const std::optional<std::uint32_t> record = shot_record(GuestMemory{rdram}, work)) {
        native_preview_keep_kind105_catch(rdram, *record);
    }
}

void native_preview_keep_kind105_catch(std::uint8_t* rdram, std::uint32_t record) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(record + velm_object_record::kWork);
    const std::uint32_t caught = mem.u32(work + kCaughtObject);
    if (native_preview_is_world_object(rdram, caught)) {
        native_model::native_model_capture_actor(native_model::native_model_simulation(), rdram,
                                                 mem.u32(record + velm_object_record::kPartHandles),
                                                 work + kCaughtObject, caught);
    }
}

bool native_preview_kind105_capture_holds(std::uint8_t* rdram, std::uint32_t work) {
    const GuestMemory mem{rdram};
    const std::uint32_t caught = mem.u32(work + kCaughtObject);
    if (!world_object_slot(caught) || mem.s32(caught + velm_object_record::kState) == 0 ||
        !valid_work_address(mem.u32(caught + velm_object_record::kWork))) {
        return false;
    }
    const std::optional<std::uint32_t> record = shot_record(mem, work);
    return record && native_model::native_model_captured_actor_holds(
                         native_model::native_model_simulation(), rdram,
                         mem.u32(*record + velm_object_record::kPartHandles), work + kCaughtObject, caught);
}

void native_run_kind105_routine(std::uint8_t* rdram, const guest_context* regs, std::uint32_t object,
                                std::uint32_t work) {
    guest_context registers;
    native_session::native_copy_guest_context(&registers, regs);
    const SavedFlag pass{preview_state().kind105_routine_pass};
    GuestCall{rdram, &registers}.arg(object).arg(work).call_at(game::section03::fn::velm_s3_core_801D05A8);
}

void native_preview_run_kind105_flights(std::uint8_t* rdram, const guest_context* ctx) {
    const SavedFlag pass{preview_state().kind105_pass};
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (mem.s32(record + velm_object_record::kState) == 0 ||
            !native_preview_projectile_kind_supported(rdram, record)) {
            continue;
        }
        const std::uint32_t work = mem.u32(record + velm_object_record::kWork);
        if (mem.s16(velm_object_work{mem, work}.kind.address()) == kGrabKind &&
            mem.s16(velm_object_work{mem, work}.counter[0].address()) == kReachingBack) {
            native_run_kind105_routine(rdram, ctx, record, work);
        }
    }
}

}  // namespace velm::native_preview
