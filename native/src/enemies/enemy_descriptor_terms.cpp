// A site row's term: a line, a turn, an approach or a ratio, then the section's adjustment of it.

#include "enemy_descriptor_terms.h"

#include "enemy_sections.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section03/hook_sites.h"
#include "game/section04/hook_sites.h"
#include "game/section15/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace enemy_descriptor_terms {

namespace rom = enemy_section;

constexpr std::uint32_t kScaleXOffset = 0x18;
// The swell's target and its share of the way per tick (section 3's read-only doubles).
constexpr std::uint32_t kWorkSwellTargetOffset = 0x58;
constexpr std::uint32_t kSwellApproachShare = 0x802113B0;

std::optional<Equation> current(std::uint8_t* rdram, std::uint32_t address) {
    return native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(address));
}

// Section 41 changes the value before the turn's rate follows it.
void before_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (id.section_rom != rom::k41 || (pc != 0x8022DD38 && pc != 0x8022E544 && pc != 0x8022ED58)) {
        return;
    }
    const std::optional<Equation> source = current(rdram, id.work + (pc == 0x8022ED58 ? 88 : 0));
    if (source && source->kind == 18) {
        const double s = pc == 0x8022E544 && GuestMemory{rdram}.s16(id.work + 54) != 0 ? -1.0 : 1.0;
        e.amplitude2 = s * source->rate;
    }
    if (pc == 0x8022ED58 && e.end == 360.0f) {
        e.end = 0.0f;
    }
}

// A rate counted by a work halfword, whose per-tick change a note of the same run gives.
void counted_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t counter, Equation& e) {
    e.rate = static_cast<double>(GuestMemory{rdram}.s16(id.work + counter));
    const std::map<std::int32_t, EnemyCounterNote>& notes = native_enemy_stores().counter_notes;
    if (const auto note = notes.find(static_cast<std::int32_t>(id.work + counter)); note != notes.end()) {
        e.amplitude2 = note->second.step;
    }
}

// A rate that a ratio recorded for it scales each tick.
void scaled_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t offset, bool needs_ratio_kind,
                 Equation& e) {
    e.rate = static_cast<double>(GuestMemory{rdram}.f32(id.work + offset));
    const std::optional<Equation> source = current(rdram, id.work + offset);
    if (source && (!needs_ratio_kind || source->kind == 30)) {
        e.kind = 33;
        e.base = source->base;
    }
}

void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    const GuestMemory mem{rdram};
    const std::uint32_t section = id.section_rom;
    if (section == rom::k03 && id.kind == 258) {
        if (pc == game::section03::site::kSwellApproachSite) {
            e.bias = static_cast<double>(mem.f32(id.work + kWorkSwellTargetOffset));
            e.base = 1.0 - native_enemy_game_double(rdram, kSwellApproachShare);
        } else if (pc == game::section03::site::kSwellScaleZSite || pc == game::section03::site::kSwellScaleYSite) {
            if (const Equation* first = native_enemy_first_recorded(id.object + kScaleXOffset)) {
                const float end = e.end;
                const std::int32_t address = e.address;
                e = *first;
                e.address = address;
                e.end = end;
            }
        }
    } else if (section == rom::k04 && (pc == game::section04::site::kWandererTurnedSite ||
                                       pc == game::section04::site::kWandererUTurnHeadingSite)) {
        const Equation* lean = native_enemy_first_recorded(id.work + 92);
        if (lean != nullptr && float_bits(lean->end) == mem.u32(id.work + 92)) {
            e.amplitude2 = static_cast<double>(lean->end) - static_cast<double>(lean->start);
        }
    } else if (section == rom::k04 && pc == game::section04::site::kWandererSpinHeadingSite) {
        e.amplitude2 = -4.0;
    } else if (section == rom::k32 && pc == 0x80220D9C) {
        e.rate = 180.0;
    } else if (section == rom::k32 && pc == 0x80221398) {
        e.amplitude2 = 8.0;
        e.rate = static_cast<double>(mem.s16(id.work + 52));
    } else if (section == rom::k32 && pc == 0x802213B0) {
        e.start = mem.f32(id.object + 32);
        e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    } else if (section == rom::k15 && id.kind == 334 && pc == game::section15::site::kDiverSpinSite) {
        counted_rate(rdram, id, 58, e);
    } else if (section == rom::k37 && (pc == 0x8021FB74 || pc == 0x802207A4)) {
        counted_rate(rdram, id, pc == 0x8021FB74 ? 56 : 54, e);
    } else if (section == rom::k37 && id.kind == 448 && pc == 0x8021DA54) {
        scaled_rate(rdram, id, 88, false, e);
    } else if (section == rom::k16 && id.kind == 398 && pc == 0x80231830) {
        scaled_rate(rdram, id, 92, true, e);
    } else if (section == rom::k37 && id.kind == 453 && (pc == 0x8021EBE8 || pc == 0x8021EBFC)) {
        e.rate = static_cast<double>(mem.f32(id.work + 92));
        if (const Equation* rate = native_enemy_first_recorded(id.work + 92)) {
            e.amplitude2 = rate->rate;
        }
    } else if (section == rom::k40 && (pc == 0x8022E808 || pc == 0x8022E834)) {
        if (const std::optional<Equation> source = current(rdram, id.work + 88)) {
            const double c = pc == 0x8022E808 ? -1.0 : native_enemy_game_double(rdram, 0x8022F760);
            e.rate = static_cast<double>(source->end) * c;
            e.amplitude2 = c * source->rate;
        }
    }
}

}  // namespace enemy_descriptor_terms

Equation native_enemy_descriptor_term(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      const EnemyStoreSite& row) {
    using namespace enemy_descriptor_terms;
    const GuestMemory mem{rdram};
    const std::uint32_t address = (row.base == 1 ? id.work : id.object) + static_cast<std::uint32_t>(row.offset);
    Equation e;
    e.address = static_cast<std::int32_t>(address);
    e.kind = row.kind;
    e.start = mem.f32(address);
    e.end = guest_fpr_s(ctx, row.value_register);
    before_rate(rdram, id, row.pc, e);
    const double rise = static_cast<double>(e.end) - static_cast<double>(e.start);
    const double d = row.constant_address != 0
                         ? native_enemy_game_double(rdram, static_cast<std::uint32_t>(row.constant_address))
                         : 0.0;
    switch (row.kind) {
        case 18:
            e.rate = rise;
            break;
        case 19:
            e.rate = std::remainder(rise, 360.0);
            break;
        case 25:
        case 26:
            e.bias = row.kind == 26 ? static_cast<double>(e.start) +
                                          std::remainder(row.target - static_cast<double>(e.start), 360.0)
                                    : row.target;
            e.base = 1.0 - d;
            break;
        case 30:
            e.base = d;
            break;
        default:
            break;
    }
    after_rate(rdram, id, row.pc, e);
    return e;
}

}  // namespace velm::native_enemy
