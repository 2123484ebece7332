// The equation groups of the twin main creatures' history and of section 30's yaw history, and the
// counter and latch notes of sections 5, 10, 15, 32 and 37.

#include "enemy_equation_groups.h"

#include "enemy_sections.h"
#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section15/hook_sites.h"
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
constexpr std::uint32_t kHistorySlots = 6;
constexpr std::uint32_t kYawHistoryWords = 100;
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

// The recorded parent's period, when its slot holds the parent's own record.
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

bool history_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    std::uint32_t read = 0;
    std::uint32_t write = 0;
    std::uint32_t last_write = 0;
    if (id.section_rom == rom::k34) {
        read = 0x80228908;
        write = 0x80228938;
        last_write = 0x80228964;
    } else if (id.section_rom == rom::k38) {
        read = 0x8022800C;
        write = 0x8022803C;
        last_write = 0x80228068;
    } else {
        return false;
    }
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

// Section 30 kind 353 keeps the yaws its parent turned through, and turns through them behind it.
bool yaw_history_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k30 || id.kind != 353 || (pc != 0x802206F8 && pc != 0x80220710 && pc != 0x80220728)) {
        return false;
    }
    const GuestMemory mem{rdram};
    std::optional<EnemyEquationGroup>& group = native_enemy_stores().slot_groups[*native_enemy_slot_of(id.object)];
    const std::uint32_t yaw = id.object + kYawOffset;
    if (!group || !group_holds(*group, id) ||
        (pc == 0x802206F8 && mem.u32(id.work + kYawHistoryWords) != float_bits(group->slots[0].end))) {
        group = built_from_words(rdram, id, kYawHistoryWords, kHistorySlots, 19, 0, yaw);
    }
    std::vector<Equation>& slots = group->slots;
    const float f0 = guest_fpr_s(ctx, 0);
    if (pc == 0x802206F8) {
        Equation copy = slots[0];
        copy.end = f0;
        native_enemy_record_equation(copy);
    } else if (pc == 0x80220710) {
        std::rotate(slots.begin(), slots.begin() + 1, slots.end());
        slots.back() = slots[slots.size() - 2];
    } else {
        Equation e = constant(yaw, 19, f0);
        if (const Period* p = parent_record(rdram, id)) {
            const std::int32_t parent_yaw = static_cast<std::int32_t>(p->identity.object + kYawOffset);
            const auto found = std::find_if(p->equations.begin(), p->equations.end(), [&](const Equation& q) {
                return q.address == parent_yaw && float_bits(q.end) == float_bits(f0);
            });
            if (found != p->equations.end()) {
                e = *found;
                e.address = static_cast<std::int32_t>(yaw);
            } else if (float_bits(p->yaw_end) == float_bits(f0)) {
                e.start = p->yaw_start;
                e.rate = static_cast<double>(p->yaw_change);
            }
        }
        slots.back() = e;
    }
    return true;
}

// Section 33 kind 406 keeps two short histories of its parent's x and z and walks behind it.
bool pair_history_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k33 || id.kind != 406) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float f0 = guest_fpr_s(ctx, 0);
    if (pc == 0x8022058C || pc == 0x8022060C) {
        const Period* p = parent_record(rdram, id);
        if (p == nullptr) {
            return true;
        }
        if (pc == 0x8022060C) {
            if (float_bits(native_enemy_axis_value(*p, 1.0, 1).position) == float_bits(f0)) {
                native_enemy_record_equation(following_axis(*p, id.object + kHeightOffset, 1, f0));
            }
            return true;
        }
        const std::int32_t source = static_cast<std::int32_t>(p->identity.work + 120);
        const auto found = std::find_if(p->equations.begin(), p->equations.end(),
                                        [&](const Equation& q) { return q.address == source; });
        const double a = native_enemy_game_double(rdram, 0x80220EE0);
        if (found != p->equations.end() &&
            float_bits(static_cast<float>(static_cast<double>(found->end) * a)) == float_bits(f0)) {
            Equation e = constant(id.work + 120, 14, f0);
            e.operand_a = std::make_shared<const Equation>(*found);
            e.amplitude = a;
            e.bias = 0.0;
            e.start = e.evaluate(0.0);
            native_enemy_record_equation(e);
        }
        return true;
    }
    const bool group0 = pc == 0x802205B4 || pc == 0x802205C0 || pc == 0x802205D0;
    const bool group1 = pc == 0x802205D4 || pc == 0x802205E0 || pc == 0x802205EC;
    if (!group0 && !group1) {
        return false;
    }
    const bool reading = pc == 0x802205B4 || pc == 0x802205D4;
    const std::size_t first = group0 ? 0 : 3;
    const std::uint32_t first_word = group0 ? 88 : 100;
    EnemyStores& stores = native_enemy_stores();
    const auto found = stores.pair_groups.find(id.object);
    const bool stale = found == stores.pair_groups.end() || !group_holds(found->second, id) ||
                       (reading && mem.u32(id.work + first_word) != float_bits(found->second.slots[first].end));
    EnemyEquationGroup& group = stores.pair_groups[id.object];
    if (stale) {
        group = built_from_words(rdram, id, 88, 6, 18, 4, id.work + 88);
    }
    if (reading) {
        Equation copy = group.slots[first];
        copy.address = static_cast<std::int32_t>(id.object + (group0 ? 156 : 164));
        copy.end = guest_fpr_s(ctx, group0 ? 0 : 2);
        native_enemy_record_equation(copy);
    } else if (pc == 0x802205C0 || pc == 0x802205E0) {
        group.slots[first] = group.slots[first + 1];
        group.slots[first + 1] = group.slots[first + 2];
    } else {
        Equation e = constant(id.work + first_word + 8, 18, f0);
        if (const Period* p = parent_record(rdram, id)) {
            const std::int32_t axis = group0 ? 0 : 2;
            if (float_bits(native_enemy_axis_value(*p, 1.0, axis).position) == float_bits(f0)) {
                e = following_axis(*p, id.work + first_word + 8, axis, f0);
            }
        }
        group.slots[first + 2] = e;
    }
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

// A height that moves with a noted counter between clamps.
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

template <std::size_t N>
bool among(const std::array<std::uint32_t, N>& sites, std::uint32_t pc) {
    return std::find(sites.begin(), sites.end(), pc) != sites.end();
}

constexpr auto kSection32NotesDown10 =
    std::to_array<std::uint32_t>({0x8021DBF8, 0x8021DEB8, 0x8021E6D4, 0x8021F724, 0x8021F9E0});
constexpr auto kSection32NotesDown15 = std::to_array<std::uint32_t>({0x8021E338, 0x8021FE48});
constexpr auto kSection32NotesUp5 = std::to_array<std::uint32_t>(
    {0x8021E030, 0x8021E1B8, 0x8021E27C, 0x8021E358, 0x8021FB58, 0x8021FCC8, 0x8021FD8C, 0x8021FE68});
constexpr auto kSection32Erases =
    std::to_array<std::uint32_t>({0x8021DC68, 0x8021DF28, 0x8021E4FC, 0x8021E744, 0x8021F794, 0x8021FA50, 0x8022000C});
constexpr auto kSection32Ramps =
    std::to_array<std::uint32_t>({0x8021DCA4, 0x8021DF64, 0x8021E538, 0x8021E784, 0x8021F7D4, 0x8021FA8C, 0x80220048});

bool section32_notes(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k32 || (id.kind != 287 && id.kind != 289)) {
        return false;
    }
    const std::uint32_t counter = id.work + 62;
    if (among(kSection32NotesDown10, pc) || among(kSection32NotesDown15, pc) || among(kSection32NotesUp5, pc)) {
        note(rdram, counter, among(kSection32NotesDown10, pc) ? -10.0 : among(kSection32NotesDown15, pc) ? -15.0 : 5.0);
        return true;
    }
    if (among(kSection32Erases, pc)) {
        native_enemy_stores().counter_notes.erase(static_cast<std::int32_t>(counter));
        return true;
    }
    if (among(kSection32Ramps, pc)) {
        counted_height(rdram, ctx, id, counter, 0, 0.0, 100.0, 80.0);
        return true;
    }
    if (pc == 0x8021E810 || pc == 0x802200DC) {
        // The scale clamped from below at the value the routine stores: the recorded scale's line,
        // held between that value and its start.
        const std::vector<Equation>& list = native_enemy_stores().recording;
        const std::int32_t scale = static_cast<std::int32_t>(id.object + 24);
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const Equation& e) { return e.address == scale; });
        if (found != list.end()) {
            const float f2 = guest_fpr_s(ctx, 2);
            Equation e = *found;
            e.kind = 27;
            e.phase = static_cast<double>(found->start);
            e.bias = 0.0;
            e.lower_clamp = static_cast<double>(f2);
            e.upper_clamp = std::max(static_cast<double>(f2), static_cast<double>(found->start));
            e.end = f2;
            native_enemy_record_equation(e);
        }
        return true;
    }
    return false;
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
    if (id.section_rom == rom::k15 &&
        (pc == game::section15::site::kDiverLeapCountSite || pc == game::section15::site::kDiverLeapCountDownSite)) {
        note(rdram, id.work + 58, pc == 0x8021FF64 ? 1.0 : -1.0);
        return true;
    }
    if (id.section_rom == rom::k37 && (pc == 0x8021FA20 || pc == 0x8021FA78 || pc == 0x80220704)) {
        note(rdram, id.work + (pc == 0x80220704 ? 54 : 56), low_halfword(ctx, 2));
        return true;
    }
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
    return enemy_equation_groups::history_site(rdram, ctx, id, pc) ||
           enemy_equation_groups::yaw_history_site(rdram, ctx, id, pc) ||
           enemy_equation_groups::pair_history_site(rdram, ctx, id, pc) ||
           enemy_equation_groups::table_write(rdram, ctx, id, pc) ||
           enemy_equation_groups::table_read(rdram, ctx, id, pc);
}

bool native_enemy_note_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return enemy_equation_groups::section32_notes(rdram, ctx, id, pc) ||
           enemy_equation_groups::section10_roll(rdram, ctx, id, pc) ||
           enemy_equation_groups::counter_notes(rdram, ctx, id, pc);
}

}  // namespace velm::native_enemy
