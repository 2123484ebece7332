#pragma once
// Snapshot records: while the preview moves a pickup smoothly inside a tick it writes in-between
// values into the pickup's records, and before the game's next real object update every guarded
// field that still holds what the preview left gets back the value the game itself produced. A
// record learns within the tick which values the game changed (restore copy) and which the preview
// left (expected copy); at the settle a field is written back only while it equals its expected
// copy, so a value the game changed meanwhile stays.

#include "native/preview/preview_state.h"

#include <array>
#include <cstdint>

namespace velm::native_preview {

// Object +0xA0, work +0xC4, work bytes +0xC8 and +0x2A, object +0x18, +0x1C, +0x20, work +0x30.
using SnapshotSharedFields = std::array<std::uint32_t, 8>;

// The leading fields of every snapshot family's record.
struct SnapshotHead {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint16_t kind = 0;
    std::uint32_t family = 0;
    double rate = 0.0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t started_serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t change_offset = 0;
    std::uint64_t capture_offset = 0;
    std::uint64_t refreshed_end = 0;
    std::uint64_t update_count = 0;
    SnapshotSharedFields shared_restore{};
    SnapshotSharedFields shared_expected{};
    std::uint32_t model_time_restore = 0;
    std::uint32_t model_time_expected = 0;
    std::uint32_t model_word78_restore = 0;
    std::uint32_t model_word78_expected = 0;
    std::uint32_t model_word74_restore = 0;
    std::uint32_t model_word74_expected = 0;
    std::uint8_t model_flags_restore = 0;
    std::uint8_t model_flags_expected = 0;
    bool settled = false;
};

// A family's own fields after the head: restore copies, then expected copies.
template <std::size_t N>
struct SnapshotTail {
    std::array<std::uint32_t, N> restore{};
    std::array<std::uint32_t, N> expected{};
};

// A scattering pickup's values after one wander step of the game, bit for bit: object heading,
// x, y, z; work +0x00, +0x04, velocity x, y, z; the state word, the started byte and the counter
// (work halfword +0x34).
struct ScatterForecast {
    std::uint32_t heading = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t work_00 = 0;
    std::uint32_t work_04 = 0;
    std::uint32_t vx = 0;
    std::uint32_t vy = 0;
    std::uint32_t vz = 0;
    std::uint32_t state = 0;
    std::uint32_t started = 0;
    std::int32_t work_34 = 0;

    friend bool operator==(const ScatterForecast&, const ScatterForecast&) = default;
};

// Pickup state 3: object +0x10 heading, +0x9C x, +0xA4 z, work +0x00, +0x10, +0x14, +0x18.
struct PickupScatterSnapshot {
    SnapshotHead head;
    SnapshotTail<7> scatter;
    ScatterForecast forecast;
    bool active = false;
};

// Pickup state 7: object +0x10 heading, work +0x58 scale, work +0x5C.
struct PickupSpinSnapshot {
    SnapshotHead head;
    SnapshotTail<3> spin;
    bool active = false;
};

// Pickup state 2 attached to a parent object: the vertical speed (work +0x14) always, and while a
// parent is recorded the object's +0x0C, +0x10 heading, +0x9C, +0xA0, +0xA4 position words.
struct PickupAttachedSnapshot {
    SnapshotHead head;
    SnapshotTail<1> vy;
    float settle_speed = 0.0f;  // the settle query's answer, stored by the hook
    std::uint32_t parent = 0;   // the parent's object record; 0 without one
    SnapshotTail<5> attach;
    bool active = false;
};

// Pickup state 8 arcing: object +0x9C x and +0xA4 z; and the arc's parameters (work halfwords
// +0x34, +0x36, +0x44, +0xBE, +0xC0) as last seen, with the slice offset at which they last changed.
struct PickupArcSnapshot {
    SnapshotHead head;
    SnapshotTail<2> arc_position;
    std::array<std::int16_t, 5> arc{};
    std::uint64_t arc_changed_at = 0;
    bool active = false;
};

// Pickup state 1 (hovering): object +0x10 heading, +0x9C x, +0xA4 z, work +0x10, +0x14, +0x18.
struct PickupHoverSnapshot {
    SnapshotHead head;
    SnapshotTail<6> hover;
    bool active = false;
};

// The flash effect (kind 130) in state 10: object +0x9C x, +0xA4 z, work halfword +0x34, work
// +0x5C, +0x58, +0x14, +0x1C.
struct FlashSnapshot {
    SnapshotHead head;
    SnapshotTail<7> flash;
    bool active = false;
};

// Pickup state 4: the reveal counter (work halfword +0x34) and the offset at which it last changed.
struct NativeObjectShadow {
    SnapshotHead head;
    std::int16_t reveal_counter = 0;
    std::uint64_t reveal_changed_at = 0;
    bool active = false;
};

// A rising, shrinking or periodic effect object (pickup states 5 and 6, kinds 129 and 131): the
// head alone. `family` holds the object state at capture and `rate` the vertical speed (work +0x14);
// `change_offset` moves when the height changes and `capture_offset` when the first scale word does.
struct PeriodicEffectRecord {
    SnapshotHead head;
    bool active = false;
};

// A pickup resting in state 1 without hovering: object +0x10 (turn angle), work +0xC4, work bytes
// +0xC8 and +0x2A.
struct StationarySample {
    std::uint32_t turn = 0;
    std::uint32_t work_c4 = 0;
    std::uint32_t work_c8 = 0;
    std::uint32_t work_2a = 0;

    friend bool operator==(const StationarySample&, const StationarySample&) = default;
};

struct StationaryPickupRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t capture_offset = 0;
    std::uint64_t last_refresh_end = 0;
    std::uint64_t update_count = 0;
    StationarySample tick_start;
    StationarySample latest;
    bool valid = false;
};

struct SnapshotTables {
    std::array<PickupScatterSnapshot, kWorldObjectSlots> scatter{};
    std::array<PickupSpinSnapshot, kWorldObjectSlots> spin{};
    std::array<NativeObjectShadow, kWorldObjectSlots> reveal{};
    std::array<PickupHoverSnapshot, kWorldObjectSlots> hover{};
    std::array<PickupAttachedSnapshot, kWorldObjectSlots> attached{};
    std::array<PickupArcSnapshot, kWorldObjectSlots> arcs{};
    std::array<FlashSnapshot, kWorldObjectSlots> flash{};
    std::array<PeriodicEffectRecord, kWorldObjectSlots> periodic{};
    std::array<StationaryPickupRecord, kWorldObjectSlots> stationary{};
    // Incremented each time the game's own object update begins: a record settles only in the
    // real update right after the one it was captured in.
    std::uint64_t objects_update_count = 0;
};
SnapshotTables& snapshot_tables();
// Empties every table (the preview's flush).
void native_snapshot_tables_clear();

bool native_snapshot_identity_holds(std::uint8_t* rdram, const SnapshotHead& head);
SnapshotSharedFields native_snapshot_shared_fields(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);
void native_snapshot_settle_shared(std::uint8_t* rdram, SnapshotHead& head);

void native_pickup_state3_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count);
void native_pickup_state3_after_update(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass);
void native_pickup_state3_settle(std::uint8_t* rdram, PickupScatterSnapshot& record);

void native_pickup_state7_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count);
void native_pickup_state7_after_update(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass);
void native_pickup_state7_settle(std::uint8_t* rdram, PickupSpinSnapshot& record);

void native_pickup_state2_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count);
void native_pickup_state2_after_update(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass);
void native_pickup_state2_settle(std::uint8_t* rdram, PickupAttachedSnapshot& record);

void native_pickup_state8_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count);
void native_pickup_state8_after_update(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass);
void native_pickup_state8_settle(std::uint8_t* rdram, PickupArcSnapshot& record);

// Families 1 and 10 are told by the hook whether the object ran in this slice (`touched`).
void native_pickup_state1_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count);
void native_pickup_state1_after_update(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                       std::uint64_t update_count, bool objects_pass, bool touched);
void native_pickup_state1_settle(std::uint8_t* rdram, PickupHoverSnapshot& record);

void native_flash_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                          std::uint32_t slot, std::uint64_t update_count);
void native_flash_after_update(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                               std::uint64_t update_count, bool objects_pass, bool touched);
void native_flash_settle(std::uint8_t* rdram, FlashSnapshot& record);

void native_pickup_state4_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                  std::uint32_t slot, std::uint64_t update_count);

// Captured, or continued within the tick, at the object gate of every slice that runs the object;
// the rate is dropped once the rise or shrink has reached its end.
void native_periodic_effect_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                                    std::uint32_t slot, std::uint64_t update_count);
// The end of an object's iteration for the head-only records (the reveal record and the periodic
// effect record): in the native pass the expected copies take what the run left; in the game's own
// pass the record settles when it belongs to the tick before, and ends either way.
void native_head_only_after_update(std::uint8_t* rdram, SnapshotHead& head, bool& active, std::uint32_t slot,
                                   std::uint64_t update_count, bool objects_pass);

}  // namespace velm::native_preview
