#pragma once
// How the preview proves that an address or a record still describes the same thing: the guest
// range test, the pool slots, the birth records of projectiles and objects, the model rates it hands
// the model simulation, and the fixed predicates of the area-373 change.

#include "native/preview/preview_state.h"

#include "game/section00/resource_manager.h"

#include <cstdint>
#include <optional>

namespace velm::native_preview {

inline constexpr std::uint32_t kProjectileRecords = game::section00::objects::record(10);
inline constexpr std::uint32_t kWorldObjectRecords = game::section00::objects::record(30);
// The area the town walker's scene change leads to.
inline constexpr std::uint32_t kTownExitArea = 373;

// Word aligned, at least 0x80000000 and address + size at most 0x80800000 (in 64 bits).
bool native_guest_range_in_rdram(std::uint32_t address, std::uint32_t size);
// The world-object slot (0..569) of a record address on a record boundary, else empty.
std::optional<std::uint32_t> world_object_slot(std::uint32_t object);
// The projectile slot (0..19) of a record address, by the game's unsigned division.
std::optional<std::uint32_t> projectile_slot(std::uint32_t object);
constexpr std::uint32_t world_object_record(std::uint32_t slot) { return kWorldObjectRecords + 204u * slot; }
constexpr std::uint32_t projectile_record(std::uint32_t slot) { return kProjectileRecords + 204u * slot; }

std::uint64_t native_slice_absolute_time(const SimulationSlice& slice, bool with_duration);
std::uint64_t model_serial(std::uint32_t model);
std::uint64_t model_animation_serial(std::uint32_t model);
// The model is registered and the model simulation marks it born in a native slice.
bool model_born_natively(std::uint32_t model);

struct ModelRate {
    float rate = 0.0f;
    bool found = false;
};
ModelRate native_model_rate_answer(std::uint8_t* rdram, std::uint32_t model);
float native_player_animation_rate(std::uint8_t* rdram, const std::optional<SimulationSlice>& slice);

ProjectileBirthRecord native_make_projectile_birth_record(std::uint8_t* rdram, std::uint32_t object,
                                                          std::uint64_t birth);
bool native_birth_records_same_projectile(const ProjectileBirthRecord& a, const ProjectileBirthRecord& b);
void native_projectile_birth_stamp(std::uint8_t* rdram, std::uint32_t object, bool replace, bool at_slice_start);
void native_object_birth_records_refresh(std::uint8_t* rdram, const SimulationSlice& slice);

bool native_pickup_identity_current(std::uint8_t* rdram, std::uint32_t object);
// A pickup rising (state 5) or shrinking (state 6), or a periodic effect object (kinds 129, 131).
bool native_rise_record_applies(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);
// The request of the change to area 373 stands: requested, to area 373 by the world's own
// destination record, with transition 1.
bool native_area_373_requested(std::uint8_t* rdram);
// Requested out of area 253, with the transition's copy of the destination made.
bool native_area_373_change_pending(std::uint8_t* rdram);
bool native_area_change_latch_holds(std::uint8_t* rdram);
// The per-frame routine of a town character kind of a stage section's preview home, else 0.
std::uint32_t native_town_kind_routine(std::int32_t kind);
// Still the kind-26 walker heading for its scene change (state 102) in area 253, unfrozen, with
// the town section's routine for its kind.
bool native_town_kind26_holds(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work, std::uint32_t model,
                              std::uint64_t serial);
bool native_town_kind24_holds(std::uint8_t* rdram, const Kind24HoldRecord& record);
bool native_town_kind28_holds(std::uint8_t* rdram, const HeadingGuard& guard);
// The ends of one slot's kind-24 hold and kind-28 heading guard: with guest RAM the values the
// preview wrote are settled; the record is invalid afterwards either way.
void native_preview_settle_kind24_hold(std::uint8_t* rdram, std::uint32_t slot);
void native_preview_settle_heading_guard(std::uint8_t* rdram, std::uint32_t slot);

}  // namespace velm::native_preview
