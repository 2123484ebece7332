#pragma once
// The object kinds and the enemy float stores of the sections a program links, as the native enemy
// layer takes them. Inline so that only a program that has a section table (the game's, a section
// test's) refers to it.

#include "game/enemy_store_rows.h"
#include "game/object_kinds.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_store_sites.h"

#include <vector>

namespace velm::native_enemy {

// Every kind's routines, each with its section.
inline std::vector<EnemyKindRoutines> section_enemy_kinds() {
    std::vector<EnemyKindRoutines> routines;
    for (const game::ObjectKindAssignment& kind : game::object_kind_table()) {
        routines.push_back({kind.section_rom, kind.routines.kind, kind.routines.spawn, kind.routines.per_frame,
                            kind.routines.contact});
    }
    return routines;
}

// The store rows the sections list, each with its section.
inline std::vector<EnemyStoreSite> section_enemy_store_sites() {
    std::vector<EnemyStoreSite> sites;
    for (const game::EnemyStoreAssignment& listed : game::enemy_store_row_table()) {
        const game::EnemyStoreRow& row = listed.row;
        sites.push_back({listed.section_rom, row.pc, row.offset, row.base, row.kind, row.value_register,
                         row.constant_address, row.target});
    }
    return sites;
}

}  // namespace velm::native_enemy
