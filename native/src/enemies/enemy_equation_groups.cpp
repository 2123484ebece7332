// The equation groups and notes: the steps of a twin main creature's history, and the tables and
// the counter and latch notes of the sections whose terms have no native home yet (5, 10 and 17).

#include "enemy_equation_groups.h"

#include "enemy_sections.h"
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

namespace rom = enemy_section;

constexpr std::uint32_t kHistoryWords = 88;
constexpr std::uint32_t kYawOffset = 0x10;
constexpr std::uint32_t kRollOffset = 0x14;
constexpr std::uint32_t kPositionOffset = velm_object_record::kWorldPosition;
constexpr std::uint32_t kHeightOffset = 0xA0;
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
    Equation copy = group.slots[i];
    copy.address = static_cast<std::int32_t>(i < 3 ? id.object + kPositionOffset + 4 * i : id.object + 4 * i);
    copy.end = f0;
    native_enemy_record_equation(copy);
    return true;
}

constexpr std::uint32_t kTableWord = 72;
constexpr std::uint32_t kTableRowWord = 68;
constexpr std::uint32_t kTableParentIndex = 124;
constexpr std::uint32_t kTableRowSize = 20;
constexpr std::uint32_t kTableColumns = 5;

std::uint32_t table_rows(std::uint32_t kind) { return kind == 300 ? 40 : 60; }

// Section 17's kinds 300 and 305 fill a table of five floats per row for the riders they carry.
bool table_write(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const std::uint32_t first = id.kind == 300 ? 0x8023E2EC : 0x8023EBD0;
    if (id.section_rom != rom::k17 || (id.kind != 300 && id.kind != 305) || pc < first ||
        pc >= first + 8 * kTableColumns || (pc - first) % 8 != 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t c = (pc - first) / 8;
    const std::uint32_t rows = table_rows(id.kind);
    const std::uint32_t table = mem.u32(id.work + kTableWord);
    const std::int16_t row = mem.s16(id.work + kTableRowWord);
    if (!native_game_ram::inside(table, 4, std::uint64_t{rows} * kTableRowSize) || row < 0 ||
        static_cast<std::uint32_t>(row) >= rows) {
        return true;
    }
    EnemyEquationGroup& group = native_enemy_stores().table_groups[id.object];
    if (!group_holds(group, id) || group.table != table) {
        group = {id, native_enemy_stores().reset_generation, std::vector<Equation>(rows * kTableColumns), table};
    }
    const float f0 = guest_fpr_s(ctx, 0);
    const std::uint32_t element = table + kTableRowSize * static_cast<std::uint32_t>(row) + 4 * c;
    Equation e = constant(element, c <= 2 ? 18 : 19, f0);
    if (c > 2) {
        const std::int32_t angle = static_cast<std::int32_t>(id.object + (c == 3 ? kYawOffset : 12));
        const std::vector<Equation>& list = native_enemy_stores().recording;
        const auto found = std::find_if(list.begin(), list.end(), [&](const Equation& q) {
            return q.address == angle && float_bits(q.end) == float_bits(f0);
        });
        if (found != list.end()) {
            e = *found;
        }
    } else {
        const std::optional<Period>& own = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
        if (own && own->identity == id &&
            float_bits(native_enemy_axis_value(*own, 1.0, static_cast<std::int32_t>(c)).position) == float_bits(f0)) {
            e = following_axis(*own, element, static_cast<std::int32_t>(c), f0);
        }
    }
    group.slots[static_cast<std::uint32_t>(row) * kTableColumns + c] = e;
    return true;
}

// The riders of section 17 (kinds 301, 302, 306 and 307) read their row of the parent's table.
bool table_read(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    constexpr std::uint32_t first = 0x8023EE08;
    if (id.section_rom != rom::k17 || (id.kind != 301 && id.kind != 302 && id.kind != 306 && id.kind != 307) ||
        pc < first || pc >= first + 8 * kTableColumns || (pc - first) % 8 != 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t c = (pc - first) / 8;
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, mem.s16(id.work + kTableParentIndex));
    if (!parent.found) {
        return true;
    }
    const auto found = native_enemy_stores().table_groups.find(parent.identity.object);
    if (found == native_enemy_stores().table_groups.end() || !group_holds(found->second, parent.identity) ||
        found->second.table != mem.u32(parent.identity.work + kTableWord)) {
        return true;
    }
    const EnemyEquationGroup& group = found->second;
    const std::uint32_t element = static_cast<std::uint32_t>(ctx->r[4]);
    const std::uint32_t rows = static_cast<std::uint32_t>(group.slots.size()) / kTableColumns;
    if (element < group.table || (element - group.table) % kTableRowSize != 0 ||
        (element - group.table) / kTableRowSize >= rows) {
        return true;
    }
    const Equation& slot = group.slots[(element - group.table) / kTableRowSize * kTableColumns + c];
    const float f0 = guest_fpr_s(ctx, 0);
    if (float_bits(slot.end) != float_bits(f0)) {
        return true;
    }
    Equation copy = slot;
    copy.address =
        static_cast<std::int32_t>(c < 3 ? id.object + kPositionOffset + 4 * c : id.object + (c == 3 ? kYawOffset : 12));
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

// Section 10's roll is latched before the routine changes it and turns from there.
bool section10_roll(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k10) {
        return false;
    }
    const GuestMemory mem{rdram};
    std::map<std::int32_t, float>& latched = native_enemy_stores().latched_floats;
    const std::uint32_t saved = id.work + (pc == 0x8021DF08 || pc == 0x8021E044 || pc == 0x8021E048 ? 96 : 88);
    const std::int32_t roll = static_cast<std::int32_t>(id.object + kRollOffset);
    switch (pc) {
        case 0x8021DF08:
        case 0x8021E438:
            latched[static_cast<std::int32_t>(saved)] = mem.f32(saved);
            return true;
        case 0x8021E044:
        case 0x8021E520:
            if (const auto found = latched.find(static_cast<std::int32_t>(saved)); found != latched.end()) {
                Equation turn;
                turn.address = roll;
                turn.kind = 19;
                turn.start = found->second;
                turn.end = guest_fpr_s(ctx, 0);
                turn.rate = std::remainder(static_cast<double>(turn.end) - static_cast<double>(turn.start), 360.0);
                native_enemy_record_equation(turn);
            }
            return true;
        case 0x8021E048:
        case 0x8021E524:
            if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, roll)) {
                copy->address = static_cast<std::int32_t>(saved);
                copy->end = guest_fpr_s(ctx, 0);
                native_enemy_record_equation(*copy);
            }
            return true;
        default:
            return false;
    }
}

bool counter_notes(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom == rom::k05 && id.kind >= 374 && id.kind <= 376) {
        if (pc == 0x802305F0 || pc == 0x80230610) {
            note(rdram, id.work + 52, pc == 0x802305F0 ? -5.0 : 5.0);
            return true;
        }
        if (pc == 0x802306C8) {
            if (static_cast<std::uint32_t>(ctx->r[2]) == 0) {
                counted_height(rdram, ctx, id, id.work + 52, 2, 50.0, 150.0, 0.0);
            }
            return true;
        }
    }
    return false;
}

}  // namespace enemy_equation_groups

bool native_enemy_group_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return enemy_equation_groups::table_write(rdram, ctx, id, pc) ||
           enemy_equation_groups::table_read(rdram, ctx, id, pc);
}

bool native_enemy_note_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return enemy_equation_groups::section10_roll(rdram, ctx, id, pc) ||
           enemy_equation_groups::counter_notes(rdram, ctx, id, pc);
}

}  // namespace velm::native_enemy
