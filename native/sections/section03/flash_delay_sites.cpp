// The flash delay sites.
#include "native/preview/flash_delay_sites.h"

#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_collection.h"
#include "runtime/guest_memory.h"

#include <stdexcept>

using game::section00::velm_object_record;
using game::section03::velm_object_kind;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace flash_delay_sites {

namespace s3 = game::section03;

constexpr std::uint32_t kDelayedAction = s3::site::kBurstWaitSite;
constexpr std::uint32_t kRoutineEnd = s3::site::kBurstWaitExitSite;
constexpr std::uint32_t kFlashRoutine = s3::fn::velm_burst_piece_update;
constexpr std::uint32_t kFirstState = 1;

// The flash whose routine is running, as the record describes it for this slice.
FlashDelayRecord current_flash(std::uint8_t* rdram, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::uint32_t work =
        native_guest_range_in_rdram(object, s3::kObjectRecordSize) ? mem.u32(object + velm_object_record::kWork) : 0;
    const bool identity =
        object >= kWorldObjectRecords && (object - kWorldObjectRecords) % s3::kObjectRecordSize == 0 &&
        native_guest_range_in_rdram(object, s3::kObjectRecordSize) &&
        native_guest_range_in_rdram(work, s3::kObjectWorkSize) && work == mem.u32(s3::kCurrentWork) &&
        velm_object_work{mem, work}.kind == s3::kBurstPieceKind &&
        velm_object_kind{mem, s3::object_kind_address(s3::kBurstPieceKind)}.per_frame_routine == kFlashRoutine &&
        velm_object_kind{mem, s3::object_kind_address(s3::kBurstPieceKind)}.contact_routine ==
            s3::empty_contact::kKind130;
    if (!identity) {
        throw std::logic_error("Invalid flash delay actor or callback identity");
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    const std::uint64_t serial = model_serial(model);
    if (!world_object_slot(object) || serial == 0) {
        throw std::logic_error("Unregistered flash delay model");
    }
    return {object,
            work,
            model,
            serial,
            native_model::native_model_animation_serial(native_model::native_model_simulation(), model),
            preview_state().generation,
            slice.tick_index,
            slice.tick_length,
            velm_object_work{mem, work}.counter[0],
            velm_object_work{mem, work}.counter[8],
            mem.u32(object + velm_object_record::kState),
            true};
}

std::int32_t delayed_action(const FlashDelayRecord& flash, std::uint32_t slot, const SimulationSlice& slice) {
    if (!slice.ends_source_tick() || flash_delay_records()[slot] == flash) {
        return 1;
    }
    GameplayPreviewState& state = preview_state();
    if (state.objects_pass) {
        state.command_includes_duration = true;
    }
    if (flash.state != kFirstState) {
        throw std::logic_error("Flash delay invoked outside state1");
    }
    return 0;
}

}  // namespace flash_delay_sites

using namespace flash_delay_sites;

std::array<FlashDelayRecord, 570>& flash_delay_records() {
    static std::array<FlashDelayRecord, 570> records{};
    return records;
}

std::optional<std::int32_t> native_preview_flash_delay_site(std::uint8_t* rdram, std::uint32_t site) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if ((site != kDelayedAction && site != kRoutineEnd) || slice == nullptr) {
        return std::nullopt;
    }
    const FlashDelayRecord flash = current_flash(rdram, *slice);
    const std::uint32_t slot = *world_object_slot(flash.object);
    if (site == kDelayedAction) {
        return delayed_action(flash, slot, *slice);
    }
    if (slice->ends_source_tick()) {
        flash_delay_records()[slot] = flash;
    }
    return 0;
}

}  // namespace velm::native_preview
