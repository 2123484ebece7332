#pragma once
// A site of the per-section kinds whose store is a plain term (enemy_site_equations.h): a line, a
// turn, an approach, a clamped ramp or a copy of another field's term.

#include <cstdint>

namespace velm::native_enemy {

enum EnemySiteBase : std::uint8_t { kEnemySiteObject = 0, kEnemySiteWork = 1 };

struct EnemySiteRow {
    std::uint32_t section_rom;
    std::uint32_t site;
    std::int32_t offset;
    EnemySiteBase base;
    std::uint32_t kind;
    std::uint32_t value_register;
    std::uint32_t double_address;
    double constant;
    std::int32_t copy_from;
};

}  // namespace velm::native_enemy
