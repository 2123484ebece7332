// The snapshot head shared by every family, and the pickup families of states 3, 4 and 7.
#include "native/preview/snapshot_records.h"

#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"

#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <span>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace snapshot_records {

namespace s3 = game::section03;

// A guarded guest field: a word, halfword or byte of the object record or of its work block.
struct TrackedField {
    bool in_work;
    std::uint32_t offset;
    std::uint32_t size = 4;
};

constexpr TrackedField kSharedFields[] = {
    {false, 0xA0}, {true, 0xC4},  {true, 0xC8, 1}, {true, 0x2A, 1},
    {false, 0x18}, {false, 0x1C}, {false, 0x20},   {true, 0x30},
};
constexpr TrackedField kHoverFields[] = {
    {false, 0x10}, {false, 0x9C}, {false, 0xA4}, {true, 0x10}, {true, 0x14}, {true, 0x18},
};
constexpr TrackedField kFlashFields[] = {
    {false, 0x9C}, {false, 0xA4}, {true, 0x34, 2}, {true, 0x5C}, {true, 0x58}, {true, 0x14}, {true, 0x1C},
};
constexpr TrackedField kScatterFields[] = {
    {false, 0x10}, {false, 0x9C}, {false, 0xA4}, {true, 0x00}, {true, 0x10}, {true, 0x14}, {true, 0x18},
};
constexpr TrackedField kAttachedSpeed[] = {{true, 0x14}};
constexpr TrackedField kAttachFields[] = {{false, 0x0C}, {false, 0x10}, {false, 0x9C}, {false, 0xA0}, {false, 0xA4}};
constexpr TrackedField kArcFields[] = {{false, 0x9C}, {false, 0xA4}};
constexpr std::uint32_t kArcParameters[] = {0x34, 0x36, 0x44, 0xBE, 0xC0};
constexpr TrackedField kSpinFields[] = {{false, 0x10}, {true, 0x58}, {true, 0x5C}};
constexpr std::size_t kHeightField = 0;
constexpr std::size_t kFirstScaleField = 4;

constexpr std::uint32_t kModelTime = 0x64;
constexpr std::uint32_t kModelWord74 = game::section00::velm_model_instance::kOpacityFlag;
constexpr std::uint32_t kModelWord78 = 0x78;
constexpr std::uint32_t kModelFlags = 0x7C;
constexpr std::uint8_t kEndedBit = 0x02;
constexpr std::uint32_t kHighestWork = 0x807FFF0C;

struct Place {
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;

    std::uint32_t address(const TrackedField& field) const { return (field.in_work ? work : object) + field.offset; }
    std::uint32_t read(const TrackedField& field) const {
        switch (field.size) {
            case 1:
                return mem.u8(address(field));
            case 2:
                return mem.u16(address(field));
            default:
                return mem.u32(address(field));
        }
    }
    void write(const TrackedField& field, std::uint32_t value) const {
        switch (field.size) {
            case 1:
                mem.set_u8(address(field), static_cast<std::uint8_t>(value));
                break;
            case 2:
                mem.set_u16(address(field), static_cast<std::uint16_t>(value));
                break;
            default:
                mem.set_u32(address(field), value);
                break;
        }
    }
    // The settle rule: only a value that is still the one the preview left gets the game's back.
    void settle(const TrackedField& field, std::uint32_t restore, std::uint32_t expected) const {
        if (read(field) == expected) {
            write(field, restore);
        }
    }
};

template <std::size_t N>
std::array<std::uint32_t, N> read_fields(const Place& place, std::span<const TrackedField, N> fields) {
    std::array<std::uint32_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = place.read(fields[i]);
    }
    return values;
}

native_model::NativeModelSimulation& simulation() { return native_model::native_model_simulation(); }
std::uint64_t started_serial(std::uint32_t model) {
    return native_model::native_model_started_animation_serial(simulation(), model);
}

SnapshotHead fresh_head(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                        std::uint32_t family, const SimulationSlice& slice, std::uint64_t update_count) {
    const GuestMemory mem{rdram};
    SnapshotHead head;
    head.object = object;
    head.work = work;
    head.model = model;
    head.kind = mem.u16(velm_object_work{mem, work}.kind.address());
    head.family = family;
    head.registration_serial = model_serial(model);
    head.animation_serial = model_animation_serial(model);
    head.started_serial = started_serial(model);
    head.generation = preview_state().generation;
    head.tick_index = slice.tick_index;
    head.tick_length = slice.tick_length;
    head.change_offset = head.capture_offset = head.refreshed_end = slice.offset;
    head.update_count = update_count;
    head.shared_restore = head.shared_expected = native_snapshot_shared_fields(rdram, object, work);
    head.model_time_restore = head.model_time_expected = mem.u32(model + kModelTime);
    head.model_word78_restore = head.model_word78_expected = mem.u32(model + kModelWord78);
    head.model_word74_restore = head.model_word74_expected = mem.u32(model + kModelWord74);
    head.model_flags_restore = head.model_flags_expected = mem.u8(model + kModelFlags);
    return head;
}

bool continues(const SnapshotHead& head, bool active, std::uint32_t object, std::uint32_t work, std::uint32_t model,
               const SimulationSlice& slice) {
    return active && head.object == object && head.work == work && head.model == model &&
           head.registration_serial == model_serial(model) && head.generation == preview_state().generation &&
           head.tick_index == slice.tick_index && head.tick_length == slice.tick_length &&
           head.refreshed_end == slice.offset;
}

void adopt(std::uint32_t current, std::uint32_t expected, std::uint32_t& restore, bool& changed) {
    if (current != expected) {
        restore = current;
        changed = true;
    }
}

// What the game itself wrote since the preview last left the object: the restore copies take it.
// Answers the shared fields that changed, one bit per field.
std::uint32_t learn_head(std::uint8_t* rdram, SnapshotHead& head) {
    const GuestMemory mem{rdram};
    const SnapshotSharedFields current = native_snapshot_shared_fields(rdram, head.object, head.work);
    std::uint32_t changed_fields = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        bool changed = false;
        adopt(current[i], head.shared_expected[i], head.shared_restore[i], changed);
        changed_fields |= changed ? 1u << i : 0u;
    }
    bool ignored = false;
    adopt(mem.u32(head.model + kModelWord78), head.model_word78_expected, head.model_word78_restore, ignored);
    adopt(mem.u32(head.model + kModelWord74), head.model_word74_expected, head.model_word74_restore, ignored);
    const bool restarted = head.started_serial != started_serial(head.model);
    const std::uint32_t time = mem.u32(head.model + kModelTime);
    if (restarted || time != head.model_time_expected) {
        head.model_time_restore = time;
    }
    const std::uint8_t flags = mem.u8(head.model + kModelFlags);
    if (restarted || flags != head.model_flags_expected) {
        head.model_flags_restore = flags;
    }
    head.animation_serial = model_animation_serial(head.model);
    head.started_serial = started_serial(head.model);
    return changed_fields;
}

bool height_among(std::uint32_t changed_fields) { return (changed_fields & (1u << kHeightField)) != 0; }

// What the preview left after its run of the object: the expected copies take it.
void leave_head(std::uint8_t* rdram, SnapshotHead& head, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    head.shared_expected = native_snapshot_shared_fields(rdram, head.object, head.work);
    head.model_time_expected = mem.u32(head.model + kModelTime);
    head.model_word78_expected = mem.u32(head.model + kModelWord78);
    head.model_word74_expected = mem.u32(head.model + kModelWord74);
    head.model_flags_expected = mem.u8(head.model + kModelFlags);
    head.refreshed_end = slice.offset + slice.duration;
    head.animation_serial = model_animation_serial(head.model);
    head.started_serial = started_serial(head.model);
}

template <std::size_t N>
bool learn_tail(const Place& place, std::span<const TrackedField, N> fields, SnapshotTail<N>& tail) {
    bool changed = false;
    for (std::size_t i = 0; i < N; ++i) {
        adopt(place.read(fields[i]), tail.expected[i], tail.restore[i], changed);
    }
    return changed;
}

template <std::size_t N>
void settle_tail(const Place& place, std::span<const TrackedField, N> fields, const SnapshotTail<N>& tail) {
    for (std::size_t i = 0; i < N; ++i) {
        place.settle(fields[i], tail.restore[i], tail.expected[i]);
    }
}

// In the game's own pass a record made in the tick before gets the game's values back, once.
bool settles_in_game_pass(std::uint8_t* rdram, const SnapshotHead& head, std::uint64_t update_count) {
    return !head.settled && native_snapshot_identity_holds(rdram, head) &&
           velm_object_work{GuestMemory{rdram}, head.work}.frozen == 1 && head.refreshed_end <= head.tick_length &&
           head.update_count + 1 == update_count;
}

template <std::size_t N>
void carry_tail(const Place& place, std::span<const TrackedField, N> fields, const SnapshotTail<N>& old,
                SnapshotTail<N>& fresh) {
    for (std::size_t i = 0; i < N; ++i) {
        if (place.read(fields[i]) == old.expected[i]) {
            fresh.restore[i] = old.restore[i];
        }
    }
}

void carry_head(std::uint8_t* rdram, const SnapshotHead& old, SnapshotHead& fresh) {
    const GuestMemory mem{rdram};
    const SnapshotSharedFields current = native_snapshot_shared_fields(rdram, fresh.object, fresh.work);
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (current[i] == old.shared_expected[i]) {
            fresh.shared_restore[i] = old.shared_restore[i];
        }
    }
    if (mem.u32(fresh.model + kModelWord78) == old.model_word78_expected) {
        fresh.model_word78_restore = old.model_word78_restore;
    }
    if (mem.u32(fresh.model + kModelWord74) == old.model_word74_expected) {
        fresh.model_word74_restore = old.model_word74_restore;
    }
    if (old.started_serial == started_serial(fresh.model)) {
        if (mem.u32(fresh.model + kModelTime) == old.model_time_expected) {
            fresh.model_time_restore = old.model_time_restore;
        }
        if ((mem.u8(fresh.model + kModelFlags) & kEndedBit) == (old.model_flags_expected & kEndedBit)) {
            fresh.model_flags_restore = static_cast<std::uint8_t>((fresh.model_flags_restore & ~kEndedBit) |
                                                                  (old.model_flags_restore & kEndedBit));
        }
    }
}

// A record rebuilt before the game's own pass has run again (a slice of a later tick, the same
// objects-update count) still guards the game's values: where the guest holds what the preview left,
// the earlier record's restore copies are still the game's, and the guest's are the preview's.
bool carries_over(std::uint8_t* rdram, const SnapshotHead& old, bool active, std::uint32_t object, std::uint32_t work,
                  std::uint32_t model, std::uint64_t update_count) {
    return active && native_snapshot_identity_holds(rdram, old) && old.object == object && old.work == work &&
           old.model == model && old.update_count == update_count;
}

// A family whose tail is a fixed list of fields.
template <typename Record, std::size_t N>
struct TailFamily {
    std::uint32_t number;
    std::uint16_t kind;  // 0: the work block's own kind
    std::span<const TrackedField, N> fields;
    bool moves_change_offset;
    SnapshotTail<N> Record::*tail;

    void capture(std::uint8_t* rdram, Record& record, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                 std::uint64_t update_count) const {
        const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
        if (!slice) {
            return;
        }
        const Place place{GuestMemory{rdram}, object, work};
        if (continues(record.head, record.active, object, work, model, *slice)) {
            const bool height = height_among(learn_head(rdram, record.head));
            const bool tail_changed = learn_tail(place, fields, record.*tail);
            if (moves_change_offset && (height || tail_changed)) {
                record.head.change_offset = slice->offset;
            }
            return;
        }
        const Record old = record;
        record = Record{};
        record.head = fresh_head(rdram, object, work, model, number, *slice, update_count);
        if (kind != 0) {
            record.head.kind = kind;
        }
        (record.*tail).restore = (record.*tail).expected = read_fields(place, fields);
        record.active = true;
        if (carries_over(rdram, old.head, old.active, object, work, model, update_count)) {
            carry_head(rdram, old.head, record.head);
            carry_tail(place, fields, old.*tail, record.*tail);
        }
    }

    void settle(std::uint8_t* rdram, Record& record) const {
        settle_tail(Place{GuestMemory{rdram}, record.head.object, record.head.work}, fields, record.*tail);
        native_snapshot_settle_shared(rdram, record.head);
    }

    void after_update(std::uint8_t* rdram, Record& record, std::uint64_t update_count, bool objects_pass,
                      bool touched) const {
        if (!record.active) {
            return;
        }
        SnapshotHead& head = record.head;
        const GuestMemory mem{rdram};
        if (!objects_pass) {
            if (settles_in_game_pass(rdram, head, update_count)) {
                settle(rdram, record);
            }
            record.active = false;
            return;
        }
        const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
        if (slice && native_time::native_time_current_or_suspended_slice() != nullptr && touched &&
            native_snapshot_identity_holds(rdram, head) && slice->tick_index == head.tick_index &&
            slice->tick_length == head.tick_length) {
            leave_head(rdram, head, *slice);
            (record.*tail).expected = read_fields(Place{mem, head.object, head.work}, fields);
        }
    }
};

constexpr TailFamily<PickupScatterSnapshot, 7> kScatter{3, 0, kScatterFields, true, &PickupScatterSnapshot::scatter};
constexpr TailFamily<PickupSpinSnapshot, 3> kSpin{7, 0, kSpinFields, false, &PickupSpinSnapshot::spin};
constexpr TailFamily<PickupHoverSnapshot, 6> kHover{1, 0, kHoverFields, false, &PickupHoverSnapshot::hover};
constexpr TailFamily<FlashSnapshot, 7> kFlash{10, 130, kFlashFields, false, &FlashSnapshot::flash};

constexpr TailFamily<PickupArcSnapshot, 2> kArc{8, 0, kArcFields, false, &PickupArcSnapshot::arc_position};

bool handled(std::uint32_t slot) { return preview_state().handled_in_slice[slot] != 0; }

std::array<std::int16_t, 5> arc_parameters(const GuestMemory& mem, std::uint32_t work) {
    std::array<std::int16_t, 5> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = mem.s16(work + kArcParameters[i]);
    }
    return values;
}

// The object record of the slot an attached pickup names as its parent, or 0.
std::uint32_t parent_of(const GuestMemory& mem, std::uint32_t work) {
    const std::int16_t slot = mem.s16(velm_object_work{mem, work}.parent.address());
    return slot == -1 ? 0 : game::section03::object_record_address(slot);
}

void attached_capture(std::uint8_t* rdram, PickupAttachedSnapshot& record, std::uint32_t object, std::uint32_t work,
                      std::uint32_t model, std::uint64_t update_count) {
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (!slice) {
        return;
    }
    const GuestMemory mem{rdram};
    const Place place{mem, object, work};
    const std::uint32_t parent = parent_of(mem, work);
    if (continues(record.head, record.active, object, work, model, *slice) && record.parent == parent) {
        const bool height = height_among(learn_head(rdram, record.head));
        bool moved = learn_tail(place, std::span<const TrackedField, 1>{kAttachedSpeed}, record.vy);
        if (record.parent != 0) {
            moved = learn_tail(place, std::span<const TrackedField, 5>{kAttachFields}, record.attach) || moved;
        }
        if (height || moved) {
            record.head.change_offset = slice->offset;
        }
        return;
    }
    const PickupAttachedSnapshot old = record;
    record = PickupAttachedSnapshot{};
    record.head = fresh_head(rdram, object, work, model, 2, *slice, update_count);
    record.vy.restore = record.vy.expected = read_fields(place, std::span<const TrackedField, 1>{kAttachedSpeed});
    record.parent = parent;
    record.attach.restore = record.attach.expected =
        read_fields(place, std::span<const TrackedField, 5>{kAttachFields});
    record.active = true;
    if (carries_over(rdram, old.head, old.active, object, work, model, update_count)) {
        carry_head(rdram, old.head, record.head);
        carry_tail(place, std::span<const TrackedField, 1>{kAttachedSpeed}, old.vy, record.vy);
        carry_tail(place, std::span<const TrackedField, 5>{kAttachFields}, old.attach, record.attach);
    }
}

void attached_settle(std::uint8_t* rdram, PickupAttachedSnapshot& record) {
    const Place place{GuestMemory{rdram}, record.head.object, record.head.work};
    if (record.parent != 0) {
        settle_tail(place, std::span<const TrackedField, 5>{kAttachFields}, record.attach);
    }
    settle_tail(place, std::span<const TrackedField, 1>{kAttachedSpeed}, record.vy);
    native_snapshot_settle_shared(rdram, record.head);
}

}  // namespace snapshot_records

using namespace snapshot_records;

SnapshotTables& snapshot_tables() {
    static SnapshotTables tables;
    return tables;
}

void native_snapshot_tables_clear() {
    SnapshotTables& tables = snapshot_tables();
    const std::uint64_t count = tables.objects_update_count;
    tables.scatter.fill({});
    tables.spin.fill({});
    tables.reveal.fill({});
    tables.hover.fill({});
    tables.attached.fill({});
    tables.arcs.fill({});
    tables.flash.fill({});
    tables.periodic.fill({});
    tables.stationary.fill({});
    tables.objects_update_count = count;
}

bool native_snapshot_identity_holds(std::uint8_t* rdram, const SnapshotHead& head) {
    if (head.generation != preview_state().generation || head.object % 4 != 0 || head.object < kGuestRamBase ||
        head.object > 0x807FFF34u || head.work % 4 != 0 || head.work < kGuestRamBase || head.work > kHighestWork) {
        return false;
    }
    const GuestMemory mem{rdram};
    return mem.u32(head.object + velm_object_record::kWork) == head.work &&
           mem.u32(head.object + velm_object_record::kPartHandles) == head.model &&
           mem.u16(velm_object_work{mem, head.work}.kind.address()) == head.kind &&
           model_serial(head.model) == head.registration_serial;
}

SnapshotSharedFields native_snapshot_shared_fields(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    return read_fields(Place{GuestMemory{rdram}, object, work}, std::span<const TrackedField, 8>{kSharedFields});
}

void native_snapshot_settle_shared(std::uint8_t* rdram, SnapshotHead& head) {
    const GuestMemory mem{rdram};
    const Place place{mem, head.object, head.work};
    for (std::size_t i = 0; i < head.shared_restore.size(); ++i) {
        place.settle(kSharedFields[i], head.shared_restore[i], head.shared_expected[i]);
    }
    const auto settle_word = [&](std::uint32_t address, std::uint32_t restore, std::uint32_t expected) {
        if (mem.u32(address) == expected) {
            mem.set_u32(address, restore);
        }
    };
    settle_word(head.model + kModelWord78, head.model_word78_restore, head.model_word78_expected);
    settle_word(head.model + kModelWord74, head.model_word74_restore, head.model_word74_expected);
    if (head.started_serial == started_serial(head.model)) {
        settle_word(head.model + kModelTime, head.model_time_restore, head.model_time_expected);
        // Only the ended bit is the preview's; the game's other flag bits stay as they are.
        const std::uint8_t flags = mem.u8(head.model + kModelFlags);
        if ((flags & kEndedBit) == (head.model_flags_expected & kEndedBit)) {
            mem.set_u8(head.model + kModelFlags,
                       static_cast<std::uint8_t>((flags & ~kEndedBit) | (head.model_flags_restore & kEndedBit)));
        }
    }
    head.settled = true;
}

void native_pickup_state2_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count) {
    if (slot < kWorldObjectSlots) {
        attached_capture(rdram, snapshot_tables().attached[slot], object, work, model, update_count);
    }
}

void native_pickup_state2_after_update(std::uint8_t* rdram, std::uint32_t /*object*/, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass) {
    if (slot >= kWorldObjectSlots || !snapshot_tables().attached[slot].active) {
        return;
    }
    PickupAttachedSnapshot& record = snapshot_tables().attached[slot];
    SnapshotHead& head = record.head;
    const GuestMemory mem{rdram};
    if (!objects_pass) {
        if (settles_in_game_pass(rdram, head, update_count)) {
            attached_settle(rdram, record);
        }
        record.active = false;
        return;
    }
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (slice && handled(slot) && native_snapshot_identity_holds(rdram, head) && slice->tick_index == head.tick_index &&
        slice->tick_length == head.tick_length) {
        leave_head(rdram, head, *slice);
        const Place place{mem, head.object, head.work};
        record.vy.expected = read_fields(place, std::span<const TrackedField, 1>{kAttachedSpeed});
        if (record.parent != 0) {
            record.attach.expected = read_fields(place, std::span<const TrackedField, 5>{kAttachFields});
        }
    }
}

void native_pickup_state2_settle(std::uint8_t* rdram, PickupAttachedSnapshot& record) {
    attached_settle(rdram, record);
}

void native_pickup_state8_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count) {
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (slot >= kWorldObjectSlots || !slice) {
        return;
    }
    PickupArcSnapshot& record = snapshot_tables().arcs[slot];
    const bool continued = continues(record.head, record.active, object, work, model, *slice);
    kArc.capture(rdram, record, object, work, model, update_count);
    const std::array<std::int16_t, 5> current = arc_parameters(GuestMemory{rdram}, work);
    if (!continued || current != record.arc) {
        record.arc = current;
        record.arc_changed_at = slice->offset;
    }
}

void native_pickup_state8_after_update(std::uint8_t* rdram, std::uint32_t /*object*/, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass) {
    if (slot < kWorldObjectSlots) {
        kArc.after_update(rdram, snapshot_tables().arcs[slot], update_count, objects_pass, handled(slot));
    }
}

void native_pickup_state8_settle(std::uint8_t* rdram, PickupArcSnapshot& record) { kArc.settle(rdram, record); }

void native_pickup_state3_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count) {
    if (slot < kWorldObjectSlots) {
        kScatter.capture(rdram, snapshot_tables().scatter[slot], object, work, model, update_count);
    }
}

void native_pickup_state3_after_update(std::uint8_t* rdram, std::uint32_t /*object*/, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass) {
    if (slot < kWorldObjectSlots) {
        kScatter.after_update(rdram, snapshot_tables().scatter[slot], update_count, objects_pass, handled(slot));
    }
}

void native_pickup_state3_settle(std::uint8_t* rdram, PickupScatterSnapshot& record) { kScatter.settle(rdram, record); }

void native_pickup_state7_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count) {
    if (slot < kWorldObjectSlots) {
        kSpin.capture(rdram, snapshot_tables().spin[slot], object, work, model, update_count);
    }
}

void native_pickup_state7_after_update(std::uint8_t* rdram, std::uint32_t /*object*/, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass) {
    if (slot < kWorldObjectSlots) {
        kSpin.after_update(rdram, snapshot_tables().spin[slot], update_count, objects_pass, handled(slot));
    }
}

void native_pickup_state7_settle(std::uint8_t* rdram, PickupSpinSnapshot& record) { kSpin.settle(rdram, record); }

void native_pickup_state4_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count) {
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (slot >= kWorldObjectSlots || !slice) {
        return;
    }
    NativeObjectShadow& record = snapshot_tables().reveal[slot];
    const std::int16_t counter = velm_object_work{GuestMemory{rdram}, work}.counter[0];
    if (continues(record.head, record.active, object, work, model, *slice)) {
        learn_head(rdram, record.head);
        if (counter != record.reveal_counter) {
            record.reveal_counter = counter;
            record.reveal_changed_at = slice->offset;
        }
        return;
    }
    const NativeObjectShadow old = record;
    record = NativeObjectShadow{};
    record.head = fresh_head(rdram, object, work, model, 4, *slice, update_count);
    record.reveal_counter = counter;
    record.reveal_changed_at = slice->offset;
    record.active = true;
    if (carries_over(rdram, old.head, old.active, object, work, model, update_count)) {
        carry_head(rdram, old.head, record.head);
    }
}

void native_pickup_state1_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count) {
    if (slot < kWorldObjectSlots) {
        kHover.capture(rdram, snapshot_tables().hover[slot], object, work, model, update_count);
    }
}

void native_pickup_state1_after_update(std::uint8_t* rdram, std::uint32_t /*object*/, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass, bool touched) {
    if (slot < kWorldObjectSlots) {
        kHover.after_update(rdram, snapshot_tables().hover[slot], update_count, objects_pass, touched);
    }
}

void native_pickup_state1_settle(std::uint8_t* rdram, PickupHoverSnapshot& record) { kHover.settle(rdram, record); }

void native_flash_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                          std::uint32_t slot, std::uint64_t update_count) {
    if (slot < kWorldObjectSlots) {
        kFlash.capture(rdram, snapshot_tables().flash[slot], object, work, model, update_count);
    }
}

void native_flash_after_update(std::uint8_t* rdram, std::uint32_t /*object*/, std::uint32_t slot,
                               std::uint64_t update_count, bool objects_pass, bool touched) {
    if (slot < kWorldObjectSlots) {
        kFlash.after_update(rdram, snapshot_tables().flash[slot], update_count, objects_pass, touched);
    }
}

void native_flash_settle(std::uint8_t* rdram, FlashSnapshot& record) { kFlash.settle(rdram, record); }

void native_periodic_effect_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                    std::uint32_t slot, std::uint64_t update_count) {
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (slot >= kWorldObjectSlots || !slice) {
        return;
    }
    const GuestMemory mem{rdram};
    PeriodicEffectRecord& record = snapshot_tables().periodic[slot];
    SnapshotHead& head = record.head;
    if (continues(head, record.active, object, work, model, *slice)) {
        const std::uint32_t changed = learn_head(rdram, head);
        if (height_among(changed)) {
            head.change_offset = slice->offset;
        }
        if ((changed & (1u << kFirstScaleField)) != 0) {
            head.capture_offset = slice->offset;
        }
    } else {
        const PeriodicEffectRecord old = record;
        record = PeriodicEffectRecord{};
        head =
            fresh_head(rdram, object, work, model, mem.u32(object + velm_object_record::kState), *slice, update_count);
        head.rate = mem.f32(velm_object_work{mem, work}.velocity_y.address());
        record.active = true;
        if (carries_over(rdram, old.head, old.active, object, work, model, update_count)) {
            carry_head(rdram, old.head, head);
        }
    }
    const PreviewWorld& world = native_preview_world();
    const PreviewPickupState pickup = world.pickup_state(head.kind, static_cast<std::int32_t>(head.family));
    if (pickup == PreviewPickupState::none) {
        return;
    }
    // Past the end of its rise or shrink the pickup stands still for the rest of the tick.
    const double scale = std::bit_cast<float>(head.shared_restore[kFirstScaleField]);
    const double height = std::bit_cast<float>(head.shared_restore[kHeightField]);
    if (world.pickup_motion_ended(mem, pickup, work, scale, height)) {
        head.rate = 0.0;
    }
}

void native_head_only_after_update(std::uint8_t* rdram, SnapshotHead& head, bool& active, std::uint32_t slot,
                                   std::uint64_t update_count, bool objects_pass) {
    if (!active) {
        return;
    }
    if (!objects_pass) {
        if (settles_in_game_pass(rdram, head, update_count)) {
            native_snapshot_settle_shared(rdram, head);
        }
        active = false;
        return;
    }
    const std::optional<SimulationSlice>& slice = preview_state().preview_slice;
    if (slice && slot < kWorldObjectSlots && handled(slot) && native_snapshot_identity_holds(rdram, head) &&
        slice->tick_index == head.tick_index && slice->tick_length == head.tick_length) {
        leave_head(rdram, head, *slice);
    }
}

}  // namespace velm::native_preview
