// The object update's per-object gate, in the native pass and in the game's own.
#include "native/preview/object_gate.h"

#include "native/preview/area_objects.h"
#include "native/preview/game_step_baselines.h"
#include "native/preview/held_enemies.h"
#include "native/preview/object_births.h"
#include "native/preview/object_support.h"
#include "native/preview/pickup_marks.h"
#include "native/preview/pickup_motion.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/preview_world.h"
#include "native/preview/running_test.h"
#include "native/preview/slice_contacts.h"
#include "native/preview/snapshot_records.h"
#include "native/preview/stationary_pickups.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <array>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace object_gate {

namespace s3 = game::section03;

struct GateObject {
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t model;
    std::uint32_t slot;
    bool work_in_ram;
    std::int16_t kind;  // 0 without a work block in guest RAM
    std::int32_t state;
    PreviewPickupState pickup_state;  // none for an object that is no pickup

    bool pickup() const { return pickup_state != PreviewPickupState::none; }
    bool flash() const { return native_preview_world().kind(kind).kind_class == WorldKindClass::burst_piece; }
};

GateObject gate_object(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot) {
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const bool in_ram = native_guest_range_in_rdram(work, s3::kObjectWorkSize);
    const std::int16_t kind = in_ram ? mem.s16(velm_object_work{mem, work}.kind.address()) : std::int16_t{0};
    const std::int32_t state = mem.s32(object + velm_object_record::kState);
    return {object, work,  mem.u32(object + velm_object_record::kPartHandles), slot, in_ram,
            kind,   state, native_preview_world().pickup_state(kind, state)};
}

void capture_records(std::uint8_t* rdram, const GateObject& o) {
    if (!o.work_in_ram) {
        return;
    }
    const std::uint64_t count = snapshot_tables().objects_update_count;
    if (o.flash()) {
        native_flash_capture(rdram, o.object, o.work, o.model, o.slot, count);
    }
    if (o.pickup()) {
        switch (o.pickup_state) {
            case PreviewPickupState::scatter:
                native_pickup_state3_capture(rdram, o.object, o.work, o.model, o.slot, count);
                break;
            case PreviewPickupState::carried:
                native_pickup_state2_capture(rdram, o.object, o.work, o.model, o.slot, count);
                break;
            case PreviewPickupState::grow:
                native_pickup_state4_capture(rdram, o.object, o.work, o.model, o.slot, count);
                break;
            case PreviewPickupState::ring:
                native_pickup_state8_capture(rdram, o.object, o.work, o.model, o.slot, count);
                break;
            case PreviewPickupState::spin_out:
                native_pickup_state7_capture(rdram, o.object, o.work, o.model, o.slot, count);
                break;
            default:
                break;
        }
    }
    const bool hovering = native_preview_pickup_hovering(rdram, o.object, o.work);
    if (hovering) {
        native_pickup_state1_capture(rdram, o.object, o.work, o.model, o.slot, count);
    }
    if (native_rise_record_applies(rdram, o.object, o.work)) {
        native_periodic_effect_capture(rdram, o.object, o.work, o.model, o.slot, count);
    }
    if (o.pickup_state == PreviewPickupState::idle && !hovering) {
        native_stationary_pickup_capture(rdram, o.object, o.work, o.model, o.slot, count);
    }
}

std::int32_t native_pass(std::uint8_t* rdram, std::uint32_t object) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!native_gameplay_preview_running(rdram) || slice == nullptr || !slot ||
        !native_preview_object_supported(rdram, object)) {
        return 1;
    }
    const GateObject o = gate_object(rdram, object, *slot);
    if (native_preview_mark_pickup_tick_start(rdram, object, *slice)) {
        return 1;
    }
    if (native_preview_enemy_spawn_waits(rdram, object, o.slot) ||
        native_preview_enemy_held_for_tick(rdram, object, o.slot, *slice)) {
        return 1;
    }
    if (!native_preview_common_routine_object(rdram, object)) {
        native_preview_open_object_scope(rdram, object);
    } else if (native_game_step_enter(rdram, GameStepOwner::kObject, object, o.slot, *slice) == GameStepSlice::kWaits) {
        return 1;
    }
    GameplayPreviewState& preview = preview_state();
    native_preview_record_pickup_identity(rdram, object);
    capture_records(rdram, o);
    preview.handled_in_slice[o.slot] = 1;
    return 0;
}

// Each record settles in the game's pass right after the tick it was made in (`count` is that
// pass's); any other is dropped. A record settled before the tick's contacts is not settled again:
// what the contact pass has written since is the game's.
template <typename Record, typename Settle>
void settle_or_drop(std::uint8_t* rdram, Record& record, std::uint64_t count, Settle settle) {
    if (!record.active || record.head.settled) {
        return;
    }
    const SnapshotHead& head = record.head;
    if (native_snapshot_identity_holds(rdram, head) && head.tick_length >= head.refreshed_end &&
        head.update_count + 1 == count) {
        settle(rdram, record);
    } else {
        record.active = false;
    }
}

void settle_records(std::uint8_t* rdram, std::uint32_t slot, std::uint64_t count) {
    SnapshotTables& tables = snapshot_tables();
    settle_or_drop(rdram, tables.hover[slot], count, native_pickup_state1_settle);
    settle_or_drop(rdram, tables.flash[slot], count, native_flash_settle);
    settle_or_drop(rdram, tables.scatter[slot], count, native_pickup_state3_settle);
    settle_or_drop(rdram, tables.attached[slot], count, native_pickup_state2_settle);
    const auto shared = [](std::uint8_t* ram, auto& record) { native_snapshot_settle_shared(ram, record.head); };
    settle_or_drop(rdram, tables.reveal[slot], count, shared);
    settle_or_drop(rdram, tables.arcs[slot], count, native_pickup_state8_settle);
    settle_or_drop(rdram, tables.spin[slot], count, native_pickup_state7_settle);
    settle_or_drop(rdram, tables.periodic[slot], count, shared);
}

template <typename Record>
bool settled(const Record& record) {
    return record.active && record.head.settled;
}

// Each home that holds objects is asked, as the first hold uses its entry up.
bool section_holds_in_game_pass(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot) {
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        if (home->holds_in_game_pass != nullptr && home->holds_in_game_pass(rdram, object, slot)) {
            return true;
        }
    }
    return false;
}

// An object whose state the preview moves through the slices by records runs in the game's own
// pass too, on the values the settle gave back.
bool game_runs_it(std::uint8_t* rdram, const GateObject& o) {
    const SnapshotTables& t = snapshot_tables();
    const std::uint32_t s = o.slot;
    const bool w = o.work_in_ram;
    const auto pickup_in = [&](PreviewPickupState wanted) { return o.pickup_state == wanted; };
    return (w && native_preview_pickup_hovering(rdram, o.object, o.work)) || settled(t.hover[s]) ||
           pickup_in(PreviewPickupState::scatter) || settled(t.scatter[s]) || pickup_in(PreviewPickupState::carried) ||
           settled(t.attached[s]) || pickup_in(PreviewPickupState::grow) || settled(t.reveal[s]) ||
           pickup_in(PreviewPickupState::ring) || settled(t.arcs[s]) || pickup_in(PreviewPickupState::spin_out) ||
           settled(t.spin[s]) || (w && native_rise_record_applies(rdram, o.object, o.work)) || settled(t.periodic[s]) ||
           (w && o.flash()) || pickup_in(PreviewPickupState::collected) ||
           native_preview_common_routine_object(rdram, o.object);
}

std::int32_t game_pass(std::uint8_t* rdram, std::uint32_t object) {
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot) {
        return 0;
    }
    native_preview_release_enemy(rdram, object);
    settle_records(rdram, *slot, snapshot_tables().objects_update_count);
    native_pickup_motion_settle(rdram, object, *slot);
    native_game_step_settle(rdram, GameStepOwner::kObject, object, *slot);
    native_stationary_pickup_restore(rdram, object, *slot, snapshot_tables().objects_update_count);
    // Objects the preview published across the walker's scene change, and those a stage section's
    // sites hold (an event character it started), are left once as the preview left them.
    if (native_area_objects_hold_in_game_pass(rdram, *slot) || section_holds_in_game_pass(rdram, object, *slot)) {
        return 1;
    }
    if (!native_gameplay_preview_running(rdram)) {
        return 0;
    }
    const GateObject o = gate_object(rdram, object, *slot);
    if (game_runs_it(rdram, o)) {
        return 0;
    }
    const bool supported = native_preview_object_supported(rdram, object);
    if (o.pickup()) {
        return supported && native_pickup_identity_current(rdram, object) ? 1 : 0;
    }
    return supported ? 1 : 0;
}

}  // namespace object_gate

using namespace object_gate;

void native_preview_settle_object_records(std::uint8_t* rdram) {
    // The game's object update has not begun yet: its pass is the one after the current count.
    const std::uint64_t count = snapshot_tables().objects_update_count + 1;
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        settle_records(rdram, slot, count);
    }
    const std::array<PickupMotionRecord, kWorldObjectSlots>& collected = pickup_motion_records();
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        if (collected[slot].active) {
            native_pickup_motion_settle(rdram, collected[slot].object, slot);
        }
    }
}

std::int32_t native_preview_object_gate(std::uint8_t* rdram) {
    const std::uint32_t object = GuestMemory{rdram}.u32(s3::kCurrentObject);
    return preview_state().objects_pass ? native_pass(rdram, object) : game_pass(rdram, object);
}

}  // namespace velm::native_preview
