// The object kinds and the enemy float stores of every section built in, handed to the native
// enemy layer once, so that its kind table and its store rows read the sections' own lists. What
// the layer does not cover yet (the rows still missing, at start; each kind that keeps the game's
// own motion, once) is for developers: it reaches the log only when they ask for it.
#include "app/enemy_motion.h"

#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/section_enemy_tables.h"
#include "osemu/errors.h"

#include <vector>

namespace app {

std::string enemy_motion_coverage_report() {
    const velm::native_enemy::EnemyKindTable* table = velm::native_enemy::native_enemy_kind_table();
    std::string report = "Native enemy kinds still without their section's routines:\n";
    report += table == nullptr ? std::string{} : velm::native_enemy::native_enemy_kind_coverage_report(*table);
    report += "\nNative enemy store rows still missing:\n";
    report += velm::native_enemy::native_enemy_store_site_coverage_report();
    return report;
}

void install_enemy_motion() {
    velm::native_enemy::install_enemy_motion(velm::native_enemy::section_enemy_kinds(), osemu::append_developer_log);
    velm::native_enemy::native_enemy_set_section_store_sites(velm::native_enemy::section_enemy_store_sites());
    osemu::append_developer_log(enemy_motion_coverage_report());
}

void uninstall_enemy_motion() {
    velm::native_enemy::uninstall_enemy_motion();
    velm::native_enemy::native_enemy_set_section_store_sites({});
}

}  // namespace app
