#pragma once
// The float stores of a section's enemy routines that the native enemy layer turns into plain
// terms, as the section lists them in include/game/sectionNN/enemy_store_rows.h:
//
//   // pc, base (0 the object record, 1 the work block), offset, equation kind, value register,
//   // the game double's address, target
//   #define VELM_SECTION10_ENEMY_STORE_ROWS(X) X(0x8021DB24, 0, 24, 18, 0, 0, 0.0)
//
// velm_add_section gathers the list into the section's definition, so a stage overlay adds its
// rows by its own list and no shared file changes.

#include <cstdint>
#include <vector>

namespace game {

struct EnemyStoreRow {
    std::uint32_t pc;
    std::uint8_t base;
    std::int32_t offset;
    std::uint32_t kind;
    std::uint32_t value_register;
    std::int32_t constant_address;
    double target;
};

// A row with the section that lists it.
struct EnemyStoreAssignment {
    std::uint32_t section;
    std::uint32_t section_rom;
    EnemyStoreRow row;
};

// The rows of every section built into the program, in the order of their sections.
std::vector<EnemyStoreAssignment> enemy_store_row_table();

}  // namespace game

// The double's guest address is a word of the upper half of the address space; the row keeps it
// as the i32 its table has.
#define VELM_ENEMY_STORE_ROW(pc, base, offset, kind, value_register, constant_address, target) \
    game::EnemyStoreRow{pc, base, offset, kind, value_register, static_cast<std::int32_t>(constant_address), target},
