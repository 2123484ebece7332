// A site row's term: a line, a turn, an approach or a ratio, then the section's adjustment of it
// (its native home's, enemy_section_home.h).

#include "enemy_descriptor_terms.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_builders.h"

#include "runtime/guest_memory.h"

#include <cmath>
#include <stdexcept>

namespace velm::native_enemy {

Equation native_enemy_descriptor_term(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      const EnemyStoreSite& row) {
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
    if (home != nullptr && home->after_rate != nullptr) {
        home->after_rate(rdram, id, row.pc, e);
    }
    return e;
}

void native_enemy_record_row_term(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                  const EnemyStoreSite& row) {
    const Equation e = native_enemy_descriptor_term(rdram, ctx, id, row);
    if (!std::isfinite(e.start) || !std::isfinite(e.end)) {
        throw std::logic_error("Invalid enemy equation");
    }
    native_enemy_record_equation(e);
}

}  // namespace velm::native_enemy
