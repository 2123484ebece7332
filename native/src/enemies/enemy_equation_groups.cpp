// The steps of the equation groups and notes: a twin main creature's history, the counter and
// latch notes, and the equations the sections' homes build their groups from.

#include "enemy_equation_groups.h"
#include "enemy_term_steps.h"

#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_equation_groups {

constexpr std::uint32_t kHistoryWords = 88;
constexpr std::uint32_t kPositionOffset = velm_object_record::kWorldPosition;
constexpr std::uint32_t kHeightOffset = game::section00::velm_object_record::world_position_offset(1);
constexpr std::uint32_t kStackLocal = 24;

Equation constant(std::uint32_t address, std::uint32_t kind, float value) {
    Equation e = native_enemy_constant_equation(static_cast<std::int32_t>(address), value);
    e.kind = kind;
    return e;
}

bool group_holds(const EnemyEquationGroup& group, const EnemyActorIdentity& id) {
    return group.identity == id && group.reset_generation == native_enemy_stores().reset_generation;
}

EnemyEquationGroup built_from_words(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t first_word,
                                    std::uint32_t count, std::uint32_t kind, std::uint32_t address_step,
                                    std::uint32_t first_address) {
    const GuestMemory mem{rdram};
    EnemyEquationGroup group{id, native_enemy_stores().reset_generation, {}};
    for (std::uint32_t i = 0; i < count; ++i) {
        group.slots.push_back(constant(first_address + address_step * i, kind, mem.f32(id.work + first_word + 4 * i)));
    }
    return group;
}

const Period* parent_record(std::uint8_t* rdram, const EnemyActorIdentity& id) {
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, native_enemy_parent_index(rdram, id));
    if (!parent.found) {
        return nullptr;
    }
    const std::optional<Period>& entry = native_enemy_stores().periods[*native_enemy_slot_of(parent.identity.object)];
    return entry && entry->identity == parent.identity ? &*entry : nullptr;
}

Equation following_axis(const Period& record, std::uint32_t address, std::int32_t axis, float end) {
    Equation e;
    e.address = static_cast<std::int32_t>(address);
    e.kind = 17;
    e.reference = native_enemy_period_snapshot(record);
    e.selector = axis;
    e.start = native_enemy_axis_value(record, 0.0, axis).position;
    e.end = end;
    return e;
}

// What a history slot takes from the parent: its recorded motion where the parent's record ends at
// the stored value, else the stored value held.
Equation history_write(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t i, float f0) {
    const std::uint32_t word = id.work + kHistoryWords + 4 * i;
    Equation e = constant(word, 18, f0);
    const Period* p = parent_record(rdram, id);
    if (p == nullptr) {
        return e;
    }
    if (i < 3) {
        if (float_bits(native_enemy_axis_value(*p, 1.0, static_cast<std::int32_t>(i)).position) == float_bits(f0)) {
            return following_axis(*p, word, static_cast<std::int32_t>(i), f0);
        }
        return e;
    }
    const std::int32_t source = static_cast<std::int32_t>(p->identity.object + 4 * i);
    const auto found = std::find_if(p->equations.begin(), p->equations.end(), [&](const Equation& q) {
        return q.address == source && float_bits(q.end) == float_bits(f0);
    });
    if (found != p->equations.end()) {
        return *found;
    }
    if (i == 4 && float_bits(p->yaw_end) == float_bits(f0)) {
        Equation turn = constant(word, 19, f0);
        turn.start = p->yaw_start;
        turn.rate = static_cast<double>(p->yaw_change);
        return turn;
    }
    return e;
}

bool history_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc,
                  const HistorySites& sites) {
    const std::uint32_t read = sites.first_read;
    const std::uint32_t write = sites.first_write;
    const std::uint32_t last_write = sites.last_write;
    const bool reading = pc >= read && pc < read + 8 * kHistorySlots && (pc - read) % 8 == 0;
    const bool writing =
        (pc >= write && pc < write + 8 * (kHistorySlots - 1) && (pc - write) % 8 == 0) || pc == last_write;
    if (!reading && !writing) {
        return false;
    }
    const std::uint32_t i = reading ? (pc - read) / 8 : pc == last_write ? kHistorySlots - 1 : (pc - write) / 8;
    const GuestMemory mem{rdram};
    EnemyStores& stores = native_enemy_stores();
    const auto found = stores.history_groups.find(id.object);
    const bool stale = found == stores.history_groups.end() || !group_holds(found->second, id) ||
                       (reading && mem.u32(id.work + kHistoryWords + 4 * i) != float_bits(found->second.slots[i].end));
    EnemyEquationGroup& group = stores.history_groups[id.object];
    if (stale) {
        group = built_from_words(rdram, id, kHistoryWords, kHistorySlots, 18, 4, id.work + kHistoryWords);
    }
    const float f0 = guest_fpr_s(ctx, 0);
    if (writing) {
        group.slots[i] = history_write(rdram, id, i, f0);
        return true;
    }
    // The slot's term is the leader's motion of the tick it was saved in; it is the field's motion
    // only where it starts from the field's value. A segment's first frame fills its history from
    // the parent without a hook, and a leader's own first frame jumps from where it was made, so
    // there the field moves in a line (a turn for a rotation) to the value stored.
    const std::uint32_t address = i < 3 ? id.object + kPositionOffset + 4 * i : id.object + 4 * i;
    if (float_bits(group.slots[i].start) != mem.u32(address)) {
        if (i < 3) {
            enemy_term_steps::record_line(mem, address, f0);
        } else {
            enemy_term_steps::record_turn(mem, address, f0);
        }
        return true;
    }
    Equation copy = group.slots[i];
    copy.address = static_cast<std::int32_t>(address);
    copy.end = f0;
    native_enemy_record_equation(copy);
    return true;
}

void note(std::uint8_t* rdram, std::uint32_t counter, double step) {
    native_enemy_stores().counter_notes[static_cast<std::int32_t>(counter)] = {GuestMemory{rdram}.s16(counter), step};
}

void counted_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t counter,
                    unsigned reg, double lower, double upper, double lift) {
    const auto found = native_enemy_stores().counter_notes.find(static_cast<std::int32_t>(counter));
    if (found == native_enemy_stores().counter_notes.end()) {
        return;
    }
    Equation e;
    e.address = static_cast<std::int32_t>(id.object + kHeightOffset);
    e.kind = 27;
    e.end = guest_fpr_s(ctx, reg);
    e.phase = static_cast<double>(found->second.value);
    e.rate = found->second.step;
    e.lower_clamp = lower;
    e.upper_clamp = upper;
    const std::uint32_t local = static_cast<std::uint32_t>(ctx->r[29]) + kStackLocal;
    e.bias = static_cast<double>(GuestMemory{rdram}.f32(local)) + lift;
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
}

double low_halfword(const guest_context* ctx, unsigned reg) {
    return static_cast<double>(static_cast<std::int16_t>(ctx->r[reg] & 0xFFFF));
}

}  // namespace enemy_equation_groups

}  // namespace velm::native_enemy
