// The records of the objects published across the town walker's scene change.
#include "native/preview/area_objects.h"

#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/snapshot_records.h"

#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <optional>

using game::section00::velm_model_instance;
using game::section00::velm_object_record;
using game::section03::velm_object_kind;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace area_objects {

namespace s3 = game::section03;

constexpr std::uint32_t kModelSize = 132;
constexpr std::uint32_t kWorkSize = 220;
// The kinds whose descriptors lie in the kind table.
constexpr std::uint32_t kLastDescribedKind = 591;

std::uint32_t widened(std::int8_t value) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(value)); }
std::uint32_t widened(std::int16_t value) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(value)); }
// A byte field read as the signed byte the records compare.
std::uint32_t widened_byte(const GuestField<std::uint8_t>& field) {
    return widened(static_cast<std::int8_t>(field.get()));
}
// A float field's word as it lies in memory: the records compare bits, never values.
std::uint32_t word(const GuestMemory& mem, const GuestField<float>& field) { return mem.u32(field.address()); }

// The object, its work block and its model lie where the records may read them.
bool addresses_in_range(std::uint32_t object, std::uint32_t work, std::uint32_t model) {
    return native_guest_range_in_rdram(object, game::section00::objects::kRecordSize) &&
           native_guest_range_in_rdram(work, kWorkSize) && native_guest_range_in_rdram(model, kModelSize);
}

// The kind's descriptor routine, for a kind the descriptor table describes.
std::optional<std::uint32_t> kind_routine(const GuestMemory& mem, std::uint32_t work) {
    const std::int16_t kind = velm_object_work{mem, work}.kind;
    if (static_cast<std::uint32_t>(static_cast<std::int32_t>(kind)) > kLastDescribedKind) {
        return std::nullopt;
    }
    return velm_object_kind{mem, s3::object_kind_address(kind)}.per_frame_routine;
}

}  // namespace area_objects

using namespace area_objects;

AreaObjectTables& area_object_tables() {
    static AreaObjectTables tables;
    return tables;
}

AreaObjectFields native_area_object_fields(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work,
                                           std::uint32_t model) {
    const GuestMemory mem{rdram};
    const velm_object_record o{mem, object};
    const velm_object_work w{mem, work};
    return {static_cast<std::uint32_t>(o.state.get()),
            word(mem, o.rotation_y),
            word(mem, w.heading),
            word(mem, velm_model_instance{mem, model}.time),
            word(mem, o.x),
            word(mem, o.y),
            word(mem, o.z),
            word(mem, o.view_z),
            word(mem, o.rotation_x),
            word(mem, w.speed),
            word(mem, w.velocity_y),
            w.value[4],
            w.value[5],
            widened_byte(w.first_call),
            widened(w.counter[0]),
            widened(w.counter[1]),
            widened(w.counter[7]),
            widened(w.counter[8]),
            widened(w.per_frame_off),
            static_cast<std::uint8_t>(w.frozen.get()),
            widened(w.grow_mode),
            widened(w.kind),
            word(mem, w.velocity_z)};
}

AreaObjectRecord native_area_object_capture(std::uint8_t* rdram, std::uint32_t object) {
    if (!native_preview_object_supported(rdram, object)) {
        return {};
    }
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    const std::uint64_t serial = model_serial(model);
    const std::optional<std::uint32_t> routine = kind_routine(mem, work);
    if (!addresses_in_range(object, work, model) || serial == 0 || !routine) {
        return {};
    }
    return {object,
            work,
            model,
            *routine,
            serial,
            model_animation_serial(model),
            snapshot_tables().objects_update_count + 1,
            native_area_object_fields(rdram, object, work, model),
            true};
}

bool native_area_object_matches(std::uint8_t* rdram, const AreaObjectRecord& record) {
    if (rdram == nullptr || !addresses_in_range(record.object, record.work, record.model) ||
        record.registration_serial == 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (mem.u32(record.object + velm_object_record::kWork) != record.work ||
        mem.u32(record.object + velm_object_record::kPartHandles) != record.model ||
        model_serial(record.model) != record.registration_serial ||
        model_animation_serial(record.model) != record.animation_serial ||
        !native_preview_object_supported(rdram, record.object)) {
        return false;
    }
    const std::optional<std::uint32_t> routine = kind_routine(mem, record.work);
    return routine && *routine == record.kind_routine &&
           native_area_object_fields(rdram, record.object, record.work, record.model) == record.fields;
}

bool native_area_object_holds(std::uint8_t* rdram, const AreaObjectRecord& record) {
    return native_area_373_change_pending(rdram) && native_area_object_matches(rdram, record);
}

TownCharacterFields native_town_character_fields(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work,
                                                 std::uint32_t model) {
    const GuestMemory mem{rdram};
    const velm_object_record o{mem, object};
    const velm_object_work w{mem, work};
    return {static_cast<std::uint32_t>(o.state.get()),
            widened_byte(w.first_call),
            widened(w.counter[0]),
            widened(w.counter[1]),
            widened(w.counter[7]),
            widened(w.counter[8]),
            w.value[4],
            w.value[5],
            word(mem, o.rotation_y),
            word(mem, w.heading),
            word(mem, velm_model_instance{mem, model}.time)};
}

bool native_town_walker_record_holds(std::uint8_t* rdram, const TownWalkerRecord& record) {
    return native_town_kind26_holds(rdram, record.object, record.work, record.model, record.registration_serial) &&
           model_animation_serial(record.model) == record.animation_serial && native_area_373_requested(rdram) &&
           native_town_character_fields(rdram, record.object, record.work, record.model) == record.fields;
}

void native_area_objects_sweep(std::uint8_t* rdram) {
    AreaObjectTables& tables = area_object_tables();
    const std::uint64_t count = snapshot_tables().objects_update_count;
    for (AreaObjectRecord& record : tables.published) {
        record.valid = record.valid && record.update_mark >= count && native_area_object_holds(rdram, record);
    }
    for (TownWalkerRecord& record : tables.walkers) {
        record.valid = record.valid && record.update_mark >= count && native_town_walker_record_holds(rdram, record);
    }
}

bool native_area_objects_hold_in_game_pass(std::uint8_t* rdram, std::uint32_t slot) {
    AreaObjectTables& tables = area_object_tables();
    const std::uint64_t count = snapshot_tables().objects_update_count;
    AreaObjectRecord& published = tables.published[slot];
    TownWalkerRecord& walker = tables.walkers[slot];
    if (published.valid) {
        published.valid = false;
        if (published.update_mark == count && native_area_object_holds(rdram, published)) {
            walker.valid = false;
            return true;
        }
    }
    if (walker.valid) {
        walker.valid = false;
        return walker.update_mark == count && native_town_walker_record_holds(rdram, walker);
    }
    return false;
}

void native_area_objects_begin_slice() {
    for (AreaObjectRecord& record : area_object_tables().captured) {
        record.valid = false;
    }
}

void native_area_objects_flush(std::uint8_t* rdram) {
    AreaObjectTables& tables = area_object_tables();
    native_area_objects_begin_slice();
    for (AreaObjectRecord& record : tables.published) {
        record.valid = record.valid && native_area_object_holds(rdram, record);
    }
    for (AreaEventRecord& record : tables.area_events) {
        record.valid = false;
    }
    for (TownWalkerRecord& record : tables.walkers) {
        record.valid = record.valid && native_town_walker_record_holds(rdram, record);
    }
}

}  // namespace velm::native_preview
