#include "native/enemies/enemy_validity.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_signature.h"
#include "native/enemies/enemy_stores.h"
#include "native/game_ram.h"
#include "native/model_simulation.h"

#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>

using game::section00::velm_object_record;
using game::section03::velm_object_work;

namespace velm::native_enemy {

namespace {

constexpr std::uint32_t kRecordPositionOffset = velm_object_record::kWorldPosition;
constexpr std::uint32_t kRecordVelocityOffset = velm_object_work::kVelocity;
constexpr std::uint32_t kRecordYawOffset = velm_object_record::rotation_offset(1);
constexpr std::uint32_t kRecordHeadingOffset = velm_object_work::kHeading;
constexpr std::uint32_t kRecordWord1cOffset = velm_object_work::kGravity;
constexpr std::uint32_t kRecordFadeFlagOffset = velm_object_work::kScaled;
constexpr std::uint32_t kModelFadeWordOffset = game::section00::velm_model_instance::kOpacityFlag;
constexpr std::uint32_t kModelFadeOffset = game::section00::velm_model_instance::kOpacity;

std::uint32_t validity_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

bool validity_lookup_holds(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const EnemyActorLookup lookup = native_enemy_actor_lookup(rdram, identity.object);
    return lookup.found && lookup.identity == identity;
}

}  // namespace

bool native_enemy_period_matches_guest(std::uint8_t* rdram, const Period& record) {
    const GuestMemory mem{rdram};
    const EnemyActorIdentity& id = record.identity;
    if (!validity_lookup_holds(rdram, id) || !native_enemy_state_signature_is(rdram, id, record.signature) ||
        mem.u32(id.work + kRecordWord1cOffset) != record.work_word_1c) {
        return false;
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        if (mem.u32(id.object + kRecordPositionOffset + 4 * axis) != validity_bits(record.refresh_position[axis]) ||
            mem.u32(id.work + kRecordVelocityOffset + 4 * axis) != validity_bits(record.refresh_velocity[axis])) {
            return false;
        }
    }
    for (const Equation& equation : record.equations) {
        if (mem.u32(static_cast<std::uint32_t>(equation.address)) != validity_bits(equation.latest)) {
            return false;
        }
    }
    if (record.fade) {
        const float v = record.fade->latest;
        const bool whole = v == 1.0f;
        const bool faded = v < 1.0f || std::isnan(v);
        if (mem.u32(id.model + kModelFadeOffset) != validity_bits(v) ||
            mem.u32(id.model + kModelFadeWordOffset) != (whole ? 0u : 1u) ||
            mem.u8(id.work + kRecordFadeFlagOffset) != (faded ? 1u : 0u)) {
            return false;
        }
    }
    return mem.u32(id.object + kRecordYawOffset) == record.refresh_yaw_bits &&
           mem.u32(id.work + kRecordHeadingOffset) == record.refresh_heading_bits;
}

bool native_enemy_float_ramp_valid(std::uint8_t* rdram, const EnemyFloatRamp& ramp) {
    const std::uint32_t player = GuestMemory{rdram}.u32(game::section03::kPlayerObject);
    if (player != ramp.object || !native_game_ram::inside(player, 4, game::section03::kObjectRecordSize)) {
        return false;
    }
    const game::section00::velm_object_record record{rdram, player};
    return record.work == ramp.work && record.part_handle(0) == ramp.model && record.state != 0 &&
           native_model::native_model_registration_serial(native_model::native_model_simulation(), ramp.model) ==
               ramp.model_serial;
}

void native_enemy_refresh_record(std::uint8_t* rdram, std::uint32_t object, const native_time::SimulationSlice& slice) {
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(object);
    if (!slot) {
        return;
    }
    std::optional<Period>& entry = native_enemy_stores().periods[*slot];
    if (!entry) {
        return;
    }
    Period& r = *entry;
    if (!validity_lookup_holds(rdram, r.identity)) {
        entry.reset();
        return;
    }
    if (slice.tick_index != r.tick_index || slice.tick_length != r.tick_length) {
        return;
    }
    const GuestMemory mem{rdram};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        r.refresh_position[axis] = mem.f32(object + kRecordPositionOffset + 4 * axis);
        r.refresh_velocity[axis] = mem.f32(r.identity.work + kRecordVelocityOffset + 4 * axis);
    }
    r.refresh_yaw_bits = mem.u32(object + kRecordYawOffset);
    r.refresh_heading_bits = mem.u32(r.identity.work + kRecordHeadingOffset);
    for (Equation& equation : r.equations) {
        equation.latest = mem.f32(static_cast<std::uint32_t>(equation.address));
    }
    r.refresh_time = slice.offset + slice.duration;
    native_enemy_state_signature_into(rdram, r.identity, r.signature);
    r.animation_serial =
        native_model::native_model_animation_serial(native_model::native_model_simulation(), r.identity.model);
    r.work_byte_2a = mem.u8(r.identity.work + kRecordFadeFlagOffset);
}

void native_enemy_refresh_signatures(std::uint8_t* rdram) {
    for (std::optional<Period>& entry : native_enemy_stores().periods) {
        if (entry && validity_lookup_holds(rdram, entry->identity)) {
            native_enemy_state_signature_into(rdram, entry->identity, entry->signature);
        }
    }
}

}  // namespace velm::native_enemy
