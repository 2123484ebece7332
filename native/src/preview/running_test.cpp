// The preview's running test and the session's frame gate, both read from guest memory.
#include "native/preview/running_test.h"

#include "native/enemies/enemy_kinds.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace running_test {

namespace s3 = game::section03;

// The kind whose object holds the player while the preview drives it.
constexpr std::int32_t kHolderKind = 109;

bool world_state_ok(std::uint8_t* rdram, bool skip_area_change_flag, bool allow_hold) {
    return native_preview_world().play_state_ok(rdram, skip_area_change_flag, allow_hold);
}

// Drops a stale hold cache and, during the native object pass, takes the object being updated
// when it is the holder.
bool refresh_hold(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (!state.hold.valid || !native_preview_hold_identity_valid(rdram, state.hold)) {
        state.hold.valid = false;
    }
    if (state.hold.valid) {
        return true;
    }
    if (!state.objects_pass || native_time::native_time_current_slice() == nullptr) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    if (!native_enemy::native_enemy_actor_has_section_rows(rdram, object)) {
        return false;
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    const HoldIdentity candidate{
        object, mem.u32(object + velm_object_record::kWork), model, model_serial(model), state.generation, true};
    if (!native_preview_hold_identity_valid(rdram, candidate)) {
        return false;
    }
    state.hold = candidate;
    return true;
}

}  // namespace running_test

using namespace running_test;

bool native_preview_hold_identity_valid(std::uint8_t* rdram, const HoldIdentity& hold) {
    const GuestMemory mem{rdram};
    if (hold.generation != preview_state().generation ||
        !native_enemy::native_enemy_actor_has_section_rows(rdram, hold.object)) {
        return false;
    }
    const std::uint32_t work = mem.u32(hold.object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(hold.object + velm_object_record::kPartHandles);
    return work == hold.work && model == hold.model && model_serial(model) == hold.serial &&
           mem.s16(velm_object_work{mem, work}.kind.address()) == kHolderKind &&
           mem.s32(hold.object + velm_object_record::kState) == 2 &&
           mem.u8(velm_object_work{mem, work}.first_call.address()) == 1;
}

bool native_gameplay_preview_running(std::uint8_t* rdram) {
    if (!preview_state().timeline || !preview_services().session_runs_preview()) {
        return false;
    }
    if (world_state_ok(rdram, false, false)) {
        return true;
    }
    if (native_preview_world().player_held_by_object(GuestMemory{rdram})) {
        return refresh_hold(rdram) && world_state_ok(rdram, false, true);
    }
    return native_area_change_latch_holds(rdram) && world_state_ok(rdram, true, false);
}

bool native_gameplay_preview_accepts_frame(std::uint8_t* rdram) {
    if (world_state_ok(rdram, false, false)) {
        return true;
    }
    if (!preview_state().timeline || !native_preview_world().player_held_by_object(GuestMemory{rdram})) {
        return false;
    }
    return refresh_hold(rdram) && world_state_ok(rdram, false, true);
}

}  // namespace velm::native_preview
