// The stationary pickup records of the object gate.
#include "native/preview/stationary_pickups.h"

#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"

#include "game/section00/resource_manager.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_memory.h"

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace stationary_pickups {

bool same_pickup(const StationaryPickupRecord& record, std::uint32_t object, std::uint32_t work, std::uint32_t model) {
    return record.object == object && record.work == work && record.model == model &&
           record.registration_serial == model_serial(model) &&
           record.animation_serial == model_animation_serial(model) && record.generation == preview_state().generation;
}

}  // namespace stationary_pickups

using namespace stationary_pickups;

StationarySample native_preview_stationary_sample(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    const GuestMemory mem{rdram};
    return {mem.u32(velm_object_record{mem, object}.rotation_y.address()),
            mem.u32(velm_object_work{mem, work}.grow_scale.address()),
            mem.u8(velm_object_work{mem, work}.grow_mode.address()),
            mem.u8(velm_object_work{mem, work}.scaled.address())};
}

void native_stationary_pickup_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work,
                                      std::uint32_t model, std::uint32_t slot, std::uint64_t update_count) {
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (slot >= kWorldObjectSlots || !slice) {
        return;
    }
    StationaryPickupRecord& record = snapshot_tables().stationary[slot];
    const StationarySample sample = native_preview_stationary_sample(rdram, object, work);
    if (record.valid && same_pickup(record, object, work, model) && record.tick_index == slice->tick_index &&
        record.tick_length == slice->tick_length && record.last_refresh_end == slice->offset &&
        record.latest == sample) {
        return;
    }
    record = {object,
              work,
              model,
              model_serial(model),
              model_animation_serial(model),
              preview_state().generation,
              slice->tick_index,
              slice->tick_length,
              slice->offset,
              slice->offset,
              update_count,
              sample,
              sample,
              true};
}

void native_stationary_pickup_restore(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                      std::uint64_t update_count) {
    if (slot >= kWorldObjectSlots) {
        return;
    }
    StationaryPickupRecord& record = snapshot_tables().stationary[slot];
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    if (!record.valid || !native_guest_range_in_rdram(work, 244)) {
        return;
    }
    const std::int16_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    if (kind < 111 || kind > 128 || mem.u8(velm_object_work{mem, work}.first_call.address()) != 0 ||
        mem.s32(object + velm_object_record::kState) != game::section03::pickup_state::kCollected) {
        return;
    }
    // Only a record that saw the whole tick, from its first slice to the one that ended it.
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    if (!same_pickup(record, object, work, model) || record.capture_offset != 0 ||
        record.last_refresh_end != record.tick_length || record.update_count + 1 != update_count ||
        !native_pickup_identity_current(rdram, object) ||
        native_preview_stationary_sample(rdram, object, work) != record.latest) {
        return;
    }
    mem.set_u32(velm_object_record{mem, object}.rotation_y.address(), record.tick_start.turn);
    mem.set_u32(velm_object_work{mem, work}.grow_scale.address(), record.tick_start.work_c4);
    mem.set_u8(velm_object_work{mem, work}.grow_mode.address(), static_cast<std::uint8_t>(record.tick_start.work_c8));
    mem.set_u8(velm_object_work{mem, work}.scaled.address(), static_cast<std::uint8_t>(record.tick_start.work_2a));
    record.valid = false;
}

}  // namespace velm::native_preview
