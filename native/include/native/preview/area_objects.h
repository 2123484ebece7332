#pragma once
// The world objects the preview publishes across the town walker's scene change (area 253 to
// 373): in the native pass the hook captures each object as it stands at the end of its update
// (the first table), and when the scene change is taken the copies that still match go into a
// second table, by which the game's own pass, which follows while the area change runs, leaves
// those objects as the preview left them once. The kind-26 walker that took the change is held
// the same way, and each walker's reached scene trigger waits in an area-event record for the
// slice that ends its tick. The records outlive a flush only while the change they belong to is
// still pending and the guest still shows what they recorded.

#include "native/preview/preview_state.h"

#include <array>
#include <cstdint>

namespace velm::native_preview {

// State; object +0x10; work +0x04; model +0x64; object +0x9C, +0xA0, +0xA4, +0x08, +0x0C; work
// +0x00, +0x14, +0x58, +0x5C; work byte +0x28; work halfwords +0x34, +0x36, +0x42, +0x44; work
// bytes +0x29, +0xC9, +0xC8; work halfword +0x20; work +0x18. Bytes and halfwords are
// sign-extended, except the frozen byte +0xC9.
using AreaObjectFields = std::array<std::uint32_t, 23>;

struct AreaObjectRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint32_t kind_routine = 0;  // the kind descriptor's per-frame routine
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t update_mark = 0;  // the objects-update count + 1 at capture: the pass it holds in
    AreaObjectFields fields{};
    bool valid = false;
};

// State; work byte +0x28; work halfwords +0x34, +0x36, +0x42, +0x44; work +0x58, +0x5C; object
// +0x10; work +0x04; model +0x64 (the byte and halfwords sign-extended).
using TownCharacterFields = std::array<std::uint32_t, 11>;

// The kind-26 walker that took the scene change, as it stood then.
struct TownWalkerRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t update_mark = 0;
    TownCharacterFields fields{};
    bool valid = false;
};

// A kind-26 walker reached its scene trigger in this tick.
struct AreaEventRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    bool valid = false;
};

struct AreaObjectTables {
    std::array<AreaObjectRecord, kWorldObjectSlots> captured{};   // written in the native pass
    std::array<AreaObjectRecord, kWorldObjectSlots> published{};  // held in the game's own pass
    std::array<TownWalkerRecord, kWorldObjectSlots> walkers{};
    std::array<AreaEventRecord, kWorldObjectSlots> area_events{};
};
AreaObjectTables& area_object_tables();

AreaObjectFields native_area_object_fields(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work,
                                           std::uint32_t model);
// The object as it stands, valid only for a supported object with a registered model in range.
AreaObjectRecord native_area_object_capture(std::uint8_t* rdram, std::uint32_t object);
// The guest still shows the object as recorded: the same object, kind routine, serials and fields.
bool native_area_object_matches(std::uint8_t* rdram, const AreaObjectRecord& record);
// It matches, and the change to area 373 is still pending.
bool native_area_object_holds(std::uint8_t* rdram, const AreaObjectRecord& record);

TownCharacterFields native_town_character_fields(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work,
                                                 std::uint32_t model);
bool native_town_walker_record_holds(std::uint8_t* rdram, const TownWalkerRecord& record);

// The game's own pass begins, its objects-update count already counted: published objects and
// walkers meant for an earlier pass, or that no longer hold, are dropped.
void native_area_objects_sweep(std::uint8_t* rdram);
// The game's own pass meets the object of `slot`: true when it is a published object or walker
// meant for this pass that still holds, which the pass then leaves as the preview left it. A
// record is used up by the pass that meets it, holding or not.
bool native_area_objects_hold_in_game_pass(std::uint8_t* rdram, std::uint32_t slot);

// A new slice: the hook captures afresh what each object leaves in it.
void native_area_objects_begin_slice();
// The flush's part: every record ends, except the published objects and walkers that still hold
// with guest RAM, whose change the game has yet to make.
void native_area_objects_flush(std::uint8_t* rdram);

}  // namespace velm::native_preview
