// A site row's term: a line, a turn, an approach or a ratio, then the section's adjustment of it
// (its native home's, enemy_section_home.h, or the one here of a section without a home yet).

#include "enemy_descriptor_terms.h"

#include "enemy_section_home.h"
#include "enemy_sections.h"
#include "enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section03/hook_sites.h"
#include "game/section04/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace enemy_descriptor_terms {

namespace rom = enemy_section;
using namespace enemy_term_steps;

constexpr std::uint32_t kScaleXOffset = 0x18;
// The swell's target and its share of the way per tick (section 3's read-only doubles).
constexpr std::uint32_t kWorkSwellTargetOffset = 0x58;
constexpr std::uint32_t kSwellApproachShare = 0x802113B0;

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
    } else if (section == rom::k16 && id.kind == 398 && pc == 0x80231830) {
        scaled_rate(rdram, id, 92, true, e);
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
    const EnemySectionHome* home = native_enemy_section_home(id.section_rom);
    if (home != nullptr && home->before_rate != nullptr) {
        home->before_rate(rdram, id, row.pc, e);
    }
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
    if (home != nullptr && home->after_rate != nullptr) {
        home->after_rate(rdram, id, row.pc, e);
    }
    return e;
}

}  // namespace velm::native_enemy
