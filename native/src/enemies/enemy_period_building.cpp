// The record an enemy's recorded run leaves: the game's stored values as the tick's end, the
// recorded floats rewound to their start, and the kind's rules for its fade, its parent and the
// axes it follows.

#include "native/enemies/enemy_entry_hook.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_signature.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/model_simulation.h"

#include "../float_bits.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section03/effect_routines.h"
#include "game/section03/object_pool.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_period_building {

constexpr std::uint32_t kRotationXOffset = game::section00::velm_object_record::rotation_offset(0);
constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kRotationZOffset = game::section00::velm_object_record::rotation_offset(2);
constexpr std::uint32_t kStateOffset = velm_object_record::kState;
constexpr std::uint32_t kPositionOffset = velm_object_record::kWorldPosition;
constexpr std::uint32_t kHeadingOffset = game::section03::velm_object_work::kHeading;
constexpr std::uint32_t kVelocityOffset = game::section03::velm_object_work::kVelocity;
constexpr std::uint32_t kWord1cOffset = game::section03::velm_object_work::kGravity;
constexpr std::uint32_t kFadeFlagOffset = game::section03::velm_object_work::kScaled;
constexpr std::uint32_t kSubstateOffset = work_counter(0);
constexpr std::uint32_t kWork36Offset = work_counter(1);
constexpr std::uint32_t kParentSubstateOffset = work_counter(8);
constexpr std::uint32_t kParentIndexOffset = game::section03::velm_object_work::kParent;
constexpr std::uint32_t kModelFadeOffset = game::section00::velm_model_instance::kOpacity;
constexpr std::uint32_t kAnimationSpeedOffset = game::section03::velm_object_work::kAnimationStep;

struct Build {
    std::uint8_t* rdram;
    GuestMemory mem;
    const EnemyActorIdentity& id;
    const EnemyStateBefore& before;
    const native_time::SimulationSlice& slice;
    std::int32_t kind;
    std::int32_t state_now;
    std::optional<Period>& slot;
};

bool kind_in(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::int32_t object_address(std::uint32_t object, std::uint32_t offset) {
    return static_cast<std::int32_t>(object + offset);
}

const Equation* last_equation_on(const std::vector<Equation>& equations, std::int32_t address) {
    const auto found =
        std::find_if(equations.rbegin(), equations.rend(), [&](const Equation& e) { return e.address == address; });
    return found == equations.rend() ? nullptr : &*found;
}

// The turn of a yaw or heading over the tick, when the heading-turn latch saw the routine make it
// in one call.
float latched_turn(const EnemyActorIdentity& id, std::uint32_t before_bits, float now, bool& latched) {
    const float before = std::bit_cast<float>(before_bits);
    const float d = static_cast<float>(std::remainder(static_cast<double>(now) - static_cast<double>(before), 360.0));
    const EnemyHeadingTurnLatch& latch = native_enemy_stores().heading_turn_latch;
    latched = latch.valid && latch.object == id.object && latch.work == id.work && latch.calls == 1 &&
              latch.heading_before == before_bits && float_bits(latch.result) == float_bits(now) && std::isfinite(d);
    return latched ? d : 0.0f;
}

Equation constant_fade(const Build& b) {
    const std::int32_t address = object_address(b.id.model, kModelFadeOffset);
    return native_enemy_constant_equation(address, b.mem.f32(static_cast<std::uint32_t>(address)));
}

std::int32_t fade_source_offset(std::int32_t kind) {
    if (kind_in(kind, {296, 311, 313, 316, 327, 329, 338, 361, 381, 389, 390, 391, 397, 401, 403, 414, 416,
                       417, 425, 427, 429, 433, 434, 444, 449, 451, 453, 458, 460, 461, 469, 471, 475, 476})) {
        return 0x58;
    }
    if (kind_in(kind, {405, 406})) {
        return 0x78;
    }
    if (kind == 299) {
        return 0x60;
    }
    if (kind_in(kind, {335, 373})) {
        return 0x68;
    }
    if (kind_in(kind, {281, 291, 308, 309, 310})) {
        return 0x5C;
    }
    return -1;
}

void choose_fade(const Build& b, Period& r, const std::vector<Equation>& surviving) {
    const std::int32_t fade_address = object_address(b.id.model, kModelFadeOffset);
    const std::uint32_t fade_bits = b.mem.u32(static_cast<std::uint32_t>(fade_address));
    if (const std::int32_t offset = fade_source_offset(b.kind); offset >= 0) {
        for (const Equation& e : surviving) {
            if (e.address != object_address(b.id.work, static_cast<std::uint32_t>(offset))) {
                continue;
            }
            if (fade_bits == float_bits(e.end)) {
                r.fade = e;
                r.fade->address = fade_address;
            } else if (kind_in(b.kind, {281, 311, 313, 361, 403}) && fade_bits == float_bits(e.start)) {
                if (b.slot && b.slot->identity == b.id && b.slot->fade) {
                    Equation ramp;
                    ramp.address = fade_address;
                    ramp.kind = 18;
                    ramp.start = b.slot->fade->end;
                    ramp.end = std::bit_cast<float>(fade_bits);
                    ramp.rate = static_cast<double>(ramp.end - ramp.start);
                    r.fade = ramp;
                } else {
                    r.fade = constant_fade(b);
                }
            }
        }
    }
    if (kind_in(b.kind, {260, 582})) {
        for (const Equation& e : surviving) {
            if (e.address == fade_address) {
                r.fade = e;
            }
        }
    }
    if (kind_in(b.kind, {66, 67, 493, 494, 515, 516, 517, 520, 540, 581, 583})) {
        for (const Equation& e : surviving) {
            if (e.address == object_address(b.id.work, 0x58) && float_bits(e.end) == fade_bits) {
                r.fade = e;
                r.fade->address = fade_address;
            }
        }
    }
    if (b.kind == 258) {
        Equation wave = constant_fade(b);
        wave.kind = 20;
        wave.phase = static_cast<double>(b.mem.s16(b.id.work + kSubstateOffset)) - 5.0;
        wave.rate = 5.0;
        wave.amplitude = 1.0;
        wave.scale = b.mem.f64(game::section03::kSwellRadians);
        wave.start = wave.evaluate(0.0);
        r.fade = wave;
    } else if (b.kind == 257) {
        // The fade pulses with the model's animation, from the sample the routine latched.
        r.fade = constant_fade(b);
        const std::map<std::uint32_t, native_model::NativeAnimationSnapshot>& samples =
            native_enemy_stores().latched_samples;
        const auto sample = samples.find(b.id.model);
        if (b.slot && b.slot->identity == b.id && b.slot->animation_serial == r.animation_serial &&
            sample != samples.end()) {
            const float speed = b.mem.f32(b.id.work + kAnimationSpeedOffset);
            const double rate = game::section03::velm_object_work{b.mem, b.id.work}.held_still() ? 0.0
                                : speed == 0.0f                                                  ? 3.0
                                                : static_cast<double>(speed);
            r.fade->kind = 2;
            r.fade->rate = rate;
            r.fade->phase = static_cast<double>(sample->second.time) - rate;
            r.fade->start = r.fade->evaluate(0.0);
        }
    }
}

void set_parent_from_index(std::uint8_t* rdram, Period& r, std::int32_t index) {
    if (index >= game::section03::kFirstWorldObjectSlot && index < game::section03::kPoolSlots) {
        const EnemyActorLookup parent = native_enemy_lookup_index(rdram, index);
        r.parent_identity = parent.identity;
        r.has_parent = parent.found;
    }
}

bool parent_index_used(const Build& b) {
    const std::int16_t work_34 = b.mem.s16(b.id.work + kSubstateOffset);
    if (kind_in(b.kind, {268, 292, 299, 333}) && b.mem.s16(b.id.work + kWork36Offset) == 0) {
        return true;
    }
    if (kind_in(b.kind, {273, 285, 286, 324, 338, 349, 353, 361, 405})) {
        return b.state_now == 1;
    }
    if (b.kind == 329) {
        return b.state_now == 1 && work_34 == 0;
    }
    if (b.kind == 401) {
        return b.state_now != 10;
    }
    if (b.kind == 403) {
        // The faller rides its creature only once it sits there: the tick whose drop ends in state
        // 10 leaves it where the drop put it, and the return's first run moves it onto the
        // creature from there. Frames that took the creature's place on either tick would jump
        // ahead of the game.
        const bool returning =
            b.state_now == 10 && b.before.object_state == 10 && b.before.first_call != 0 && work_34 == 0;
        return b.state_now == 1 || returning;
    }
    return native_enemy_follows_parent_state(b.rdram, b.id);
}

const EnemySectionRiders* riders_of(const Build& b) { return native_enemy_section_riders(b.id.section_rom); }

bool special_parent_rule(const Build& b) {
    const EnemySectionRiders* riders = riders_of(b);
    return riders != nullptr && riders->special_parent != nullptr &&
           riders->special_parent(b.id.kind, b.state_now, b.mem.s16(b.id.work + kSubstateOffset));
}

void choose_parent(const Build& b, Period& r) {
    if (parent_index_used(b)) {
        const std::int32_t index = native_enemy_parent_index(b.rdram, b.id);
        const EnemySectionRiders* riders = riders_of(b);
        const bool discarded =
            riders != nullptr && riders->drops_parent != nullptr && riders->drops_parent(b.id.kind, b.before);
        if (!discarded) {
            set_parent_from_index(b.rdram, r, index);
        }
    }
    if (special_parent_rule(b)) {
        set_parent_from_index(b.rdram, r, b.mem.s16(b.id.work + kParentIndexOffset));
    }
}

void apply_section_rules(const Build& b, Period& r) {
    if (const EnemySectionRiders* riders = riders_of(b); riders != nullptr && riders->built_record != nullptr) {
        riders->built_record(b.mem, b.id, b.before, b.state_now, r);
    }
}

const Period* parent_record(const Period& r) {
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(r.parent_identity.object);
    if (!slot) {
        return nullptr;
    }
    const std::optional<Period>& entry = native_enemy_stores().periods[*slot];
    return entry && entry->identity == r.parent_identity ? &*entry : nullptr;
}

void take_parent_snapshot(const Build& b, Period& r) {
    const EnemySectionRiders* riders = riders_of(b);
    const bool rule =
        special_parent_rule(b) || (riders != nullptr && native_enemy_kind_listed(riders->snapshot_kinds, b.id.kind));
    if (!rule) {
        return;
    }
    const Period* parent = parent_record(r);
    if (parent != nullptr) {
        auto copy = std::make_shared<Period>(*parent);
        copy->signature.clear();
        copy->float_ramps.clear();
        copy->model_samples.clear();
        copy->fade.reset();
        copy->has_parent = false;
        copy->routine = nullptr;
        r.parent_snapshot = std::move(copy);
    } else {
        const GuestMemory& mem = b.mem;
        const std::uint32_t object = r.parent_identity.object;
        const std::uint32_t work = r.parent_identity.work;
        auto fresh = std::make_shared<Period>();
        fresh->identity = r.parent_identity;
        fresh->tick_index = b.slice.tick_index;
        fresh->tick_length = b.slice.tick_length;
        fresh->origin = fresh->refresh_time = b.slice.offset;
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            fresh->output_position[axis] = mem.f32(object + kPositionOffset + 4 * axis);
        }
        fresh->yaw_start = fresh->yaw_end = mem.f32(object + kYawOffset);
        fresh->heading_start = fresh->heading_end = mem.f32(work + kHeadingOffset);
        fresh->end_rotation_x = mem.f32(object + kRotationXOffset);
        fresh->end_yaw = mem.f32(object + kYawOffset);
        fresh->end_rotation_z = mem.f32(object + kRotationZOffset);
        fresh->end_heading = mem.f32(work + kHeadingOffset);
        r.parent_snapshot = std::move(fresh);
    }
    r.parent_snapshot_origin = b.slice.offset;
    if (b.kind == 527) {
        const bool earlier = r.parent_identity.object < b.id.object && parent != nullptr;
        const float parent_y =
            earlier ? parent->end_position[1] : b.mem.f32(r.parent_identity.object + kPositionOffset + 4);
        r.follow_offset[1] = r.relative_position[1] - parent_y;
    }
}

bool follows_all_axes(const Build& b, const Period& r) {
    const EnemySectionRiders* riders = riders_of(b);
    if (riders == nullptr) {
        return false;
    }
    const std::int16_t parent_substate = b.mem.s16(b.id.work + kParentSubstateOffset);
    const EnemyTwinKinds& twins = riders->twins;
    const std::uint32_t k = b.id.kind;
    if (twins.parent != 0 &&
        (k == twins.first || k == twins.second || k == twins.tilted || (k == twins.climber && parent_substate >= 3))) {
        return true;
    }
    if (native_enemy_takes_companions(*riders, b.id, b.state_now, r.parent_identity)) {
        return true;
    }
    return riders->follows_all_axes != nullptr && riders->follows_all_axes(b.id.kind, b.state_now, parent_substate);
}

void choose_follow_axes(const Build& b, Period& r) {
    if (r.parent_identity.object >= b.id.object) {
        return;
    }
    const bool f = follows_all_axes(b, r);
    r.follow_axes = {f, f, f};
    const EnemySectionRiders* riders = riders_of(b);
    const bool climbing = riders != nullptr && riders->twins.climber != 0 && b.id.kind == riders->twins.climber;
    if (climbing && b.mem.s16(b.id.work + kParentSubstateOffset) == 2) {
        r.follow_axes[1] = true;
    }
    const Period* parent = parent_record(r);
    if (!(r.follow_axes[0] || r.follow_axes[1] || r.follow_axes[2]) || parent == nullptr) {
        return;
    }
    r.followed_snapshot = native_enemy_period_snapshot(*parent);
    r.follow_time_shift =
        static_cast<double>(parent->refresh_time - parent->origin) / static_cast<double>(parent->tick_length) -
        static_cast<double>(b.slice.duration) / static_cast<double>(b.slice.tick_length);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        r.follow_offset[axis] = r.relative_position[axis] - parent->end_position[axis];
    }
}

// A routine that writes its own position without a hooked store (a step back out of a wall, which
// the object update's step then adds again) moves the word from where the tick began: a line from
// the word the routine found to the one it wrote, so that the frames start at the tick's value and
// end where the game does, rather than starting at the written value and passing the next tick's.
// An enemy's first recorded run places it (it was drawn nowhere before), so it starts where the
// routine puts it, and so do the trails its riders copy from that run. A rider follows its parent
// instead, and a tick held as the game left it (a store without a term) keeps its words.
void line_unhooked_position_writes(const Build& b, Period& r, std::vector<Equation>& surviving) {
    const bool recorded_before = b.slot.has_value() && b.slot->identity == b.id;
    if (!recorded_before || r.has_parent || !native_enemy_stores().unreviewed_store.empty()) {
        return;
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const std::int32_t address = object_address(b.id.object, kPositionOffset + 4 * axis);
        const std::optional<std::uint32_t> found = native_enemy_word_before(static_cast<std::uint32_t>(address));
        const std::uint32_t now = b.mem.u32(static_cast<std::uint32_t>(address));
        if (!found || *found == now || last_equation_on(surviving, address) != nullptr) {
            continue;
        }
        Equation line;
        line.address = address;
        line.kind = 18;
        line.start = std::bit_cast<float>(*found);
        line.end = std::bit_cast<float>(now);
        line.rate = static_cast<double>(line.end) - static_cast<double>(line.start);
        line.latest = line.start;
        surviving.push_back(line);
        r.equations.push_back(line);
        b.mem.set_f32(static_cast<std::uint32_t>(address), line.start);
    }
}

}  // namespace enemy_period_building

void native_enemy_build_period(std::uint8_t* rdram, const EnemyActorIdentity& identity, const EnemyStateBefore& before,
                               const native_time::SimulationSlice& slice, guest_func routine) {
    using namespace enemy_period_building;
    const GuestMemory mem{rdram};
    EnemyStores& stores = native_enemy_stores();
    std::optional<Period>& slot = stores.periods[*native_enemy_slot_of(identity.object)];
    const Build b{rdram,
                  mem,
                  identity,
                  before,
                  slice,
                  static_cast<std::int32_t>(identity.kind),
                  mem.s32(identity.object + kStateOffset),
                  slot};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();

    native_enemy_update_links(rdram, identity);
    Period r;
    r.identity = identity;
    r.tick_index = slice.tick_index;
    r.tick_length = slice.tick_length;
    r.origin = r.refresh_time = slice.offset;
    r.animation_serial = native_model::native_model_animation_serial(simulation, identity.model);
    native_enemy_state_signature_into(rdram, identity, r.signature);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        r.output_position[axis] = mem.f32(identity.object + kPositionOffset + 4 * axis);
        r.end_velocity[axis] = mem.f32(identity.work + kVelocityOffset + 4 * axis);
    }
    r.refresh_position = r.output_position;
    r.refresh_velocity = r.end_velocity;

    const EnemyVerticalSpeedLatch& fall = stores.vertical_speed_latch;
    if (fall.valid && fall.object == identity.object && fall.work == identity.work && fall.calls == 1 &&
        fall.speed_after == mem.u32(identity.work + kVelocityOffset + 4)) {
        r.vertical_speed_latch = fall;
        r.vertical_speed_latch_valid = true;
    }

    std::vector<Equation> surviving;
    for (const Equation& e : stores.recording) {
        if (mem.u32(static_cast<std::uint32_t>(e.address)) == float_bits(e.end)) {
            surviving.push_back(e);
        }
    }

    bool latched = false;
    const float yaw_now = mem.f32(identity.object + kYawOffset);
    r.yaw_change = latched_turn(identity, before.yaw_bits, yaw_now, latched);
    r.yaw_start = latched ? std::bit_cast<float>(before.yaw_bits) : yaw_now;
    r.yaw_end = yaw_now;
    r.refresh_yaw_bits = float_bits(r.yaw_start);
    mem.set_f32(identity.object + kYawOffset, r.yaw_start);

    const float heading_now = mem.f32(identity.work + kHeadingOffset);
    r.heading_change = latched_turn(identity, before.heading_bits, heading_now, latched);
    r.heading_start = latched ? std::bit_cast<float>(before.heading_bits) : heading_now;
    r.heading_end = heading_now;
    r.refresh_heading_bits = float_bits(r.heading_start);
    mem.set_f32(identity.work + kHeadingOffset, r.heading_start);

    for (const EnemyFloatRamp& ramp : stores.recording_float_ramps) {
        const std::uint32_t address = ramp.object + static_cast<std::uint32_t>(ramp.field_offset);
        if (native_enemy_float_ramp_valid(rdram, ramp) && mem.u32(address) == float_bits(ramp.end)) {
            EnemyFloatRamp kept = ramp;
            kept.line_start = static_cast<double>(ramp.before);
            kept.clock_origin = slice.offset;
            kept.clock_length = slice.tick_length;
            r.float_ramps.push_back(kept);
            mem.set_f32(address, ramp.before);
        }
    }

    for (const Equation& e : surviving) {
        Equation& kept = r.equations.emplace_back(e);
        kept.latest = kept.evaluate(0.0);
        mem.set_f32(static_cast<std::uint32_t>(kept.address), kept.latest);
    }

    choose_fade(b, r, surviving);

    r.routine = routine;
    r.work_word_1c = mem.u32(identity.work + kWord1cOffset);
    r.work_byte_2a = mem.u8(identity.work + kFadeFlagOffset);
    r.velocity_record = stores.velocity_record;
    r.recording_sample = native_model::native_model_advance_animation(simulation, rdram, identity.model, slice);
    native_model::native_model_store_motion_record(simulation, identity.model, r.recording_sample);
    r.model_samples = stores.latched_samples;

    choose_parent(b, r);
    line_unhooked_position_writes(b, r, surviving);
    r.relative_position = r.output_position;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const Equation* e = last_equation_on(surviving, object_address(identity.object, kPositionOffset + 4 * axis));
        r.end_position[axis] = (e != nullptr ? e->end : r.output_position[axis]) + r.end_velocity[axis];
    }
    apply_section_rules(b, r);

    const auto end_of = [&](std::uint32_t base, std::uint32_t offset, float otherwise) {
        const Equation* e = last_equation_on(surviving, object_address(base, offset));
        return e != nullptr ? e->end : otherwise;
    };
    r.end_rotation_x = end_of(identity.object, kRotationXOffset, mem.f32(identity.object + kRotationXOffset));
    r.end_yaw = end_of(identity.object, kYawOffset, r.yaw_end);
    r.end_rotation_z = end_of(identity.object, kRotationZOffset, mem.f32(identity.object + kRotationZOffset));
    r.end_heading = end_of(identity.work, kHeadingOffset, r.heading_end);

    if (r.has_parent) {
        take_parent_snapshot(b, r);
        choose_follow_axes(b, r);
    }
    slot = std::move(r);
}

}  // namespace velm::native_enemy
