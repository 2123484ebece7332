// The object kinds and the enemy float stores of every section built in, handed to the native
// enemy layer once, so that its kind table and its store rows read the sections' own lists; its
// log lines go to the program's log, which also records at start the rows still missing.
#include "app/enemy_motion.h"

#include "game/enemy_store_rows.h"
#include "game/object_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_store_sites.h"
#include "osemu/errors.h"

#include <vector>

namespace app {

std::vector<velm::native_enemy::EnemyStoreSite> section_enemy_store_sites() {
    std::vector<velm::native_enemy::EnemyStoreSite> sites;
    for (const game::EnemyStoreAssignment& listed : game::enemy_store_row_table()) {
        const game::EnemyStoreRow& row = listed.row;
        sites.push_back({listed.section_rom, row.pc, row.offset, row.base, row.kind, row.value_register,
                         row.constant_address, row.target});
    }
    return sites;
}

std::string enemy_motion_coverage_report() {
    const velm::native_enemy::EnemyKindTable* table = velm::native_enemy::native_enemy_kind_table();
    std::string report = "Native enemy kinds still without their section's routines:\n";
    report += table == nullptr ? std::string{} : velm::native_enemy::native_enemy_kind_coverage_report(*table);
    report += "\nNative enemy store rows still missing:\n";
    report += velm::native_enemy::native_enemy_store_site_coverage_report();
    return report;
}

void install_enemy_motion() {
    std::vector<velm::native_enemy::EnemyKindRoutines> routines;
    for (const game::ObjectKindAssignment& kind : game::object_kind_table()) {
        routines.push_back({kind.section_rom, kind.routines.kind, kind.routines.spawn, kind.routines.per_frame,
                            kind.routines.contact});
    }
    velm::native_enemy::install_enemy_motion(routines, osemu::append_fatal_log);
    velm::native_enemy::native_enemy_set_section_store_sites(section_enemy_store_sites());
    osemu::append_fatal_log(enemy_motion_coverage_report());
}

void uninstall_enemy_motion() {
    velm::native_enemy::uninstall_enemy_motion();
    velm::native_enemy::native_enemy_set_section_store_sites({});
}

}  // namespace app
