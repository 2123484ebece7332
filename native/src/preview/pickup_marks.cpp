// The object gate's notes of a pickup.
#include "native/preview/pickup_marks.h"

#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <optional>

using game::section00::velm_object_record;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace pickup_marks {

struct PickupIdentity {
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
};

// The object's work block, model and serial when it is a world object of the pickup family.
std::optional<PickupIdentity> pickup_identity(std::uint8_t* rdram, std::uint32_t object) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    if (!world_object_slot(object) || !valid_work_address(work) ||
        !native_preview_pickup_family_kind(velm_object_work{mem, work}.kind)) {
        return std::nullopt;
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    return PickupIdentity{work, model, model_serial(model)};
}

}  // namespace pickup_marks

using namespace pickup_marks;

// A pickup, or one of the kinds that go with one: its twinkle, the burst piece that holds it, the
// sparkle that rises as one.
bool native_preview_pickup_family_kind(std::int32_t kind) {
    switch (native_preview_world().kind(kind).kind_class) {
        case WorldKindClass::pickup:
        case WorldKindClass::twinkle:
        case WorldKindClass::burst_piece:
        case WorldKindClass::sparkle_fall:
            return true;
        default:
            return false;
    }
}

bool native_preview_mark_pickup_tick_start(std::uint8_t* rdram, std::uint32_t object, const SimulationSlice& slice) {
    const std::optional<PickupIdentity> pickup = pickup_identity(rdram, object);
    if (!pickup || slice.offset != 0 || slice.duration >= kShortSliceUnits) {
        return false;
    }
    GameplayPreviewState& state = preview_state();
    state.pickup_tick_marks[*world_object_slot(object)] = {object,         pickup->work,      pickup->model,
                                                           pickup->serial, state.generation,  slice.tick_index,
                                                           slice.duration, slice.tick_length, true};
    return true;
}

void native_preview_record_pickup_identity(std::uint8_t* rdram, std::uint32_t object) {
    const std::optional<PickupIdentity> pickup = pickup_identity(rdram, object);
    if (!pickup) {
        return;
    }
    GameplayPreviewState& state = preview_state();
    state.pickup_identities[*world_object_slot(object)] = {object,         pickup->work,     pickup->model,
                                                           pickup->serial, state.generation, true};
}

}  // namespace velm::native_preview
