// One slice of the preview: the slice becomes current, the game's controller words show the
// slice's host instant, and the game's world updates run on a private copy of the register file.
// Between the steps the preview is re-checked, so that a flush or a lost running test in the middle
// of a slice ends it cleanly; every road out of the slice gives the controller words back, restores
// the outer preview slice and closes the scope.
#include "native/preview/preview_program.h"

#include "native/enemies/enemy_validity.h"
#include "native/input_samples.h"
#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/area_objects.h"
#include "native/preview/command_clock.h"
#include "native/preview/object_births.h"
#include "native/preview/object_support.h"
#include "native/preview/player_actions.h"
#include "native/preview/player_projectiles.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"
#include "native/preview/running_test.h"
#include "native/preview/slice_contacts.h"
#include "pass_flag.h"

#include "game/section00/camera.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <algorithm>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace slice_step {

namespace s0 = game::section00;
namespace s3 = game::section03;
namespace world = game::section03::velm_world_globals;

// The game's first two camera records, which the camera update leaves for the orbit positions.
constexpr std::uint32_t kMainCamera = s0::kSceneRecords;
constexpr std::uint32_t kSecondCamera = s0::kSceneRecords + 52;

// Restores the preview slice and the hook mark on every road out of the slice, and closes an
// object's or projectile's own scope that a failing update left open, before the preview's scope
// closes.
class PreviewSliceGuard {
public:
    explicit PreviewSliceGuard(GameplayPreviewState& state) : state_(state), saved_(state.preview_slice) {}
    ~PreviewSliceGuard() {
        native_preview_end_object_scopes();
        native_preview_end_projectile_scopes();
        state_.hook_mark = 0;
        state_.preview_slice = saved_;
    }
    PreviewSliceGuard(const PreviewSliceGuard&) = delete;
    PreviewSliceGuard& operator=(const PreviewSliceGuard&) = delete;

private:
    GameplayPreviewState& state_;
    std::optional<SimulationSlice> saved_;
};

// The command time published for the player update; the saved publication comes back however the
// update ends.
class CommandPublication {
public:
    CommandPublication(GameplayPreviewState& state, const SimulationSlice& slice)
        : state_(state), publication_(state.publication), time_(state.published_command_time) {
        const GameplayCommandTime time = native_gameplay_command_time_of(slice);
        state_.published_command_time = time;
        state_.publication = state.generation;
    }
    ~CommandPublication() {
        state_.publication = publication_;
        state_.published_command_time = time_;
    }
    CommandPublication(const CommandPublication&) = delete;
    CommandPublication& operator=(const CommandPublication&) = delete;

private:
    GameplayPreviewState& state_;
    std::optional<std::uint64_t> publication_;
    std::optional<GameplayCommandTime> time_;
};

// The player standing where the world pins its picture (the stage's turntable) shows frame 0 for
// the whole slice.
void pin_player_frame(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    if (native_preview_world().player_frame_pinned(mem)) {
        native_model::native_model_override_frame(
            native_model::native_model_simulation(), rdram,
            mem.u32(mem.u32(s3::kPlayerObject) + velm_object_record::kPartHandles), 0.0f);
    }
}

// A live supported projectile whose slot holds another work block or model than at the slice's
// start appeared during the slice.
bool projectile_appeared(std::uint8_t* rdram) {
    const GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        if (mem.s32(record + velm_object_record::kState) != 0 &&
            native_preview_projectile_kind_supported(rdram, record) &&
            (mem.u32(record + velm_object_record::kWork) != state.projectile_slice_works[slot] ||
             model_serial(mem.u32(record + velm_object_record::kPartHandles)) !=
                 state.projectile_slice_serials[slot])) {
            return true;
        }
    }
    return false;
}

// Projectiles the hook created natively in this slice are the slot's own from now on.
void adopt_native_projectiles(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        const std::uint64_t serial = model_serial(mem.u32(record + velm_object_record::kPartHandles));
        if (state.projectile_adoption[slot] != 0 && serial == state.projectile_adoption[slot]) {
            state.projectile_slice_works[slot] = mem.u32(record + velm_object_record::kWork);
            state.projectile_slice_serials[slot] = serial;
        }
    }
}

void stamp_projectile_births(std::uint8_t* rdram, const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
        const std::uint32_t record = projectile_record(slot);
        const bool live = mem.s32(record + velm_object_record::kState) != 0;
        const std::uint32_t work = live ? mem.u32(record + velm_object_record::kWork) : 0;
        state.projectile_slice_works[slot] = work;
        state.projectile_slice_serials[slot] =
            live ? model_serial(mem.u32(record + velm_object_record::kPartHandles)) : 0;
        if (work == 0 || !native_preview_projectile_kind_supported(rdram, record)) {
            continue;
        }
        const ProjectileBirthRecord candidate =
            native_make_projectile_birth_record(rdram, record, native_slice_absolute_time(slice, false));
        ProjectileBirthRecord& birth = state.projectile_births[slot];
        if (!native_birth_records_same_projectile(birth, candidate)) {
            birth = candidate;
        }
        if (game::section03::velm_object_work{mem, work}.held_still()) {
            birth.birth += slice.duration;
        }
    }
}

// A frozen object does not age: its birth moves with every slice it sits through.
void carry_frozen_births(std::uint8_t* rdram, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    for (ObjectBirthRecord& birth : preview_state().object_births) {
        if (birth.born && birth.serial != 0 && game::section03::velm_object_work{mem, birth.work}.held_still()) {
            birth.birth += slice.duration;
        }
    }
}

}  // namespace slice_step

using namespace slice_step;

void native_gameplay_preview_slice_step(const SliceStepContext& step, const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    std::uint8_t* rdram = step.rdram;
    *step.slice_ran = true;
    const native_time::ContinuousSimulationScope scope{slice};
    guest_context registers;
    native_session::native_copy_guest_context(&registers, step.registers);

    const PreviewSliceGuard slice_guard{state};
    state.hook_mark = 0;
    native_area_objects_begin_slice();
    state.handled_in_slice.fill(0);
    state.preview_slice = slice;

    native_input::NativeInputOwnership input;
    const std::int64_t input_time = step.interval_start + static_cast<std::int64_t>(*step.accumulated / 60);
    const bool ends_tick = slice.offset + slice.duration == slice.tick_length;
    native_input::native_input_acquire_guest_controllers(
        input, rdram, ends_tick ? std::max(input_time, step.tick_end_input) : input_time);
    *step.accumulated += slice.duration;
    state.projectile_adoption.fill(0);
    state.projectile_adoption_works.fill(0);

    const auto check = [&] {
        return state.generation == step.generation && native_gameplay_preview_running(rdram) &&
               native_time::native_time_current_slice() != nullptr;
    };
    const GuestMemory mem{rdram};
    const PreviewWorldRoutines& routines = native_preview_world().routines;

    if (state.projectiles_family) {
        stamp_projectile_births(rdram, slice);
    }
    if (state.objects_family) {
        carry_frozen_births(rdram, slice);
        if (slice.offset == 0) {
            native_preview_find_tick_contacts(rdram, &registers);
        }
        {
            const PassFlag pass{state.objects_pass};
            GuestCall{rdram, &registers}.call_at(routines.objects_update);
            native_preview_end_object_scopes();
            native_enemy::native_enemy_refresh_signatures(rdram);
        }
        if (!check()) {
            return;
        }
    }
    if (state.player_family && mem.u32(world::kExitCountdown) == 0) {
        if (slice.offset == 0) {
            state.tick_start_actors = native_preview_snapshot_actor_pair(rdram);
        }
        {
            const PassFlag pass{state.player_pass};
            const CommandPublication publication{state, slice};
            native_preview_replay_player_contact(rdram, &registers);
            if (check()) {
                GuestCall{rdram, &registers}.arg(1u).call_at(routines.player_update);
            }
        }
        if (!check()) {
            return;
        }
        pin_player_frame(rdram);
        if (projectile_appeared(rdram)) {
            initialize_player_projectiles(rdram, &registers);
            if (!check()) {
                return;
            }
        }
        adopt_native_projectiles(rdram);
        if (!native_preview_player_action_frames(rdram, &registers, slice, check)) {
            return;
        }
    }
    if (state.projectiles_family) {
        {
            const PassFlag pass{state.projectiles_pass};
            GuestCall{rdram, &registers}.call_at(routines.projectiles_update);
            native_preview_end_projectile_scopes();
        }
        if (!check()) {
            return;
        }
    }
    if (state.player_family) {
        const std::uint32_t player_object = mem.u32(s3::kPlayerObject);
        GuestCall{rdram, &registers}
            .f12(mem.f32(player_object + velm_object_record::kWorldPosition))
            .f14(mem.f32(player_object + velm_object_record::kWorldPositionY))
            .arg_float_bits(mem.f32(player_object + velm_object_record::kWorldPositionZ))
            .call_at(routines.view_point_set);
    }
    if (state.camera_family && native_gameplay_preview_running(rdram)) {
        {
            const PassFlag pass{state.camera_pass};
            GuestCall{rdram, &registers}.call_at(routines.camera_update);
        }
        if (!check()) {
            return;
        }
        GuestCall{rdram, &registers}.arg(kMainCamera).call_at(s0::fn::velm_camera_orbit_position);
        GuestCall{rdram, &registers}.arg(kSecondCamera).call_at(s0::fn::velm_camera_orbit_position);
    }
}

}  // namespace velm::native_preview
